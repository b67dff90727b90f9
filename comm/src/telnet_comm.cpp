#include "telnet_comm.h"

#include "identify_host_dlg.h"
#include "plover_strings.h"
#include "telnet_settings.h"
#include "comm/telnet/telnet_filter.h"
#include "comm/telnet/telnet_protocol.h"

#include "platform/ui/message_box.h"
#include "platform/automation/module_app.h"
#include "platform/config/profile.h"
#include "platform/loop/socket_errors.h"
#include "support/module_app_access.h"

#include <cerrno>
#include <new>
#include <cstdio>

namespace plover {

static_assert(kHiddenText == support::CTraceLog::kMask, "the host's hidden text shows as the trace's mask");

namespace {

constexpr const char* kProfileSection = "Comm Transport";
constexpr const char* kHostNameKey = "Host Name";
constexpr const char* kSendTimeLimitKey = "Send Time Limit";   // seconds
constexpr const char* kNoHost = "0.0.0.0";
constexpr const char* kOwnProfile = "PLOVER.INI";
constexpr std::size_t kReceiveBlock = 2000;
// IAC GA, as SendOption puts it out after a message.
constexpr std::string_view kGoAheadBytes("\xff\xf9", 2);
static_assert(kIac == 0xff && kGa == 0xf9);

std::string profileString(const char* section, const char* key, const char* def) {
    if (plat::ModuleApp* app = support::moduleApp()) return app->getProfileString(section, key, def);
    return plat::getProfileString(kOwnProfile, section, key, def);
}

void writeProfile(const char* section, const char* key, const std::string& value) {
    if (plat::ModuleApp* app = support::moduleApp()) (void)app->writeProfileString(section, key, value);
    else (void)plat::writeProfileString(kOwnProfile, section, key, value);
}

std::string printf1(const char* format, const char* a) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

}  // namespace

CTelnetComm::CTelnetComm() {
    m_strType = kTelnetType;
    m_strVersion = kTelnetVersion;
    m_lStatus = kCommDown;
}

CTelnetComm::~CTelnetComm() = default;

void CTelnetComm::Entered(const char* function) { Trace().Line(3, support::CTraceLog::kEntry, "Entered %s", function); }

void CTelnetComm::Left(const char* function, long value) {
    Trace().Line(3, support::CTraceLog::kExit, "Left %s (%i)", function, static_cast<int>(value));
}

void CTelnetComm::ErrorBox(const std::string& text) {
    plat::messageBox({text, "Plover", plat::MessageIcon::Stop, plat::MessageButtons::Ok, 0});
}

bool CTelnetComm::SplitHostName(const std::string& hostName, std::string& host, std::uint16_t& port) {
    const std::optional<HostAndPort> address = plover::SplitHostName(hostName);
    if (!address) return false;
    host = address->host;
    port = address->port;
    return true;
}

bool CTelnetComm::InitCommSettings() {
    Entered("CTelnetComm::InitCommSettings");
    m_bSettingsOK = false;
    auto library = plat::startSocketLibrary();
    if (!library) {
        const std::string text = "The socket library could not be started: " + library.error().message;
        ErrorBox(text);
        Trace().LineText(1, support::CTraceLog::kPlain, text);
    } else {
        m_socketLibrary = library.value();
        m_strHostName = profileString(kProfileSection, kHostNameKey, kNoHost);
        ReadSendTimeLimit();
        if (m_strHostName != kNoHost) {
            WriteBanner();
            m_bSettingsOK = true;
        } else {
            CIdentifyHostDlg dialog(kNoHost);
            if (dialog.runModal() == plat::kIdOk) {
                m_strHostName = dialog.HostText();
                WriteBanner();
                m_bSettingsOK = true;
            }
        }
    }
    Left("CTelnetComm::InitCommSettings", m_bSettingsOK);
    return m_bSettingsOK;
}

void CTelnetComm::ReadSendTimeLimit() {
    const std::string text = profileString(kProfileSection, kSendTimeLimitKey, "");
    const std::optional<std::uint32_t> limit = plover::SendTimeLimitMs(text);
    if (!limit) {
        Trace().Line(1, support::CTraceLog::kPlain, "\"%s\" must be 1 to %u seconds, not \"%s\": %u seconds it is",
                     kSendTimeLimitKey, kMaxSendTimeLimitSeconds, text.c_str(), kDefaultSendTimeLimitMs / 1000);
        return;
    }
    m_ulSendTimeLimitMs = *limit;
}

void CTelnetComm::SaveSettings() {
    if (!m_strHostName.empty()) writeProfile(kProfileSection, kHostNameKey, m_strHostName);
}

void CTelnetComm::LogSettings() {
    support::CTraceLog& t = Trace();
    t.LineText(1, support::CTraceLog::kEntry, " ****  PLOVER SETTINGS ****");
    t.LineText(1, support::CTraceLog::kPlain, "Socket library initialized");
    t.Line(1, support::CTraceLog::kPlain, "Version       %d", m_socketLibrary.version);
    t.Line(1, support::CTraceLog::kPlain, "High Version  %d", m_socketLibrary.highVersion);
    t.Line(1, support::CTraceLog::kPlain, "Description   %s", m_socketLibrary.description.c_str());
    t.Line(1, support::CTraceLog::kPlain, "System Status %s", m_socketLibrary.systemStatus.c_str());
    t.Line(1, support::CTraceLog::kPlain, "Max Sockets   %d", m_socketLibrary.maxSockets);
    t.Line(1, support::CTraceLog::kPlain, "Host          %s", m_strHostName.c_str());
    t.LineText(1, support::CTraceLog::kExit, " ****  PLOVER SETTINGS ****");
}

std::int32_t CTelnetComm::Open(const char* userId, const char* password, std::int16_t*, const char*) {
    Entered("CTelnetComm::Open");
    Close();
    if (auto connected = Connect(userId, password); connected) {
        Trace().Line(2, support::CTraceLog::kPlain, "Connected to %s", m_strHostName.c_str());
        m_lStatus = kCommDone;
        m_bNewReply = true;
        SendOpeningNegotiation(*this);
    } else {
        Trace().LineText(1, support::CTraceLog::kPlain, connected.error().message);
        ErrorBox(connected.error().message);
    }
    if (m_lStatus != kCommDone) Close();   // the opening negotiation may have failed too
    Left("CTelnetComm::Open", m_lStatus);
    return m_lStatus;
}

plat::Result<void> CTelnetComm::Connect(const char* userId, const char* password) {
    if (const char* missing = !userId ? "pszUserID" : !password ? "pszPassword" : nullptr)
        return plat::Error::plain(FormatInserts(LoadPloverString(kNullPointer), missing, "CTelnetComm::Open") +
                                  LoadPloverString(kReportThis));
    if (m_strHostName == kNoHost) return plat::Error::plain(LoadPloverString(kNoHostName));
    PLAT_TRY(NewSocket());
    std::string host;
    std::uint16_t port = kTelnetPort;
    plat::Result<void> connected =
        SplitHostName(m_strHostName, host, port)
            ? m_pSocket->Socket().connect(host, port)
            : plat::Error::ofSockets(plat::wsa::HostNotFound, "bad port in \"" + m_strHostName + "\"");
    if (connected) return connected;
    // The teller is shown the Windows Sockets number and its name, which the
    // branch's IT staff look up.
    const int code = connected.error().code;
    char text[1024];
    std::snprintf(text, sizeof text, LoadPloverString(kCouldNotConnect), m_strHostName.c_str(), code,
                  std::string(plat::wsaErrorName(code)).c_str());
    return plat::Error::ofSockets(code, text);
}

plat::Result<void> CTelnetComm::NewSocket() {
    // Open runs from a wait-screen tick: no exception may leave it.
    m_pSocket.reset(new (std::nothrow) CTelnetSocket(Trace()));
    if (!m_pSocket)
        return plat::Error::ofErrno(ENOMEM, printf1("Not enough memory (detected in function %s)", "CTelnetComm::Open"));
    plat::StreamSocket& s = m_pSocket->Socket();
    if (auto created = s.create(); !created) return created.error().within("The local socket could not be created");
    Trace().Line(2, support::CTraceLog::kPlain, "Created%s", " local socket");
    (void)s.setKeepAlive(true);
    // A message and its line end and GA leave as one segment; the filter's
    // answers go at once: nothing is worth Nagle's wait for the host's
    // delayed ACK.
    (void)s.setNoDelay(true);
    return plat::success();
}

void CTelnetComm::Close() {
    Trace().Line(3, support::CTraceLog::kEntry, "Entered %s", "CTelnetComm::Close");
    m_pSocket.reset();
    m_receiveState.Reset();   // Open closes first, so a new connection starts clean too
    m_reply.Forget();
    m_bGoAheadSuppressed = false;   // the host agreed to it for its connection only
    m_lStatus = kCommDown;
    Login().End();   // the login's password dies with the connection
    Trace().Line(3, support::CTraceLog::kExit, "Left %s", "CTelnetComm::Close");
}

std::int32_t CTelnetComm::Status(std::int16_t*) {
    Entered("CTelnetComm::Status");
    Left("CTelnetComm::Status", m_lStatus);
    return m_lStatus;
}

void CTelnetComm::SendFailed(const std::string& why) {
    Trace().LineText(1, support::CTraceLog::kPlain, why.substr(0, 255));
    plat::messageBox({LoadPloverString(kSendError), "Plover", plat::MessageIcon::None, plat::MessageButtons::Ok, 0});
    m_lStatus = kCommDown;
    m_pSocket->Socket().close();
}

bool CTelnetComm::SendExc(std::string_view bytes) {
    Trace().LineText(3, support::CTraceLog::kEntry, "Entered CTelnetComm::SendExc");
    if (m_pSocket && m_lStatus == kCommDone) {
        // A message's first piece takes the whole segment to the system at
        // once; its later pieces are then already on their way.
        std::string_view out = bytes;
        if (!m_segment.empty()) {
            out = m_segment;
            m_nWrittenAhead = m_segment.size() - bytes.size();
            m_segment = {};
        } else if (m_nWrittenAhead >= bytes.size()) {
            m_nWrittenAhead -= bytes.size();
            out = {};
        }
        // Never waits: what the line cannot take yet is queued by the socket.
        if (!out.empty())
            if (auto sent = m_pSocket->Socket().write(out); !sent) SendFailed(sent.error().message);
    }
    Trace().Line(3, support::CTraceLog::kExit, "Exiting CTelnetComm::SendExc, (%ld)", static_cast<long>(m_lStatus));
    return m_lStatus == kCommDone;
}

bool CTelnetComm::Tracing(int level) const {
    return m_pTrace && m_pTrace->Mode() != 0 && level <= m_pTrace->Verbosity();
}

void CTelnetComm::Trace(int level, int kind, std::string_view text) { CCommTransport::Trace().LineText(level, kind, text); }

std::int32_t CTelnetComm::Send(const char* buffer, std::int16_t length, std::int16_t, std::int16_t, std::int16_t*) {
    Entered("CTelnetComm::Send");
    if (length < 0) {
        const std::string text = printf1(LoadPloverString(kInvalidLength), "CTelnetComm::Send");
        ErrorBox(text);
        Trace().LineText(1, support::CTraceLog::kPlain, text);
        m_lStatus = kCommDown;
    } else {
        DiscardUnreadInput();
        Trace().Line(4, support::CTraceLog::kPlain, "Sending %i bytes:", length);
        std::string_view message(buffer ? buffer : "", buffer ? static_cast<std::size_t>(length) : 0);
        const bool loginPassword = Login().IsPassword(message);
        if (Trace().Mode() != 0) {
            Trace().RawAppend(loginPassword ? support::CTraceLog::kMask : message);
            Trace().RawAppend("\r\n");
        }
        // What the host answers may echo it, in any number of receives.
        if (loginPassword) Login().PasswordSent();
        const bool endsWithCrLf = message.size() >= 2 && message.substr(message.size() - 2) == "\r\n";
        const bool goAhead = !m_bGoAheadSuppressed;
        // One segment, and one system call, for the message, its line end and
        // the GA: the pieces are still offered one by one, as the trace shows
        // them, and the first takes them all out.
        std::string segment(message);
        if (!endsWithCrLf) segment += "\r\n";
        if (goAhead) segment += kGoAheadBytes;
        m_segment = segment;
        bool sent = SendExc(message);
        if (!endsWithCrLf) {
            const bool lineEnd = SendExc("\r\n");   // offered even after a failure: it then writes nothing
            sent = sent && lineEnd;
        }
        if (sent && goAhead) SendOption(kGa, -1, *this);
        m_segment = {};
        m_nWrittenAhead = 0;
    }
    Left("CTelnetComm::Send", m_lStatus);
    return m_lStatus;
}

std::int32_t CTelnetComm::SendProgress() {
    Entered("CTelnetComm::SendProgress");
    std::int32_t progress = kCommDown;
    if (m_pSocket && m_pSocket->Socket().isOpen()) {
        if (auto state = m_pSocket->Socket().writeState(); !state) SendFailed(state.error().message);
        else progress = m_pSocket->Socket().queued() > 0 ? kCommWaiting : kCommDone;
    }
    Left("CTelnetComm::SendProgress", progress);
    return progress;
}

std::int32_t CTelnetComm::FinishSend() {
    if (!m_pSocket || !m_pSocket->Socket().isOpen()) return kCommDown;
    plat::StreamSocket& s = m_pSocket->Socket();
    if (s.queued() == 0 && s.writeState()) return m_lStatus;
    Entered("CTelnetComm::FinishSend");
    // A direct send has no Quit: a host that takes nothing for the time limit
    // is not reading, and the send fails.
    if (auto flushed = s.flush(m_ulSendTimeLimitMs); !flushed) SendFailed(flushed.error().message);
    Left("CTelnetComm::FinishSend", m_lStatus);
    return m_lStatus;
}

void CTelnetComm::AbandonSend() {
    if (!m_pSocket || m_pSocket->Socket().queued() == 0) return;
    Trace().LineText(1, support::CTraceLog::kPlain, "The host has part of a request only: closing the line.");
    Close();
}

void CTelnetComm::ReadFailed(const std::string& why) {
    Trace().LineText(1, support::CTraceLog::kPlain, why);
    m_lStatus = kCommDown;
    m_pSocket->Socket().close();
    Trace().LineText(1, support::CTraceLog::kPlain, LoadPloverString(kReadError));
    plat::messageBox({LoadPloverString(kReadError), "Plover", plat::MessageIcon::None, plat::MessageButtons::Ok, 0});
}

// What the host sent that no read took (the rest of a reply longer than its
// buffer, bytes after a reply's end marker that one receive could not hold)
// would be read as the next request's answer: it is read and dropped before
// the request goes out. The Telnet commands among it are still answered.
void CTelnetComm::DiscardUnreadInput() {
    if (!m_pSocket || m_lStatus != kCommDone) return;
    std::size_t dropped = 0;
    for (;;) {
        char block[kReceiveBlock + 1] = {};
        int n = m_pSocket->Receive(block, kReceiveBlock);
        // A line that failed is the send's to report, or the next read's.
        if (n <= 0) break;
        if (!StripProtocolData(block, n, *this, m_receiveState)) return;
        dropped += static_cast<std::size_t>(n);
    }
    m_pSocket->m_bDataReady = false;
    // A marker begun at the end of an earlier reply's full buffer belongs to
    // what was just dropped.
    m_reply.Forget();
    if (dropped > 0)
        Trace().Line(2, support::CTraceLog::kPlain, "Dropped %zu bytes the host sent that no read took", dropped);
}

std::int32_t CTelnetComm::Read(char* buffer, std::int16_t length, std::int16_t, std::int16_t, std::int16_t*,
                               std::string_view marker, bool) {
    Entered("CTelnetComm::Read");
    Trace().Line(4, support::CTraceLog::kPlain, "EOM marker = \"%s\"", std::string(marker).c_str());
    // A read after a completed one starts a new reply; one after a read still
    // waiting goes on with its text.
    if (m_bNewReply) {
        m_reply.Clear();
        m_bNewReply = false;
    }
    if (!m_pSocket || !m_pSocket->m_bDataReady) {
        m_lStatus = kCommWaiting;
    } else {
        m_lStatus = kCommDone;
        char block[kReceiveBlock + 1] = {};
        std::size_t room = length > 0 ? std::min<std::size_t>(static_cast<std::size_t>(length), kReceiveBlock) : 0;
        // No more than the caller's buffer has room left for: what a full
        // buffer cannot take would be lost between this read and the next.
        if (const std::int32_t left = std::int32_t{length} - m_reply.length; left > 0)
            room = std::min(room, static_cast<std::size_t>(left));
        int n = m_pSocket->Receive(block, room);
        Trace().Line(3, support::CTraceLog::kPlain, "Read %d bytes, %d for current read...", n, n + m_reply.length);
        if (n == CTelnetSocket::kFailed || n == CTelnetSocket::kClosed) {
            // A host that closes in order mid-reply leaves it as unfinished as
            // one that resets: the reply will not come.
            ReadFailed(m_pSocket->LastErrorText());
        } else if (n <= 0) {
            m_lStatus = kCommWaiting;
        } else {
            if (!StripProtocolData(block, n, *this, m_receiveState)) return kCommDown;
            m_lStatus = FrameReply(m_reply, std::string_view(block, static_cast<std::size_t>(n)), buffer, length, marker,
                                   *this);
            if (m_lStatus == kCommDone) {
                m_pSocket->m_bDataReady = false;
                m_bNewReply = true;
                Login().ReadCompleted(m_reply.endedOnMarker);
            }
        }
    }
    Left("CTelnetComm::Read", m_lStatus);
    return m_lStatus;
}

}  // namespace plover
