/*
 * Finds the menu an object's handle names, or null if no such menu lives.
 */
#include "platform/ui/menu_object.h"

#include "platform/ui/menu.h"

namespace plat {

Menu* menuOfObject(const void* object) {
    if (!object) return nullptr;
    return Menu::fromHandle(static_cast<const MenuObject*>(object)->menu);
}

}  // namespace plat
