// TCP stream sockets that live on the message loop.
//
// A connect by name or dotted address blocks its caller while the loop keeps
// dispatching (so a wait screen's timer ticks on); a send blocks the same way
// until every byte is out; a receive never blocks. When data (or the peer's
// close) is waiting, the socket's receive notification runs from the loop,
// once, and not again until the next receive, as Windows Sockets notifies.
//
// Errors carry Windows Sockets numbers (socket_errors.h). Rules: one thread;
// a socket must not be destroyed from inside its own notification unless that
// is the last thing the notification does.
#pragma once

#include "platform/result.h"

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

    // Writes all of `bytes`; pumps the loop while the connection is full.
    Result<void> sendAll(std::string_view bytes);

    // One non-blocking receive: the byte count, 0 when the peer has closed,
    // or an error (WouldBlock 10035 when nothing is waiting).
    Result<std::size_t> receive(char* buffer, std::size_t max);

    // Runs when data or a close is waiting; `error` is 0 or a Windows Sockets
    // number.
    void onReceive(std::function<void(int error)> notify);

    // A blocking connect or send is under way (the loop is pumping inside it).
    bool inBlockingCall() const { return blocking_ > 0; }
    bool isOpen() const { return fd_ >= 0; }
    void close();
    int descriptor() const { return fd_; }

private:
    void armReceive();
    void disarm();

    int fd_ = -1;
    int blocking_ = 0;
    bool armed_ = false;
    std::uint32_t notifyWindow_ = 0;
    std::function<void(int)> notify_;
};

}  // namespace plat
