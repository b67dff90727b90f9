/*
 * Serves the sessions from one thread: run() waits in poll(), takes new connections, reads,
 * writes, and then carries out steps that have come due. Bytes read go to Session; apply() logs
 * what it returns and queues its steps, advance() moves due bytes to the output queue, and flush()
 * writes what the descriptor takes. drop() closes the descriptors and marks the connection dead,
 * but run() removes it at the top of its next round, so references held further up the call chain
 * stay valid. Code that goes on after a possible drop must test dead first.
 */
#include "event_loop.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "listen_address.h"

namespace hostsim {
namespace {

using SteadyClock = std::chrono::steady_clock;

std::string ClockTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[8];
    std::strftime(buf, sizeof buf, "%H%M%S", &local);
    return buf;
}

}  // namespace

// Held by unique_ptr, so its address stays the same while connections_ grows. inFd and outFd may
// be one socket, which decides how it is polled, written and closed.
struct EventLoop::Connection {
    Connection(int in, int out, int id, std::string peer, Session s)
        : inFd(in), outFd(out), id(id), peer(std::move(peer)), session(std::move(s)) {}
    int inFd, outFd, id;
    std::string peer;
    Session session;
    StepQueue queue;
    OutputQueue out;                 // bytes handed out, not yet written
    std::optional<StepQueue::TimePoint> wakeAt;
    bool inputDone = false;          // the peer sent its last byte
    bool closeAfterFlush = false;    // a close step came up
    bool dead = false;
};

EventLoop::EventLoop(const LoopConfig& config, const RuleSet& rules, LogFile& requestLog, DiagnosticLog& log,
                     int stopFd)
    : config_(config), rules_(rules), requestLog_(requestLog), log_(log), stopFd_(stopFd) {}

// Closes what is still open when run() returns on the stop signal; drop() passes over connections
// that are already dead, so their descriptors are not closed twice.
EventLoop::~EventLoop() {
    for (auto& c : connections_) drop(*c, "hostsim stops");
    if (listenFd_ >= 0) close(listenFd_);
}

void EventLoop::listen(int fd) { listenFd_ = fd; }

// Takes over both descriptors, which drop() closes. The session number is added to the seed: with
// seed 100, sessions 1 and 2 get 101 and 102, so each has its own random sequence and a run can
// still be repeated. The connection may already be dead when this returns.
void EventLoop::serve(int inFd, int outFd, std::string peer) {
    int id = nextId_++;
    Responder responder(rules_, config_.globals, ClockTime, config_.seed + static_cast<std::uint32_t>(id));
    auto c = std::make_unique<Connection>(inFd, outFd, id, std::move(peer), Session(config_.session, rules_, std::move(responder)));
    log_.note("session " + std::to_string(id) + ": opened from " + c->peer);
    Connection& ref = *c;
    connections_.push_back(std::move(c));
    apply(ref, ref.session.start());
}

int EventLoop::run() {
    for (;;) {
        std::erase_if(connections_, [](const std::unique_ptr<Connection>& c) { return c->dead; });
        if (listenFd_ < 0 && connections_.empty()) return logFailed_ ? 1 : 0;

        // The order is the stop descriptor, the listener if there is one, then one or two entries
        // per connection; the loop after poll() walks connections_ by the same rule.
        std::vector<pollfd> fds{{stopFd_, POLLIN, 0}};
        if (listenFd_ >= 0) fds.push_back({listenFd_, POLLIN, 0});
        int timeout = -1;
        auto now = SteadyClock::now();
        for (auto& c : connections_) {
            short in = c->inputDone ? 0 : POLLIN, out = c->out.empty() ? 0 : POLLOUT;
            // A descriptor with nothing to wait for is left out (negative), or
            // a hung-up peer would wake poll() at once, over and over.
            if (c->inFd == c->outFd) {
                short events = static_cast<short>(in | out);
                fds.push_back({events ? c->inFd : -1, events, 0});
            } else {
                fds.push_back({c->inputDone ? -1 : c->inFd, in, 0});
                fds.push_back({c->out.empty() ? -1 : c->outFd, out, 0});
            }
            if (c->wakeAt) {
                // Rounded up, or a step due in 0.4 ms would give a timeout of 0 and spin until its
                // time. An overdue step gives 0, and one more than a minute away wakes the loop
                // early, which then waits again.
                auto ms = std::chrono::ceil<std::chrono::milliseconds>(*c->wakeAt - now).count();
                int wait = static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
                timeout = timeout < 0 ? wait : std::min(timeout, wait);
            }
        }
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            log_.error(std::string("poll: ") + std::strerror(errno));
            return 1;
        }
        if (fds[0].revents) return logFailed_ ? 1 : 0;
        std::size_t next = 1;
        // next moves past the listener's entry before accept() runs, so the index holds even when
        // accept() sets listenFd_ to -1.
        if (listenFd_ >= 0 && (fds[next++].revents & POLLIN)) accept();
        // accept() may have appended connections that have no entry in fds; the test of next
        // leaves them for the next round.
        for (std::size_t i = 0; i < connections_.size() && next < fds.size(); ++i) {
            Connection& c = *connections_[i];
            short inEvents = fds[next].revents, outEvents = 0;
            if (c.inFd == c.outFd) {
                outEvents = inEvents;
                ++next;
            } else {
                outEvents = fds[next + 1].revents;
                next += 2;
            }
            // A hang-up is handled like data: read() hands over what is left and then returns 0.
            if (!c.inputDone && (inEvents & (POLLIN | POLLHUP | POLLERR))) readFrom(c);
            if (!c.dead && (outEvents & (POLLOUT | POLLERR))) flush(c);
        }
        for (auto& c : connections_)
            if (!c->dead) advance(*c);
    }
}

