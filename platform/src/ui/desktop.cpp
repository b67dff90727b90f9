#include "platform/ui/desktop.h"

#include "platform/loop/message_loop.h"
#include "platform/ui/main_window.h"
#include "platform/ui/window.h"

#include <utility>

namespace plat {

namespace {

Desktop* current = nullptr;   // set for a while

std::unique_ptr<Desktop>& installed() {
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

// The loop tells whichever desktop is current.
const bool hooked = [] {
    messageLoop().setIdleHook([] { desktop().idle(); });
    messageLoop().setWindowHandler(kDesktopWindow, [](const Message& m) {
        if (m.id == msg::Timer) desktop().timer(static_cast<std::uint32_t>(m.wParam));
    });
    return true;
}();

}  // namespace

Rect Desktop::screen() const { return kHeadlessScreen; }

Desktop& desktop() {
    (void)hooked;
    if (current) return *current;
    return installed() ? *installed() : defaultDesktop();
}

std::unique_ptr<Desktop> installDesktop(std::unique_ptr<Desktop> d) { return std::exchange(installed(), std::move(d)); }

void setDesktop(Desktop* d) { current = d; }

void postKeyToMainWindow(std::uint32_t key) {
    desktop().keyPostedToMainWindow(key);
    // Posted, not typed: it reaches the main window even while it is
    // disabled, as a posted message does on Windows.
    if (Window* main = mainWindow()) messageLoop().post({main->handle(), msg::KeyDown, key, 0});
}

void beep() { desktop().beeped(); }

}  // namespace plat
