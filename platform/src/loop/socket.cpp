/*
 * Runs a non-blocking IPv4 stream socket on the message loop, with failures reported as Windows
 * Sockets codes. Arriving data travels from a descriptor watch to a posted message on the socket's
 * own handle, and from there to the callback; the watch then stays off until the next receive.
 * Outgoing bytes go straight to the system while it takes them, and the rest waits in a queue that
 * a write watch drains. Connect and flush look blocking but pump the loop, so other handlers run
 * inside them and may even close the socket.
 */
#include "platform/loop/socket.h"

#include "platform/loop/message_loop.h"
#include "platform/loop/socket_errors.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>

namespace plat {

namespace {

// Socket notifications travel through the loop on handles of their own.
std::uint32_t nextNotifyWindow = 0x40000000;

constexpr std::uint32_t kFlushTimer = 1;    // on the socket's own handle

// With code 10054 and "cannot send" the text becomes "cannot send: error 10054 (WSAECONNRESET)".
Error socketError(int wsaCode, const std::string& what) {
    std::string name(wsaErrorName(wsaCode));
    return Error::ofSockets(wsaCode, what + ": error " + std::to_string(wsaCode) + " (" + name + ")");
}

// Takes the errno value as an argument because building the text may make calls that change errno
// itself. The system's own wording is appended after the Windows Sockets name.
Error errnoError(int err, const std::string& what) {
    Error e = socketError(wsaErrorFromErrno(err), what);
    e.message += ": " + std::string(std::strerror(err));
    return e;
}

}  // namespace

Result<SocketLibraryInfo> startSocketLibrary() {
    SocketLibraryInfo info;
    info.description = "Corvid sockets over the system's TCP/IP";
    info.systemStatus = "Running";
    rlimit files{};
    // A failed query, or a limit of a million or more (an unlimited one included), reports 1024;
    // this also keeps the cast to int in range.
    info.maxSockets = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 1000000
                          ? static_cast<int>(files.rlim_cur)
                          : 1024;
    return info;
}

StreamSocket::~StreamSocket() { close(); }

Result<void> StreamSocket::create() {
    // Lets one object be created again: the old descriptor, its watches and its handler go before
    // the members are overwritten.
    close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return errnoError(errno, "cannot create a socket");
    notifyWindow_ = nextNotifyWindow++;
    // The handler captures this, so it must be removed before the object dies; close does that.
    // The error sits above the low 16 bits of lParam, where armReceive put it.
    messageLoop().setWindowHandler(notifyWindow_, [this](const Message& m) {
        if (m.id == msg::Socket && notify_) notify_(static_cast<int>(m.lParam >> 16));
        if (m.id == msg::Timer && m.wParam == kFlushTimer) flushTimedOut_ = true;
    });
    return success();
}

Result<void> StreamSocket::setKeepAlive(bool on) {
    int v = on ? 1 : 0;
    if (setsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &v, sizeof v) != 0) return errnoError(errno, "cannot set keep-alive");
    return success();
}

Result<void> StreamSocket::setNoDelay(bool on) {
    int v = on ? 1 : 0;
    if (setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &v, sizeof v) != 0) return errnoError(errno, "cannot set no-delay");
    return success();
}

Result<void> StreamSocket::connect(const std::string& host, std::uint16_t port) {
    if (fd_ < 0) return socketError(wsa::NotSocket, "connect without a socket");
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) return socketError(wsaErrorFromResolver(rc), "cannot find host " + host);
    sockaddr_in address{};
    // The AF_INET hint limits the results to IPv4, so the first address has the size and shape of
    // a sockaddr_in. The list has to be freed after this copy, not before.
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = htons(port);

    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) return errnoError(errno, "cannot connect to " + host);
        // Wait for the connection while the loop keeps dispatching.
        ++blocking_;
        bool done = false;
        // The handler refers to a local variable, so the watch must be gone before this function
        // returns. The unwatch below does it, or close does if a handler closed the socket during
        // the wait.
        messageLoop().watch(fd_, FdEvent::Write, [&](int, short) { done = true; });
        bool running = messageLoop().pumpUntil([&] { return done || fd_ < 0; });
        if (fd_ >= 0) messageLoop().unwatch(fd_, FdEvent::Write);
        --blocking_;
        if (fd_ < 0) return socketError(wsa::NotSocket, "the socket was closed while connecting");
        if (!running) return socketError(wsa::Interrupted, "the connection to " + host + " was interrupted");
        int err = 0;
        socklen_t len = sizeof err;
        // A descriptor turns writable when the attempt fails as well as when it succeeds; the
        // pending socket error tells the two apart.
        getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) return errnoError(err, "cannot connect to " + host);
    }
    armReceive();
    return success();
}

