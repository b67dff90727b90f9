#include "telnet_socket.h"

#include "platform/socket_errors.h"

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
    auto n = m_socket.receive(buffer, max);
    if (n) return static_cast<int>(n.value());
    m_lastError = n.error().code;
    m_lastErrorText = n.error().message;
    return m_lastError == plat::wsa::WouldBlock ? kNothingWaiting : kFailed;
}

void CTelnetSocket::OnReceive(int errorCode) {
    m_trace.Line(2, support::CTraceLog::kEntry, "iErrorCode = %d", errorCode);
    m_bDataReady = true;
}

}  // namespace plover
