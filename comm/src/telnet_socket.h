// CTelnetSocket: the transport's connection, a stream socket that remembers
// whether the host has sent something since the last completed read.
#pragma once

#include "platform/loop/socket.h"

#include "support/trace_log.h"

#include <cstddef>
#include <string>

namespace plover {

class CTelnetSocket {
public:
    static constexpr int kNothingWaiting = -4;
    static constexpr int kClosed = -3;
    static constexpr int kFailed = -1;

    explicit CTelnetSocket(support::CTraceLog& trace);

    plat::StreamSocket& Socket() { return m_socket; }

    // One non-blocking receive: the byte count; kNothingWaiting when nothing
    // is there; kClosed when the host has closed the connection; kFailed on an
    // error (LastError() says which), also one that came with the last
    // notification; 0 while a blocking call is under way on the socket.
    int Receive(char* buffer, std::size_t max);

    int LastError() const { return m_lastError; }
    const std::string& LastErrorText() const { return m_lastErrorText; }

    bool m_bDataReady = false;

private:
    void OnReceive(int errorCode);

    plat::StreamSocket m_socket;
    support::CTraceLog& m_trace;
    int m_pendingError = 0;   // reported by a notification, not yet by a receive
    int m_lastError = 0;
    std::string m_lastErrorText;
};

}  // namespace plover
