/*
 * Reads a message box's text from its static control, and prints each box it is told of as caption
 * and text.
 */
#include "platform/ui/message_box_echo.h"

#include "platform/ui/window.h"

namespace plat {

std::string messageBoxText(const Window& box) {
    std::string text;
    for (Window* c : box.children())
        if (c->windowClass() == WindowClass::Static) text = c->text();
    return text;
}

void MessageBoxEcho::messageBoxShown(Window& box, std::string_view text) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(out_, "%s: %.*s\n", box.text().c_str(), static_cast<int>(text.size()), text.data());
}

}  // namespace plat
