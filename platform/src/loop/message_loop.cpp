#include "platform/loop/message_loop.h"

#include "loop/held_keys.h"
#include "platform/base/clock.h"

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace plat {

namespace {

struct Timer {
    WindowHandle window;
    std::uint32_t id;
    std::uint32_t interval;
    std::uint32_t due;   // tick count
};

struct Watched {
    short events;
    MessageLoop::FdHandler handler;
};

struct StackedFilter {
    std::uint64_t id;
    MessageLoop::Filter filter;
};

// What one round did.
enum class Round { Quit, Nothing, Descriptors, Message };

// Wrap-safe: has tick `t` reached `due`?
bool reached(std::uint32_t t, std::uint32_t due) { return static_cast<std::int32_t>(t - due) >= 0; }

bool inRange(std::uint32_t id, std::uint32_t first, std::uint32_t last) {
    return (first == 0 && last == 0) || (id >= first && id <= last);
}

}  // namespace

struct MessageLoop::State {
    std::deque<Message> queue;
    std::vector<Timer> timers;
    std::map<std::pair<int, short>, Watched> fds;   // (descriptor, poll event)
    std::set<int> inputFds;   // watched for reading, and by waitForInput too
    std::unordered_map<WindowHandle, Handler> windows;
    std::vector<StackedFilter> filters;   // the newest last
    std::uint64_t nextFilter = 1;
    std::function<void()> idle;
    std::uint32_t waitLimit = 0;
    std::uint64_t posted = 0;   // messages ever posted
    bool quit = false;
    // The thread that made the loop: the only one that may use it.
    const std::thread::id owner = std::this_thread::get_id();

    std::optional<Message> peek(std::uint32_t first, std::uint32_t last, bool remove) {
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (!inRange(it->id, first, last)) continue;
            Message m = *it;
            if (remove) queue.erase(it);
            return m;
        }
        if (inRange(msg::Timer, first, last)) return dueTimer(remove);
        return std::nullopt;
    }

    void dispatch(const Message& m) {
        auto it = windows.find(m.window);
        if (it == windows.end()) return;
        Handler handler = it->second;   // the window may go away while it handles the message
        handler(m);
    }

    // Offers the message to the filters, the newest first. A filter may push
    // and pop filters of its own (a nested modal loop) while it runs.
    bool filtered(const Message& m) {
        for (std::size_t i = filters.size(); i-- > 0;) {
            if (i >= filters.size()) continue;
            Filter filter = filters[i].filter;
            if (filter(m)) return true;
        }
        return false;
    }

    // The one round every loop is made of.
    Round round(bool mayWait) {
        // A descriptor handler that ran counts as a round: the caller may be
        // waiting for exactly that (a connect, a send).
        // With nothing queued and no timer due, the wait's own poll is the
        // look at the descriptors: a poll(0) before it would be one system
        // call more for every exchange with the host, to learn nothing.
        const bool waitFirst = mayWait && queue.empty() && !quit && !dueTimer(false);
        bool handled = waitFirst ? wait() : pollFds(0);
        std::optional<Message> m = peek(0, 0, true);
        if (!m && !handled && mayWait && !waitFirst) {
            handled = wait();
            m = peek(0, 0, true);
        }
        if (!m) return quit ? Round::Quit : handled ? Round::Descriptors : Round::Nothing;
        if (m->id == msg::Quit) {
            queue.push_front(*m);   // outer loops end too
            return Round::Quit;
        }
        // The held keys follow the queue: a handler reads what was held
        // when its own key went down, not what the source holds by now.
        input::detail::noteDelivered(*m);
        if (!filtered(*m)) dispatch(*m);
        return Round::Message;
    }

    // The first due timer, as a message; rescheduled when taken.
    std::optional<Message> dueTimer(bool take) {
        const std::uint32_t now = clock().tickCount();
        Timer* best = nullptr;
        for (Timer& t : timers)
            if (reached(now, t.due) && (!best || static_cast<std::int32_t>(t.due - best->due) < 0)) best = &t;
        if (!best) return std::nullopt;
        Message m{best->window, msg::Timer, best->id, 0};
        if (take) best->due = now + best->interval;
        return m;
    }

    // Runs the handlers of ready descriptors; true when any was ready.
    bool pollFds(int timeoutMs) {
        std::vector<pollfd> set;
        set.reserve(fds.size());
        for (const auto& [key, w] : fds) set.push_back({key.first, w.events, 0});
        int n = ::poll(set.data(), set.size(), timeoutMs);
        if (n <= 0) return false;
        for (const pollfd& p : set) {
            if (p.revents == 0) continue;
            auto it = fds.find({p.fd, p.events});
            if (it == fds.end()) continue;   // unwatched by an earlier handler
            FdHandler handler = it->second.handler;   // may unwatch itself
            handler(p.fd, p.revents);
        }
        return true;
    }

    // Runs the handlers of the input descriptors that are ready within the
    // timeout; true when any was.
    bool pollInput(int timeoutMs) {
        std::vector<pollfd> set;
        for (int fd : inputFds) set.push_back({fd, POLLIN, 0});
        if (::poll(set.data(), set.size(), timeoutMs) <= 0) return false;
        bool ran = false;
        for (const pollfd& p : set) {
            if (p.revents == 0) continue;
            auto it = fds.find({p.fd, POLLIN});
            if (it == fds.end()) continue;
            FdHandler handler = it->second.handler;
            handler(p.fd, p.revents);
            ran = true;
        }
        return ran;
    }

    // Waits until a message may be there: a descriptor is ready, a timer is
    // due, or the wait limit passed. True when a descriptor's handler ran.
    bool wait() {
        if (idle) idle();
        if (!queue.empty() || quit) return false;
        if (dueTimer(false)) return false;
        std::optional<std::uint32_t> untilTimer;
        const std::uint32_t now = clock().tickCount();
        for (const Timer& t : timers) {
            std::uint32_t left = reached(now, t.due) ? 0 : t.due - now;
            if (!untilTimer || left < *untilTimer) untilTimer = left;
        }
        if (!clock().runsByItself()) {
            if (pollFds(0)) return true;
            if (untilTimer) {
                clock().sleep(*untilTimer);   // the manual clock moves on at once
                return false;
            }
            return pollFds(waitLimit ? static_cast<int>(waitLimit) : -1);
        }
        int timeout = untilTimer ? static_cast<int>(*untilTimer) : -1;
        if (waitLimit && (timeout < 0 || static_cast<std::uint32_t>(timeout) > waitLimit))
            timeout = static_cast<int>(waitLimit);
        return pollFds(timeout);
    }
};

