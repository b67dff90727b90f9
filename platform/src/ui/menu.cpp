/*
 * Holds a menu as a tree in which a popup item owns its submenu, and tells the desktop what
 * changes. Inserting, replacing and removing report a change of structure, setItemText and
 * checkItem a change to one item; the append functions report nothing. Positions count within one
 * menu, while ids are searched for through its submenus too. Each menu registers itself while it
 * lives, which is what fromHandle checks.
 */
#include "platform/ui/menu.h"

#include "platform/ui/desktop.h"

#include <algorithm>
#include <unordered_set>

namespace plat {

namespace {

// Every menu that lives, so that an address from another module is checked
// before it is used as a menu.
std::unordered_set<const void*>& livingMenus() {
    static auto* menus = new std::unordered_set<const void*>;   // menus may outlive static destruction
    return *menus;
}

void tellDesktop(const MenuItem& item) { desktop().menuItemChanged(item.id, item.text, item.checked); }

void tellDesktop(MenuStructureChange::Kind kind, int position, const MenuItem& item) {
    desktop().menuStructureChanged({kind, position, item.id, item.text, item.flags});
}

// A popup opens a menu, which only an item that is a popup owns.
MenuItem placeable(MenuItem item) {
    if (item.flags & menuflag::Popup) {
        if (!item.popup) item.popup = std::make_unique<Menu>();
    } else {
        item.popup.reset();
    }
    return item;
}

}  // namespace

Menu::Menu() { livingMenus().insert(this); }
Menu::~Menu() { livingMenus().erase(this); }

Menu* Menu::fromHandle(const void* handle) {
    // The address is only looked up, not followed, so a pointer to a menu already destroyed can be
    // asked about.
    if (!handle || !livingMenus().contains(handle)) return nullptr;
    return static_cast<Menu*>(const_cast<void*>(handle));
}

const MenuItem* Menu::itemAt(int position) const {
    if (position < 0 || position >= itemCount()) return nullptr;
    return &items_[static_cast<std::size_t>(position)];
}

Menu* Menu::subMenu(int position) const {
    const MenuItem* item = itemAt(position);
    return item ? item->popup.get() : nullptr;
}

void Menu::appendCommand(int id, std::string text, std::uint32_t flags) {
    items_.push_back({id, std::move(text), flags & ~menuflag::Popup, false, nullptr});
}

void Menu::appendSeparator() { items_.push_back({0, "", menuflag::Separator, false, nullptr}); }

// The reference is to the submenu on the heap, not to the item, so it holds when items_ grows and
// moves its items.
Menu& Menu::appendPopup(std::string text) {
    items_.push_back({0, std::move(text), menuflag::Popup, false, std::make_unique<Menu>()});
    return *items_.back().popup;
}

MenuItem& Menu::insertItem(int position, MenuItem item) {
    // A position outside the menu means its end: with 3 items, both -1 and 7 become 3.
    if (position < 0 || position > itemCount()) position = itemCount();
    auto placed = items_.insert(items_.begin() + position, placeable(std::move(item)));
    tellDesktop(MenuStructureChange::Kind::Inserted, position, *placed);
    return *placed;
}

bool Menu::replaceItem(int position, MenuItem item) {
    if (!itemAt(position)) return false;
    MenuItem& placed = items_[static_cast<std::size_t>(position)];
    // The old item's submenu is destroyed here, and leaves the registry, before the desktop hears
    // of the change.
    placed = placeable(std::move(item));
    tellDesktop(MenuStructureChange::Kind::Replaced, position, placed);
    return true;
}

bool Menu::removeItem(int position) {
    if (!itemAt(position)) return false;
    // Told before it goes: the desktop reads the item as it stood.
    tellDesktop(MenuStructureChange::Kind::Removed, position, items_[static_cast<std::size_t>(position)]);
    items_.erase(items_.begin() + position);
    return true;
}

// Searches depth first in item order, and the first match wins. A popup item does not match by its
// own id, only through its submenu, and separators are passed over so that their id 0 is not
// found.
MenuItem* Menu::find(int id) {
    for (MenuItem& item : items_) {
        if (item.popup) {
            if (MenuItem* inner = item.popup->find(id)) return inner;
        } else if (item.id == id && !(item.flags & menuflag::Separator)) {
            return &item;
        }
    }
    return nullptr;
}

const MenuItem* Menu::findItem(int id) const { return const_cast<Menu*>(this)->find(id); }

bool Menu::setItemText(int id, std::string text) {
    MenuItem* item = find(id);
    if (!item) return false;
    // An equal text counts as success, but the desktop is not told.
    if (item->text == text) return true;
    item->text = std::move(text);
    tellDesktop(*item);
    return true;
}

// Gives the state before the call; nullopt means no such item, which false could not tell from an
// unchecked one.
std::optional<bool> Menu::checkItem(int id, bool checked) {
    MenuItem* item = find(id);
    if (!item) return std::nullopt;
    const bool was = item->checked;
    if (was != checked) {
        item->checked = checked;
        tellDesktop(*item);
    }
    return was;
}

}  // namespace plat
