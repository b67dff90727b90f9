// The teller application's menu map: its menus by 16-bit menu identifier.
//
// The teller application owns one and hands its address to the host module
// (the host menu callback), which looks up the menus that receive the site's
// host entries and enters the popups it creates, so that later entries can
// fill them. A value is a menu's handle (menu.h): a menu destroyed after it
// was entered (a popup replaced in place, say) is no longer found. The map's
// address crosses the callback as a pointer, and MenuMap::fromAddress()
// turns it back into a map only when it is one that lives.
//
// Rules: user-interface thread only; the map does not own its menus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace plat {

class Menu;

class MenuMap {
public:
    MenuMap();
    ~MenuMap();
    MenuMap(const MenuMap&) = delete;
    MenuMap& operator=(const MenuMap&) = delete;

    // The map an address stands for, or nullptr when it is no living map.
    static MenuMap* fromAddress(const void* address);
    void* address() { return this; }

    // The living menu entered under the identifier, or nullptr.
    Menu* find(std::uint16_t id) const;
    // Enters the menu under the identifier, in place of any earlier entry.
    void set(std::uint16_t id, Menu& menu);
    bool erase(std::uint16_t id);
    std::size_t size() const { return menus_.size(); }

private:
    std::unordered_map<std::uint16_t, void*> menus_;
};

}  // namespace plat