void MessageLoop::waitForInput(std::uint32_t untilTick) {
    State& s = own();
    // What is queued already was looked at by the caller: only what comes
    // now ends the wait early, or a message the caller leaves would spin it.
    const std::uint64_t postedBefore = s.posted;
    if (s.idle) s.idle();
    if (s.posted != postedBefore || s.quit) return;
    const std::uint32_t now = clock().tickCount();
    if (reached(now, untilTick)) return;
    // Only a timer still to come may wake it early: one already due stays
    // due until someone takes it, and counting it would make the wait spin.
    std::uint32_t left = untilTick - now;
    for (const Timer& t : s.timers)
        if (!reached(now, t.due) && t.due - now < left) left = t.due - now;
    if (!clock().runsByItself()) {
        if (s.pollInput(0)) return;
        clock().sleep(left);
    } else {
        s.pollInput(static_cast<int>(left));
    }
}

MessageLoop::MessageLoop() : state_(std::make_unique<State>()) {}
MessageLoop::~MessageLoop() = default;

MessageLoop::FilterScope::FilterScope(FilterScope&& other) noexcept : loop_(other.loop_), id_(other.id_) {
    other.loop_ = nullptr;
}

MessageLoop::FilterScope::~FilterScope() {
    if (loop_) std::erase_if(loop_->state_->filters, [&](const StackedFilter& f) { return f.id == id_; });
}

