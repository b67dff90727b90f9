// WaitCancellable: a timed wait on the user-interface thread that something
// outside the windows is being waited for (a supervisor's answer in a
// mailbox), during which the teller can still cancel.
//
// Only key-down and mouse messages are taken off the queue: Escape, or a left
// press on the given window's Cancel control when cancelling by button is
// allowed, reports a cancel; mouse moves are dispatched so the pointer keeps
// working; every other key or mouse message taken is dropped. Nothing else
// (timers, paints, sockets, characters) is handled during the wait.
//
// Rules: the wait always lasts the full time, a cancel included; the caller
// looks at the answer afterwards. It runs on the layer's clock and waits on
// the queue between looks, so it never spins a core.
#pragma once

#include <cstdint>

namespace plat {
class Window;
}

namespace support {

// True when the teller cancelled during the wait. `window` may be null (then
// only Escape cancels).
bool WaitCancellable(const plat::Window* window, std::uint32_t milliseconds, bool cancelButtonAllowed);

}  // namespace support
