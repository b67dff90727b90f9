/*
 * Waits for a given time while taking key-downs and mouse input from the message loop, and tells
 * whether Escape or a press on the cancel button came in. A cancel is remembered in a flag; input
 * goes on being taken until the time is up.
 */
#include "support/wait_cancellable.h"

#include "platform/base/clock.h"
#include "platform/loop/keys.h"
#include "platform/loop/message_loop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

#include <optional>

namespace support {

namespace {

// Key-downs first: a teller's Escape is not kept waiting behind mouse moves.
std::optional<plat::Message> nextInput(plat::MessageLoop& loop) {
    if (auto m = loop.peek(plat::msg::KeyDown, plat::msg::KeyDown)) return m;
    return loop.peek(plat::msg::MouseFirst, plat::msg::MouseLast);
}

// Compares the message's target window, not the mouse position. Without a window or a cancel child
// no press counts, which leaves Escape.
bool aimedAtCancel(const plat::Window* window, const plat::Message& m) {
    if (!window) return false;
    const plat::Window* cancel = window->child(plat::kIdCancel);
    return cancel && m.window == cancel->handle();
}

}  // namespace

bool WaitCancellable(const plat::Window* window, std::uint32_t milliseconds, bool cancelButtonAllowed) {
    plat::MessageLoop& loop = plat::messageLoop();
    const std::uint32_t start = plat::clock().tickCount();
    bool cancelled = false;
    // One pass at least, so a wait of 0 still looks at what is queued.
    do {
        std::optional<plat::Message> m = nextInput(loop);
        if (!m) {
            loop.waitForInput(start + milliseconds);
            continue;
        }
        if (m->id == plat::msg::KeyDown) {
            if (m->wParam == plat::vk::Escape) cancelled = true;
        } else if (m->id == plat::msg::MouseMove) {
            // Mouse moves are passed on to their window; other keys and button messages taken here
            // are not dispatched.
            loop.dispatch(*m);
        } else if (m->id == plat::msg::LButtonDown) {
            if (cancelButtonAllowed && aimedAtCancel(window, *m)) cancelled = true;
        }
    } while (plat::clock().tickCount() - start < milliseconds);
    return cancelled;
}

}  // namespace support
