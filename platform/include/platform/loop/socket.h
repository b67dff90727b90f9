// TCP stream sockets that live on the message loop.
//
// A connect by name or dotted address blocks its caller while the loop keeps
// dispatching (so a wait screen's timer ticks on). A write never blocks: what
// the connection cannot take at once waits in the socket's outgoing queue,
// which the loop writes out as the connection drains; flush() waits for that,
// for a bounded time. A receive never blocks. When data (or the peer's close)
// is waiting, the socket's receive notification runs from the loop, once, and
// not again until the next receive, as Windows Sockets notifies.
//
// Errors carry Windows Sockets numbers (socket_errors.h). Rules: one thread;
// a socket must not be destroyed from inside its own notification unless that
// is the last thing the notification does.
#pragma once

#include "platform/base/result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// What the socket library reports at start-up.
struct SocketLibraryInfo {
    std::uint16_t version = 0x0101;
    std::uint16_t highVersion = 0x0101;
    std::string description;
    std::string systemStatus;
    int maxSockets = 0;
};

Result<SocketLibraryInfo> startSocketLibrary();

class StreamSocket {
public:
    StreamSocket() = default;
    ~StreamSocket();
    StreamSocket(const StreamSocket&) = delete;
    StreamSocket& operator=(const StreamSocket&) = delete;

    Result<void> create();
    Result<void> setKeepAlive(bool on);
    Result<void> setNoDelay(bool on);

    // Resolves `host` (a name or dotted address) and connects to `port`.
    Result<void> connect(const std::string& host, std::uint16_t port);

    // Writes `bytes` without blocking, behind anything still queued. What the
    // connection cannot take now is queued and written from the loop, in
    // order. `more`: more bytes follow at once, so the system may hold these
    // back to put them in one segment with the next (MSG_MORE). Fails when the
    // connection has failed, now or in a queued write since, and with 10055
    // WSAENOBUFS when the queue would grow past its limit: a peer that takes
    // nothing for that long is not reading.
    Result<void> write(std::string_view bytes, bool more = false);

    // Bytes written but not yet taken by the connection.
    std::size_t queued() const { return queue_.size() - queueHead_; }
    // The error of a queued write made from the loop, if one failed.
    Result<void> writeState() const;

    // Pumps the loop until the queue is out. Fails with 10060 WSAETIMEDOUT
    // when the connection took nothing for `limitMs` of the layer's clock
    // (0: no limit), 10057 when the socket was closed meanwhile, 10004 when a
    // Quit was posted, or with the error of the write that failed.
    Result<void> flush(std::uint32_t limitMs);

    static constexpr std::size_t kDefaultQueueLimit = 64 * 1024;
    void setQueueLimit(std::size_t bytes) { queueLimit_ = bytes; }

    // One non-blocking receive: the byte count, 0 when the peer has closed,
    // or an error (WouldBlock 10035 when nothing is waiting).
    Result<std::size_t> receive(char* buffer, std::size_t max);

    // Runs when data or a close is waiting; `error` is 0 or a Windows Sockets
    // number.
    void onReceive(std::function<void(int error)> notify);

    // A blocking connect or flush is under way (the loop is pumping inside it).
    bool inBlockingCall() const { return blocking_ > 0; }
    bool isOpen() const { return fd_ >= 0; }
    void close();
    int descriptor() const { return fd_; }

private:
    void armReceive();
    void armWrite();
    void writeQueued();
    void disarm();
    Result<void> failWrites(Error error);

    int fd_ = -1;
    int blocking_ = 0;
    bool armed_ = false;
    bool writeArmed_ = false;
    std::string queue_;            // queued bytes start at queueHead_
    std::size_t queueHead_ = 0;
    std::size_t queueLimit_ = kDefaultQueueLimit;
    bool writeFailed_ = false;
    Error writeError_;
    bool flushTimedOut_ = false;
    std::uint32_t flushLimitMs_ = 0;   // while a flush waits
    std::uint32_t notifyWindow_ = 0;
    std::function<void(int)> notify_;
};

}  // namespace plat
