#include "platform/ui/menu_map.h"

#include "platform/ui/menu.h"

#include <unordered_set>

namespace plat {

namespace {

// Every map that lives, so that an address from another module is checked
// before it is used as a map.
std::unordered_set<const void*>& livingMaps() {
    static auto* maps = new std::unordered_set<const void*>;   // maps may outlive static destruction
    return *maps;
}

}  // namespace

MenuMap::MenuMap() { livingMaps().insert(this); }
MenuMap::~MenuMap() { livingMaps().erase(this); }

MenuMap* MenuMap::fromAddress(const void* address) {
    if (!address || !livingMaps().contains(address)) return nullptr;
    return static_cast<MenuMap*>(const_cast<void*>(address));
}

Menu* MenuMap::find(std::uint16_t id) const {
    const auto it = menus_.find(id);
    return it == menus_.end() ? nullptr : Menu::fromHandle(it->second);
}

void MenuMap::set(std::uint16_t id, Menu& menu) { menus_[id] = menu.handle(); }

bool MenuMap::erase(std::uint16_t id) { return menus_.erase(id) != 0; }

}  // namespace plat