Result<void> StreamSocket::write(std::string_view bytes, bool more) {
    if (fd_ < 0) return socketError(wsa::NotConnected, "send without a connection");
    if (writeFailed_) return writeError_;
    // Sending directly is allowed only with an empty queue; otherwise these bytes would overtake
    // those still waiting.
    if (queued() == 0) {
        queue_.clear();
        queueHead_ = 0;
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a signal that
        // would end the process.
        const int flags = MSG_NOSIGNAL | MSG_DONTWAIT | (more ? MSG_MORE : 0);
        while (!bytes.empty()) {
            ssize_t n = ::send(fd_, bytes.data(), bytes.size(), flags);
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) break;
            return failWrites(errnoError(errno, "cannot send"));
        }
        if (bytes.empty()) return success();
    }
    // The inner min keeps the unsigned subtraction from wrapping. With a limit of 100 and 80 bytes
    // queued there is room for 20, so 21 more fail the socket's writing altogether and drop the
    // queue.
    if (bytes.size() > queueLimit_ - std::min(queueLimit_, queued())) {
        return failWrites(socketError(wsa::NoBuffers, "cannot send: the peer has not taken the " +
                                                      std::to_string(queued()) + " bytes sent before"));
    }
    queue_.append(bytes);
    armWrite();
    return success();
}

Result<void> StreamSocket::writeState() const {
    if (writeFailed_) return writeError_;
    return success();
}

// Pumps the loop until the queue is empty, writing fails, the socket closes or the time runs out.
// A limit of 0 sets no timer. The object must outlive the wait, since the condition keeps reading
// its members.
Result<void> StreamSocket::flush(std::uint32_t limitMs) {
    if (fd_ < 0) return socketError(wsa::NotConnected, "send without a connection");
    if (writeFailed_) return writeError_;
    if (queued() == 0) return success();
    ++blocking_;
    // Kept in a local because a handler may close and create the socket again meanwhile, which
    // changes the member; the timer must be killed on the handle it was set on.
    const std::uint32_t window = notifyWindow_;
    flushTimedOut_ = false;
    flushLimitMs_ = limitMs;
    if (limitMs) messageLoop().setTimer(window, kFlushTimer, limitMs);
    const bool running =
        messageLoop().pumpUntil([&] { return fd_ < 0 || writeFailed_ || queued() == 0 || flushTimedOut_; });
    if (limitMs) messageLoop().killTimer(window, kFlushTimer);
    flushLimitMs_ = 0;
    --blocking_;
    if (fd_ < 0) return socketError(wsa::NotConnected, "the connection was closed while sending");
    if (writeFailed_) return writeError_;
    // Tested before the interruption and the timeout, so a queue that did drain counts as success
    // whatever else ended the wait.
    if (queued() == 0) return success();
    if (!running) return socketError(wsa::Interrupted, "sending was interrupted");
    return socketError(wsa::TimedOut, "cannot send: the peer took nothing for " + std::to_string(limitMs) + " ms");
}

// The watch exists only while bytes are queued: poll reports an idle connection as writable at
// once, and the loop would never sleep.
void StreamSocket::armWrite() {
    if (fd_ < 0 || writeArmed_) return;
    writeArmed_ = true;
    messageLoop().watch(fd_, FdEvent::Write, [this](int, short) { writeQueued(); });
}

