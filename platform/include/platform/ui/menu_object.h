// The teller application's menu object: the wrapper of its main menu that it
// passes to the host module when it builds the host menus and with each menu
// command.
//
// The host module is given the object's address and reads the menu through
// it: the menu's handle is the object's first member after its table pointer,
// as in the wrapper of the class library the teller application was written
// with. The module keeps the address, so the object must live as long as the
// module may use it (the teller application's main window keeps it).
//
// Rules: user-interface thread only. menuOfObject() trusts the address to be
// a MenuObject (or null); the handle it reads is checked to be a living menu.
#pragma once

namespace plat {

class Menu;

struct MenuObject {
    const void* table = nullptr;   // the wrapper's table, unused here
    void* menu = nullptr;          // the menu's handle (menu.h)
};

// The living menu the object at an address leads to, or nullptr (no object,
// no handle, or a handle that is no living menu).
Menu* menuOfObject(const void* object);

}  // namespace plat
