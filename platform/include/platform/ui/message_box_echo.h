// The message-box echo: a desktop observer that prints each message box a
// display shows as one line, "Caption: text", so that a program run without
// a screen still tells its user what it said.
//
// Rules: user-interface thread only; the stream outlives the echo.
#pragma once

#include "platform/ui/desktop_observer.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace plat {

// The text a message box shows (its static control's).
std::string messageBoxText(const Window& box);

class MessageBoxEcho : public DesktopObserver {
public:
    explicit MessageBoxEcho(std::FILE* out = stderr) : out_(out) {}
    void messageBoxShown(Window& box, std::string_view text) override;

private:
    std::FILE* out_;
};

}  // namespace plat