void EventLoop::accept() {
    for (;;) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;   // EAGAIN: all taken; anything else: try again next round
        int on = 1;
        // Without it Nagle and the client's delayed ACK add some 40 ms to each exchange.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::string from = FormatAddress(reinterpret_cast<sockaddr*>(&peer), length);
        if (connections_.size() >= config_.maxSessions) {
            const char busy[] = "hostsim: too many sessions, try again later\r\n";
            [[maybe_unused]] ssize_t n = send(fd, busy, sizeof busy - 1, MSG_NOSIGNAL);
            close(fd);
            log_.note("refused a connection from " + from + ": " + std::to_string(config_.maxSessions) + " sessions open");
            continue;
        }
        serve(fd, fd, from);
        if (config_.once) {
            // With the listener closed, run() ends once the accepted session is gone.
            close(listenFd_);
            listenFd_ = -1;
            return;
        }
    }
}

void EventLoop::readFrom(Connection& c) {
    char buf[4096];
    // One read per round: what remains makes poll() report again, so a busy peer does not keep the
    // others waiting.
    ssize_t n = read(c.inFd, buf, sizeof buf);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
        return drop(c, std::string("read failed: ") + std::strerror(errno));
    }
    if (n == 0) {
        c.inputDone = true;
        log_.note("session " + std::to_string(c.id) + ": the peer has sent its last byte");
        apply(c, c.session.endOfInput());
        return;
    }
    apply(c, c.session.receive(std::string_view(buf, static_cast<std::size_t>(n))));
}

void EventLoop::apply(Connection& c, SessionOutput out) {
    std::string prefix = "session " + std::to_string(c.id) + ": ";
    for (const std::string& note : out.notes) log_.note(prefix + note);
    for (const std::string& line : out.requests)
        if (requestLog_.isOpen() && !requestLog_.writeLine(line) && !logFailed_) {
            logFailed_ = true;
            log_.error("the request log cannot be written");
        }
    if (!queueOutput(c, out.immediate)) return;
    c.queue.push(std::move(out.steps));
    advance(c);
}

void EventLoop::advance(Connection& c) {
    // Takes another turn when bytes came up and were written in full, since their departure may
    // let the next step start and no poll() event would announce it.
    for (;;) {
        StepQueue::Due due = c.queue.take(SteadyClock::now(), c.out.empty());
        c.wakeAt = due.wakeAt;
        bool progressed = !due.bytes.empty();
        if (!queueOutput(c, due.bytes)) return;
        if (due.close) c.closeAfterFlush = true;
        flush(c);
        if (c.dead || !progressed || !c.out.empty()) break;
    }
    // A close waits until the output queue has drained, so the last bytes are handed over first;
    // the end of input alone does not close while steps remain.
    if (c.dead || !c.out.empty()) return;
    if (c.closeAfterFlush) return drop(c, "closed by its rule");
    if (c.inputDone && c.queue.empty()) drop(c, "ended");
}

void EventLoop::flush(Connection& c) {
    while (!c.out.empty()) {
        std::string_view pending = c.out.pending();
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE. It needs a
        // socket, which a separate pair such as standard input and output may not be.
        ssize_t n = c.inFd == c.outFd ? send(c.outFd, pending.data(), pending.size(), MSG_NOSIGNAL)
                                      : write(c.outFd, pending.data(), pending.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            return drop(c, std::string("write failed: ") + std::strerror(errno));
        }
        c.out.consume(static_cast<std::size_t>(n));
    }
}

bool EventLoop::queueOutput(Connection& c, std::string_view bytes) {
    if (c.out.append(bytes)) return true;
    // It still sends while we cannot send it anything: every answer would pile up here.
    // Shown even with --quiet: the session ends against the peer's wish.
    drop(c, "more than " + std::to_string(c.out.limit()) + " bytes waiting to be sent; the peer does not read",
         Severity::Error);
    return false;
}

void EventLoop::drop(Connection& c, const std::string& why, Severity severity) {
    if (c.dead) return;
    c.dead = true;
    std::string line = "session " + std::to_string(c.id) + ": " + why;
    if (severity == Severity::Error) log_.error(line);
    else log_.note(line);
    close(c.inFd);
    if (c.outFd != c.inFd) close(c.outFd);
}

}  // namespace hostsim
