#include "telnet_socket.h"

#include "platform/loop/socket_errors.h"

#include <string>

namespace plover {

CTelnetSocket::CTelnetSocket(support::CTraceLog& trace) : m_trace(trace) {
    m_socket.onReceive([this](int error) { OnReceive(error); });
}

int CTelnetSocket::Receive(char* buffer, std::size_t max) {
    if (m_socket.inBlockingCall()) {
        m_trace.LineText(2, support::CTraceLog::kPlain, "WSAEINPROGRESS");
        m_lastError = plat::wsa::InProgress;
        return 0;
    }
    if (m_pendingError) {
        m_lastError = m_pendingError;
        m_pendingError = 0;
        m_lastErrorText = "cannot receive: error " + std::to_string(m_lastError) + " (" +
                          std::string(plat::wsaErrorName(m_lastError)) + ")";
        return kFailed;
    }
    auto n = m_socket.receive(buffer, max);
    if (n && n.value() == 0 && max > 0) {
        m_lastError = plat::wsa::NotConnected;
        m_lastErrorText = "cannot receive: the host closed the connection";
        return kClosed;
    }
    if (n) return static_cast<int>(n.value());
    m_lastError = n.error().code;
    m_lastErrorText = n.error().message;
    return m_lastError == plat::wsa::WouldBlock ? kNothingWaiting : kFailed;
}

void CTelnetSocket::OnReceive(int errorCode) {
    m_trace.Line(2, support::CTraceLog::kEntry, "iErrorCode = %d", errorCode);
    // A reset connection comes as this notification's error, and the socket
    // has then forgotten it: the next receive would read a plain end of data,
    // and the read would wait for ever. That receive reports it instead.
    if (errorCode != 0) m_pendingError = errorCode;
    m_bDataReady = true;
}

}  // namespace plover
