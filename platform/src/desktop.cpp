/*
 * Holds the current desktop and forwards idle time, timer messages, posted keys and beeps to it;
 * the loop hooks look it up on each call, so setDesktop takes effect at once.
 */
#include "platform/desktop.h"

#include "platform/headless_desktop.h"
#include "platform/message_loop.h"

namespace plat {

namespace {

Desktop* current = nullptr;

// The loop tells whichever desktop is current.
const bool hooked = [] {
    messageLoop().setIdleHook([] { desktop().idle(); });
    messageLoop().setWindowHandler(kDesktopWindow, [](const Message& m) {
        if (m.id == msg::Timer) desktop().timer(static_cast<std::uint32_t>(m.wParam));
    });
    return true;
}();

}  // namespace

Desktop& desktop() {
    (void)hooked;
    // Never deleted, so it stays usable while other statics are being destroyed.
    static HeadlessDesktop* fallback = new HeadlessDesktop({}, nullptr, true);
    return current ? *current : *fallback;
}

void setDesktop(Desktop* d) { current = d; }

void postKeyToMainWindow(std::uint32_t key) { desktop().keyPostedToMainWindow(key); }

void beep() { desktop().beeped(); }

}  // namespace plat
