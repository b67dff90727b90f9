// The message loop of the one user-interface thread.
//
// Everything that waits in this system waits here: modal dialogs, the wait
// screen, a blocking connect or send, a message box. Each of them is a case of
// "pump until": pump() runs one round (deliver a queued message, a due timer
// or a socket event, or wait for one), pumpUntil() repeats it until a
// condition holds. Rounds nest: a modal dialog pumps inside a call that was
// itself made from a message. A modal loop is "push a message filter, then
// pumpUntil": the filters are a stack, and every round, at any depth, offers
// each message to them, the newest first, before it dispatches it.
//
// Rules: one thread only (the thread that first asks for the loop; a call
// from any other aborts with a message in the debug build). The loop
// waits in poll() on its watched descriptors and the next timer; it never
// spins. Timers run on the layer's clock: with a ManualClock installed and
// nothing else to do, the loop moves the clock on to the next timer instead
// of sleeping, so a test of a six-second wait runs at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace plat {

using WindowHandle = std::uint32_t;   // 0: no window (a thread message)

struct Message {
    WindowHandle window = 0;
    std::uint32_t id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Message identifiers, with the values Windows programmers know.
namespace msg {
inline constexpr std::uint32_t Null = 0x0000;
inline constexpr std::uint32_t SetFocus = 0x0007;    // sent; wParam: the window that lost the focus (0: none)
inline constexpr std::uint32_t KillFocus = 0x0008;   // sent; wParam: the window that gets the focus (0: none)
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t Quit = 0x0012;
inline constexpr std::uint32_t KeyDown = 0x0100;
inline constexpr std::uint32_t KeyUp = 0x0101;
inline constexpr std::uint32_t Char = 0x0102;
inline constexpr std::uint32_t SysKeyDown = 0x0104;   // a key with Alt held (and Alt itself)
inline constexpr std::uint32_t SysKeyUp = 0x0105;
inline constexpr std::uint32_t Command = 0x0111;     // wParam: control id; lParam: the control's handle
inline constexpr std::uint32_t Timer = 0x0113;       // wParam: timer id
inline constexpr std::uint32_t MouseFirst = 0x0200;
inline constexpr std::uint32_t MouseMove = 0x0200;
inline constexpr std::uint32_t LButtonDown = 0x0201;
inline constexpr std::uint32_t LButtonUp = 0x0202;
inline constexpr std::uint32_t MouseLast = 0x0209;   // lParam: x | y << 16 in the window's client coordinates
inline constexpr std::uint32_t Cut = 0x0300;          // an edit's selection to the clipboard, and out of the text
inline constexpr std::uint32_t Copy = 0x0301;
inline constexpr std::uint32_t Paste = 0x0302;        // the clipboard's text in place of the selection
inline constexpr std::uint32_t User = 0x0400;
inline constexpr std::uint32_t Socket = User + 0x100;   // wParam: descriptor; lParam: event | error << 16
// Asked of a control's parent (Window::query) before the control acts on a
// left press; wParam: the control's id. A nonzero answer swallows the click.
inline constexpr std::uint32_t ClickQuery = User + 0x213;
}  // namespace msg

// A descriptor event the loop watches for.
enum class FdEvent : short { Read = 1, Write = 4 };

class MessageLoop {
public:
    using Handler = std::function<void(const Message&)>;
    using FdHandler = std::function<void(int fd, short revents)>;
    // Sees a message before it is dispatched; true when it took the message
    // (the round then does not dispatch it).
    using Filter = std::function<bool(const Message&)>;

    // A filter on the stack for as long as this object lives.
    class FilterScope {
    public:
        FilterScope(FilterScope&& other) noexcept;
        FilterScope& operator=(FilterScope&&) = delete;
        FilterScope(const FilterScope&) = delete;
        ~FilterScope();

    private:
        friend class MessageLoop;
        FilterScope(MessageLoop& loop, std::uint64_t id) : loop_(&loop), id_(id) {}
        MessageLoop* loop_;
        std::uint64_t id_;
    };

    // Appends a message to the queue.
    void post(const Message& m);
    // Puts a message at the head of the queue, ahead of all that waits: the
    // character a key-down types, which must come before the keys pressed
    // after it.
    void postNext(const Message& m);

    // The first queued message with an id in [first, last] (both 0: any), also
    // looking at due timers; removed from the queue when `remove` is set.
    std::optional<Message> peek(std::uint32_t first = 0, std::uint32_t last = 0, bool remove = true);

    // Waits for a message and returns it (not dispatched).
    Message get();

    // Hands a message to its window (or to the thread's handler for window 0),
    // past the filters.
    void dispatch(const Message& m);

    // Puts a filter on top of the stack; it comes off when the scope ends.
    [[nodiscard]] FilterScope pushFilter(Filter filter);

    // One round: run the handlers of ready descriptors, then take one queued
    // message or due timer, offer it to the filters and dispatch it; when
    // there was nothing and `wait` is set, wait for something first. Returns
    // false once Quit has been posted (the Quit stays queued for outer loops).
    bool pump(bool wait = true);

    // Rounds without waiting, while they deliver messages; returns how many
    // they delivered. What a client does between two calls, so that
    // notifications are not left undelivered.
    std::size_t dispatchPending();

    // Waits, handling nothing, until a message is posted or the tick count
    // reaches `untilTick` (what was queued before does not end it): what a wait that takes only some messages off the
    // queue itself does between looks. The idle hook runs first (a display or
    // a script may post input there); timers that come due before the
    // deadline wake it, so the hook runs again, but are not delivered. An
    // input descriptor (watchInput) that becomes ready ends the wait once
    // its handler ran. With a manual clock it looks at the input descriptors
    // once, then moves the clock on instead of sleeping.
    void waitForInput(std::uint32_t untilTick);

    template <class Done>
    bool pumpUntil(Done&& done) {
        while (!done())
            if (!pump(true)) return false;
        return true;
    }

    // Timers: `Timer` messages for (window, id) every `ms` milliseconds of the
    // layer's clock. Setting an existing timer again restarts it.
    void setTimer(WindowHandle window, std::uint32_t id, std::uint32_t ms);
    void killTimer(WindowHandle window, std::uint32_t id);

    // Descriptors: the handler runs from the loop while the descriptor is
    // ready for the event (it should read, write or unwatch, or it runs again).
    void watch(int fd, FdEvent event, FdHandler handler);
    void unwatch(int fd, FdEvent event);
    void unwatch(int fd);   // both events
    // A descriptor a person's input comes on (a display's connection):
    // watched for reading like watch(), and also looked at and handled by
    // waitForInput, so that a key pressed during such a wait arrives.
    void watchInput(int fd, FdHandler handler);

    // Who receives messages: windows register a handler for their handle.
    void setWindowHandler(WindowHandle window, Handler handler);
    void removeWindowHandler(WindowHandle window);

    // Called once each time the loop is about to wait (the desktop acts here).
    void setIdleHook(std::function<void()> hook);

    // Milliseconds the loop may wait at most in real time when it cannot move a
    // manual clock on (nothing to wait for but descriptors or nothing at all).
    // 0 (the default) means wait for ever.
    void setWaitLimit(std::uint32_t ms);

    bool quitPosted() const;

    MessageLoop();
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

private:
    struct State;
    // The state, for the thread that made the loop; any other thread's call
    // aborts with a message in the debug build.
    State& own() const;
    std::unique_ptr<State> state_;
};

// The user-interface thread's loop.
MessageLoop& messageLoop();

// Sounds the bell (the desktop records it).
void beep();

}  // namespace plat