MessageLoop::FilterScope MessageLoop::pushFilter(Filter filter) {
    const std::uint64_t id = own().nextFilter++;
    own().filters.push_back({id, std::move(filter)});
    return FilterScope(*this, id);
}

void MessageLoop::post(const Message& m) {
    if (m.id == msg::Quit) own().quit = true;
    own().queue.push_back(m);
    ++own().posted;
}

void MessageLoop::postNext(const Message& m) {
    if (m.id == msg::Quit) own().quit = true;
    own().queue.push_front(m);
    ++own().posted;
}

std::optional<Message> MessageLoop::peek(std::uint32_t first, std::uint32_t last, bool remove) {
    return own().peek(first, last, remove);
}

Message MessageLoop::get() {
    for (;;) {
        own().pollFds(0);
        if (auto m = own().peek(0, 0, true)) {
            input::detail::noteDelivered(*m);   // taken as a round takes it
            return *m;
        }
        own().wait();
    }
}

void MessageLoop::dispatch(const Message& m) { own().dispatch(m); }

bool MessageLoop::pump(bool wait) { return own().round(wait) != Round::Quit; }

std::size_t MessageLoop::dispatchPending() {
    std::size_t count = 0;
    // Bounded: a handler that keeps posting must not hold the caller for ever.
    while (count < 10000 && own().round(false) == Round::Message) ++count;
    return count;
}

void MessageLoop::setTimer(WindowHandle window, std::uint32_t id, std::uint32_t ms) {
    killTimer(window, id);
    own().timers.push_back({window, id, ms, clock().tickCount() + ms});
}

void MessageLoop::killTimer(WindowHandle window, std::uint32_t id) {
    std::erase_if(own().timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    std::erase_if(own().queue, [&](const Message& m) { return m.id == msg::Timer && m.window == window && m.wParam == id; });
}

void MessageLoop::watch(int fd, FdEvent event, FdHandler handler) {
    short events = event == FdEvent::Read ? POLLIN : POLLOUT;
    own().fds[{fd, events}] = {events, std::move(handler)};
}

void MessageLoop::unwatch(int fd, FdEvent event) {
    State& s = own();
    s.fds.erase({fd, event == FdEvent::Read ? POLLIN : POLLOUT});
    if (event == FdEvent::Read) s.inputFds.erase(fd);
}

void MessageLoop::watchInput(int fd, FdHandler handler) {
    watch(fd, FdEvent::Read, std::move(handler));
    own().inputFds.insert(fd);
}

void MessageLoop::unwatch(int fd) {
    unwatch(fd, FdEvent::Read);
    unwatch(fd, FdEvent::Write);
}

void MessageLoop::setWindowHandler(WindowHandle window, Handler handler) {
    own().windows[window] = std::move(handler);
}

void MessageLoop::removeWindowHandler(WindowHandle window) {
    own().windows.erase(window);
    std::erase_if(own().queue, [&](const Message& m) { return m.window == window && window != 0; });
    std::erase_if(own().timers, [&](const Timer& t) { return t.window == window; });
}

void MessageLoop::setIdleHook(std::function<void()> hook) { own().idle = std::move(hook); }

void MessageLoop::setWaitLimit(std::uint32_t ms) { own().waitLimit = ms; }

bool MessageLoop::quitPosted() const { return own().quit; }

MessageLoop::State& MessageLoop::own() const {
#ifndef NDEBUG
    // Nothing in the loop is locked: a second thread would corrupt the queue
    // or the timers long before anything showed. The debug build stops it at
    // the first call instead.
    if (std::this_thread::get_id() != state_->owner) {
        std::fputs("plat::MessageLoop: called from a thread other than the user-interface thread that made it\n",
                   stderr);
        std::abort();
    }
#endif
    return *state_;
}

MessageLoop& messageLoop() {
    static MessageLoop* loop = new MessageLoop;   // lives as long as the thread may pump
    return *loop;
}

}  // namespace plat
