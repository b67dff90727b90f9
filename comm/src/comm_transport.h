// The comm transport: the one connection to the host that Plover holds.
//
// CCommTransport is a generic transport whose operations do nothing;
// CTelnetComm derives from it for Telnet, CSimulatedComm plays a host in
// simulation. The automation object and the wait screen are handed the
// module's transport and never ask which one it is. Status
// values: 0 connected and idle, 1000 a read still waiting for the rest of a
// reply, -2 not connected or failed. Single user-interface thread.
#pragma once

#include "login_trace_mask.h"
#include "comm/telnet/reply_framing.h"
#include "telnet_settings.h"

#include "support/trace_log.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace plover {

inline constexpr std::int32_t kCommDone = 0;
inline constexpr std::int32_t kCommWaiting = 1000;
inline constexpr std::int32_t kCommDown = -2;
inline constexpr std::int32_t kCommNotInitialised = -6;

// What the Telnet transport answers GetType and GetVersion with; simulation
// stands in for it and answers the same.
inline constexpr const char* kTelnetType = "Telnet";
inline constexpr const char* kTelnetVersion = "Version 2,0,0,6";

// The canned replies a client registers for simulation, by trigger.
using SimEvents = std::map<std::int16_t, std::string>;

class CCommTransport {
public:
    CCommTransport();
    virtual ~CCommTransport();
    CCommTransport(const CCommTransport&) = delete;
    CCommTransport& operator=(const CCommTransport&) = delete;

    virtual std::int32_t Open(const char* userId, const char* password, std::int16_t* notify, const char* reserved);
    virtual std::int32_t Send(const char* buffer, std::int16_t length, std::int16_t arg3, std::int16_t arg4,
                              std::int16_t* notify);
    virtual std::int32_t Read(char* buffer, std::int16_t length, std::int16_t arg3, std::int16_t arg4,
                              std::int16_t* notify, std::string_view marker, bool flag);
    virtual std::int32_t Status(std::int16_t* notify);
    // A message Send accepted may still be on its way out when Send returns:
    // the host is slow to take it, or has stopped reading. SendProgress says
    // how it goes without waiting: 0 out, 1000 still going, -2 failed (the
    // line is then down). FinishSend waits for it, for a bounded time, and
    // answers 0 or -2. AbandonSend gives up a message still going out; the
    // host has part of a request, so the line is closed. Here nothing is ever
    // left going out.
    virtual std::int32_t SendProgress();
    virtual std::int32_t FinishSend();
    virtual void AbandonSend();
    virtual void Close();
    virtual bool PressKeys(std::string_view keys, std::int16_t count, std::int16_t* notify);
    virtual void Reset();
    virtual bool InitCommSettings();
    virtual void SaveSettings();
    virtual void ReadSettings();
    virtual void LogSettings();
    virtual void WriteBanner();

    // Where simulation differs; a line to a host keeps these defaults.
    // Whether a caller's HOST_NONOTIFY may run an operation straight, without
    // the wait screen.
    virtual bool TakesDirectCalls() const { return true; }
    // What Open answers the client, given the result it traced.
    virtual std::int32_t OpenAnswer(std::int32_t result) const { return result; }
    // Before a read: the canned reply for the trigger the caller put in the
    // buffer's first two bytes. Nothing here.
    virtual void PlaySimEvent(char* buffer, std::size_t room, const SimEvents& events);
    // Ticks the wait screen waits before it says the host is not responding
    // and lets the teller quit.
    virtual std::int32_t PatienceTicks() const { return 5; }
    // How often the wait screen's timer ticks: a second unless PLOVER.INI
    // says otherwise ("Wait Tick"), read at module start.
    std::uint32_t WaitTickMs() const { return m_ulWaitTickMs; }
    void SetWaitTickMs(std::uint32_t ms) { m_ulWaitTickMs = ms; }

    const std::string& GetType() const { return m_strType; }
    const std::string& GetVersion() const { return m_strVersion; }
    std::int32_t GetStatus() const { return m_lStatus; }
    std::int32_t GetReplyLength() const { return m_lReplyLength; }
    bool Reentry() const { return m_bReentry; }
    void SetReentry(bool on) { m_bReentry = on; }
    bool SettingsInitialised() const { return m_bSettingsInitialised; }
    void SetSettingsInitialised(bool done) { m_bSettingsInitialised = done; }
    bool SettingsOK() const { return m_bSettingsOK; }
    bool BannerWritten() const { return m_bBannerWritten; }
    const std::string& StartDirectory() const { return m_strStartDirectory; }

    // The reply gathered so far; emptied when the wait screen starts an operation.
    ReplyAccumulator& Reply() { return m_reply; }
    support::CTraceLog& Trace();
    // What of the connection's login the trace must mask.
    LoginTraceMask& Login() { return m_login; }
    const LoginTraceMask& Login() const { return m_login; }

protected:
    std::string m_strType = "Corvid32 Transport";
    std::string m_strVersion = "Version 00.01.00";
    bool m_bSettingsOK = false;
    bool m_bBannerWritten = false;
    std::int32_t m_lStatus = 0;
    ReplyAccumulator m_reply;
    LoginTraceMask m_login;
    std::string m_strStartDirectory;
    std::unique_ptr<support::CTraceLog> m_pTrace;
    std::int32_t m_lReplyLength = 0;
    bool m_bReentry = false;
    bool m_bSettingsInitialised = false;
    std::uint32_t m_ulWaitTickMs = kDefaultWaitTickMs;
};

}  // namespace plover
