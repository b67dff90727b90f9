// CTelnetComm: the Telnet transport to the host.
//
// One TCP connection to the host's Telnet port (23, or the port after a ':'
// in "Host Name"), opened and closed on request. Requests go out through
// SendExc; replies are gathered by Read, one non-blocking receive per call,
// filtered of the Telnet protocol and framed by end-of-message markers. It is
// the Telnet core's TelnetEvents: the core's sends and trace lines come here.
//
// A message, its line end and its GA leave in one write. Nothing here waits
// for the host to take bytes: SendExc hands them to the
// socket, which queues what the line cannot take yet (up to a limit) and
// writes it out from the message loop. A Send may so return with its message
// still going out; SendProgress and FinishSend tell when it is out. The
// answers the filter sends while a read runs never hold the read up.
//
// Send's `length` is trusted: the buffer holds at least that many bytes (the
// automation object cuts it to the message it was handed).
#pragma once

#include "comm_transport.h"
#include "comm/telnet/telnet_events.h"
#include "comm/telnet/telnet_filter.h"
#include "telnet_settings.h"
#include "telnet_socket.h"

#include "platform/loop/socket.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plover {

class CTelnetComm : public CCommTransport, public TelnetEvents {
public:
    CTelnetComm();
    ~CTelnetComm() override;

    std::int32_t Open(const char* userId, const char* password, std::int16_t* notify, const char* reserved) override;
    std::int32_t Send(const char* buffer, std::int16_t length, std::int16_t arg3, std::int16_t arg4,
                      std::int16_t* notify) override;
    std::int32_t Read(char* buffer, std::int16_t length, std::int16_t arg3, std::int16_t arg4, std::int16_t* notify,
                      std::string_view marker, bool flag) override;
    std::int32_t Status(std::int16_t* notify) override;
    std::int32_t SendProgress() override;
    std::int32_t FinishSend() override;
    void AbandonSend() override;
    void Close() override;
    bool InitCommSettings() override;
    void SaveSettings() override;
    void LogSettings() override;

    using CCommTransport::Trace;

    // TelnetEvents
    bool SendExc(std::string_view bytes) override;
    bool Tracing(int level) const override;
    void Trace(int level, int kind, std::string_view text) override;
    void SetGoAheadSuppressed() override { m_bGoAheadSuppressed = true; }
    bool HidesHostText() const override { return Login().HidesHostText(); }

    const std::string& HostName() const { return m_strHostName; }
    void SetHostName(std::string name) { m_strHostName = std::move(name); }
    bool GoAheadSuppressed() const { return m_bGoAheadSuppressed; }

    // The host and port a "Host Name" stands for: "name", "name:port".
    static bool SplitHostName(const std::string& hostName, std::string& host, std::uint16_t& port);

    // How long a direct send waits for a host that takes nothing.
    static constexpr std::uint32_t kDefaultSendTimeLimitMs = plover::kDefaultSendTimeLimitMs;
    std::uint32_t SendTimeLimitMs() const { return m_ulSendTimeLimitMs; }

private:
    void Entered(const char* function);
    void Left(const char* function, long value);
    void ErrorBox(const std::string& text);
    // The line to the host, or why not: the error's message is the text the
    // teller is shown.
    plat::Result<void> Connect(const char* userId, const char* password);
    plat::Result<void> NewSocket();   // a socket of our own, with the options the line wants
    void SendFailed(const std::string& why);
    void ReadFailed(const std::string& why);
    void DiscardUnreadInput();
    void ReadSendTimeLimit();

    std::string m_strHostName;
    bool m_bGoAheadSuppressed = false;
    // A Telnet command the end of a receive cut off; one connection's stream.
    TelnetReceiveState m_receiveState;
    plat::SocketLibraryInfo m_socketLibrary;
    std::unique_ptr<CTelnetSocket> m_pSocket;
    std::uint32_t m_ulSendTimeLimitMs = kDefaultSendTimeLimitMs;
    // While Send puts a message out: the whole segment (message, line end,
    // GA) its first SendExc writes, then how many bytes of the pieces after
    // it went out with it.
    std::string_view m_segment;
    std::size_t m_nWrittenAhead = 0;
    bool m_bNewReply = true;       // the last read completed: the next starts a new reply
};

}  // namespace plover
