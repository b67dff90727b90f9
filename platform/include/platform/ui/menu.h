// Menus: a menu bar's popups and their items, as the teller application owns
// them and the host module changes them.
//
// A menu is a list of items; an item has a command identifier, a text (with
// '&' mnemonics), flags (separator, popup, grayed), a check mark, and for a
// popup the sub-menu it opens, which the item owns. A menu is its own handle:
// across the callback that hands the teller application's main menu over it
// travels as its address (a plat::Menu* as a pointer-sized integer), and
// Menu::fromHandle() turns an address back into a menu only when it is one
// that lives, as the Windows menu functions refuse a handle that is not a
// menu.
//
// Finding an item by command looks through the sub-menus too, depth first,
// as Windows does. Each change of an item's text or check mark, and each item
// inserted, replaced or removed, is told to the desktop (desktop.h), which
// records it; appending is how the owner builds a menu before handing it
// out, and is not told.
//
// Rules: user-interface thread only. A menu is owned by whoever made it (a
// sub-menu by its item); it is no longer a handle once destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The bits Windows programmers know (MF_*).
namespace menuflag {
inline constexpr std::uint32_t Grayed = 0x0001;
inline constexpr std::uint32_t Popup = 0x0010;
inline constexpr std::uint32_t Separator = 0x0800;
}  // namespace menuflag

class Menu;

struct MenuItem {
    int id = 0;   // the command identifier (0 for a separator or popup)
    std::string text;
    std::uint32_t flags = 0;
    bool checked = false;
    std::unique_ptr<Menu> popup;   // set for a popup item
};

class Menu {
public:
    Menu();
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // The menu an address stands for, or nullptr when it is no living menu.
    static Menu* fromHandle(const void* handle);
    void* handle() { return this; }

    int itemCount() const { return static_cast<int>(items_.size()); }
    // The item at a zero-based position, nullptr past the end.
    const MenuItem* itemAt(int position) const;
    // The popup at a position, nullptr when there is none or it opens no menu.
    Menu* subMenu(int position) const;

    void appendCommand(int id, std::string text, std::uint32_t flags = 0);
    void appendSeparator();
    Menu& appendPopup(std::string text);

    // Inserts the item before a zero-based position (at the end when the
    // position is past it or negative); a popup item without a sub-menu gets
    // an empty one. Answers the item as placed.
    MenuItem& insertItem(int position, MenuItem item);
    // Puts the item in place of the one at a position (whose sub-menu goes
    // with it); false, and nothing changes, when there is none.
    bool replaceItem(int position, MenuItem item);
    // Removes the item at a position (and its sub-menu); false when there is
    // none.
    bool removeItem(int position);

    // By command identifier, here or in a sub-menu. False (and nothing
    // changes) when no item has the identifier.
    bool setItemText(int id, std::string text);
    // The previous check mark, or nullopt when no item has the identifier.
    std::optional<bool> checkItem(int id, bool checked);
    const MenuItem* findItem(int id) const;

private:
    MenuItem* find(int id);
    std::vector<MenuItem> items_;
};

}  // namespace plat