// From the loop: the connection can take more of the queue.
void StreamSocket::writeQueued() {
    while (queued() > 0) {
        ssize_t n = ::send(fd_, queue_.data() + queueHead_, queued(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            queueHead_ += static_cast<std::size_t>(n);
            // A flush waits for a peer that takes nothing, not for a slow one.
            if (flushLimitMs_) messageLoop().setTimer(notifyWindow_, kFlushTimer, flushLimitMs_);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // Drops the sent front only when it is at least 4096 bytes and half the buffer, so
            // that bytes are not moved after each small send. A head of 6000 in 10000 is cut off;
            // 5000 in 20000 stays.
            if (queueHead_ >= 4096 && queueHead_ * 2 >= queue_.size()) {
                queue_.erase(0, queueHead_);
                queueHead_ = 0;
            }
            return;   // still watched
        }
        (void)failWrites(errnoError(errno, "cannot send"));
        return;
    }
    queue_.clear();
    queueHead_ = 0;
    messageLoop().unwatch(fd_, FdEvent::Write);
    writeArmed_ = false;
}

// Makes the failure stick: later calls to write and flush return this same error until close
// clears it. Queued bytes are discarded.
Result<void> StreamSocket::failWrites(Error error) {
    writeFailed_ = true;
    writeError_ = error;
    queue_.clear();
    queueHead_ = 0;
    if (writeArmed_ && fd_ >= 0) messageLoop().unwatch(fd_, FdEvent::Write);
    writeArmed_ = false;
    return error;
}

Result<std::size_t> StreamSocket::receive(char* buffer, std::size_t max) {
    if (fd_ < 0) return socketError(wsa::NotConnected, "receive without a connection");
    ssize_t n = ::recv(fd_, buffer, max, MSG_DONTWAIT);
    // Saved before arming the watch, whose calls may overwrite errno.
    int err = errno;
    armReceive();   // the next data (or close) notifies again
    if (n >= 0) return static_cast<std::size_t>(n);
    return errnoError(err, "cannot receive");
}

void StreamSocket::onReceive(std::function<void(int)> notify) { notify_ = std::move(notify); }

// Does nothing while a watch is already in place, so repeated receives do not stack notifications.
void StreamSocket::armReceive() {
    if (fd_ < 0 || armed_) return;
    armed_ = true;
    const std::uint32_t window = notifyWindow_;
    messageLoop().watch(fd_, FdEvent::Read, [this, window](int fd, short revents) {
        // Notify once, then wait for the next receive before notifying again.
        messageLoop().unwatch(fd, FdEvent::Read);
        // The unwatch above destroyed the stored copy of this lambda; its captures are still valid
        // because the loop runs a copy of its own.
        armed_ = false;
        int error = 0;
        // A plain hang-up is not treated as an error here; the reader learns of it when receive
        // returns 0.
        if (revents & (POLLERR | POLLNVAL)) {
            int e = 0;
            socklen_t len = sizeof e;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &len);
            error = e ? wsaErrorFromErrno(e) : 0;
        }
        // Error 10054 is packed as 10054 shifted left by 16, plus 1; the window handler shifts it
        // back to 10054.
        messageLoop().post({window, msg::Socket, static_cast<std::uintptr_t>(fd),
                            static_cast<std::intptr_t>(1) | (static_cast<std::intptr_t>(error) << 16)});
    });
}

void StreamSocket::disarm() {
    if (fd_ >= 0) messageLoop().unwatch(fd_);
    armed_ = false;
    writeArmed_ = false;
}

void StreamSocket::close() {
    if (fd_ < 0) return;
    // Must come before the descriptor is closed: the system may hand the same number to another
    // file, which the old watches would then poll.
    disarm();
    // Also drops messages still queued for this handle and its timers, so no late notification
    // reaches a closed socket.
    messageLoop().removeWindowHandler(notifyWindow_);
    ::close(fd_);
    // Marks the socket closed, which is what a connect or flush still pumping further up the stack
    // checks for.
    fd_ = -1;
    queue_.clear();
    queueHead_ = 0;
    writeFailed_ = false;
    writeError_ = {};
}

}  // namespace plat
