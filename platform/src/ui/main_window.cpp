/*
 * Keeps the main window by handle, so that one already destroyed is found as null and not as a
 * dangling pointer.
 */
#include "platform/ui/main_window.h"

#include "platform/ui/window.h"

namespace plat {

namespace {
WindowHandle current = 0;
}

void setMainWindow(Window* window) { current = window ? window->handle() : 0; }

Window* mainWindow() { return current ? Window::fromHandle(current) : nullptr; }

}  // namespace plat
