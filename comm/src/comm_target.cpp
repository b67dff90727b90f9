/*
 * Turns an automation client's calls into transport operations and writes the trace around them.
 * Send, Read and Status take one of two paths, chosen by Direct: straight into the transport, or
 * as a CommOperation run by the wait screen; Open and Close use the wait screen alone. Transport,
 * wait screen and trace log are borrowed from the module and shared between targets, while the
 * legends, the description and the simulated events belong to one object and wait there for a
 * later Open, Send or Read. Open comes first in a login, because it hands over the password by
 * which Send and Read decide what to mask.
 */
#include "comm_target.h"

#include "interfaces/comm_members.h"
#include "interfaces/contract_table.h"
#include "support/wipe.h"

#include <cstring>

namespace plover {

namespace {

constexpr std::int16_t kNoNotify = 1;   // HOST_NONOTIFY: run directly, no wait screen

using support::CTraceLog;

}  // namespace

// The lock is moved into the object and held as long as the object lives. The transport and the
// wait screen are borrowed, so they must outlive each target.
CCommTarget::CCommTarget(CCommTransport& transport, CHostWaitDlg& waitScreen, plat::ServerLock lock)
    : m_transport(transport), m_waitScreen(waitScreen), m_lock(std::move(lock)) {}

// True when the client asked for no notification and the transport agrees to be called without the
// wait screen. The null test comes first, so a client may pass no notify value. For example, null
// or a value of 0 means the wait screen, and so does 1 when TakesDirectCalls answers false.
bool CCommTarget::Direct(const std::int16_t* notify) const {
    return notify && *notify == kNoNotify && m_transport.TakesDirectCalls();
}

void CCommTarget::StartSection() {
    Trace().StartSection();
    Trace().BlankLines(2);
}

std::int32_t CCommTarget::Open(const char* userId, const char* password, std::int16_t* notify, const char*) {
    // Start-up leaves this flag false for the line to the host and true for simulation, so
    // simulation never gets here. The flag is set whatever InitCommSettings achieved; SettingsOK
    // below is what tells whether an open may be tried.
    if (!m_transport.SettingsInitialised()) {
        m_transport.InitCommSettings();
        m_transport.SetSettingsInitialised(true);
    }
    StartSection();
    Trace().LineText(1, CTraceLog::kEntry, ">>>>>>>>>> Entered CCommTarget::Open <<<<<<<<<");
    Trace().LineText(1, CTraceLog::kPlain, "Send legend:");
    Trace().LineText(1, CTraceLog::kPlain, m_strSendLegend);
    Trace().LineText(1, CTraceLog::kPlain, "Receive legend:");
    Trace().LineText(1, CTraceLog::kPlain, m_strReceiveLegend);
    // Stays the result when the settings are not usable: the wait screen is then not run at all,
    // and this value goes to the exit line and to OpenAnswer.
    std::int32_t result = kCommNotInitialised;
    if (m_transport.SettingsOK())
        result = m_waitScreen.Run({.nOperation = CommOperation::kOpen,
                                   .pNotify = notify,
                                   .pszUserID = userId ? userId : "",
                                   .pszPassword = password ? password : ""});
    // The host session logs in by sending this password: the trace masks
    // the send that carries it and the host's answer to it.
    m_transport.Login().Begin(password ? password : "");
    Trace().Line(1, CTraceLog::kExit, "<<<<<<<<<< Exiting CCommTarget::Open >>>>>>>>> (%ld)", static_cast<long>(result));
    // The exit line above shows the raw result; the client gets what OpenAnswer makes of it.
    return m_transport.OpenAnswer(result);
}

std::int32_t CCommTarget::Send(const plat::AutoString& message, std::int16_t length, std::int16_t arg3,
                               std::int16_t arg4, std::int16_t* notify) {
    // The length the client gives may be longer than the message it handed:
    // only the message's own bytes go (and a shorter length cuts it).
    std::string text = message.toAnsi();
    // With a 6-byte message and a length of 10, length becomes 6; with a length of 4 it stays 4
    // and the last two bytes are not sent. The cast cannot overflow, since the size is below a
    // length that already fits 16 bits. A zero or negative length passes through unchanged.
    if (length > 0 && static_cast<std::size_t>(length) > text.size()) length = static_cast<std::int16_t>(text.size());
    // Compared after the length is corrected, so the test sees just the bytes that are to go out.
    // The answer is kept for the message's trace line after the send.
    const bool loginPassword =
        m_transport.Login().IsPassword(std::string_view(text.data(), length > 0 ? static_cast<std::size_t>(length) : 0));
    // The banner waits for the first Send with logging switched on, and WriteBanner sets the flag
    // that stops a second one. It comes before StartSection so that it stands ahead of this send's
    // own section.
    if (Trace().Mode() != 0 && !m_transport.BannerWritten()) {
        Trace().BlankLines(2);
        m_transport.WriteBanner();
    }
    StartSection();
    Trace().LineText(1, CTraceLog::kEntry, ">>>>>>>>>> Entered CCommTarget::Send <<<<<<<<<");
    Trace().LineText(1, CTraceLog::kPlain, m_strDescription);
    // The wait screen gets the caller's own pointer and may change the value behind it; it is put
    // back before returning, so the client finds its notify value as it was and can reuse it for
    // the next call.
    const std::int16_t entryNotify = notify ? *notify : 0;
    std::int32_t result;
    if (Direct(notify)) {
        Trace().LineText(1, CTraceLog::kEntry, "*psReturn = HOST_NONOTIFY");
        // The transport works on a copy, so the caller's value does not change even while a direct
        // send is running.
        std::int16_t copy = *notify;
        result = m_transport.Send(text.data(), length, arg3, arg4, &copy);
        // No Quit here: the transport waits a bounded time for a message the
        // host has not taken yet.
        if (result == kCommDone) result = m_transport.FinishSend();
    } else {
        Trace().LineText(1, CTraceLog::kEntry, "Performing dialog notification");
        result = m_waitScreen.Run({.nOperation = CommOperation::kSend,
                                   .pBuffer = text.data(),
                                   .nLength = length,
                                   .nArg3 = arg3,
                                   .nArg4 = arg4,
                                   .pNotify = notify});
    }
    // The trace shows the message up to its first NUL, or up to length if there is none. The
    // correction above keeps length within the text, and a negative one counts as 0. This must run
    // before the text is wiped.
    const std::size_t shown = length > 0 ? strnlen(text.data(), static_cast<std::size_t>(length)) : 0;
    Trace().LineText(1, CTraceLog::kPlain, loginPassword ? CTraceLog::kMask : std::string_view(text.data(), shown));
    Trace().Line(1, CTraceLog::kExit, "<<<<<<<<<< Exiting CCommTarget::Send >>>>>>>>> (%ld)", static_cast<long>(result));
    if (notify) *notify = entryNotify;
    support::WipeString(text);   // the login's message is the password
    return result;
}

// Traced at level 2, where the other members use level 1. A direct call is answered by the
// transport's GetStatus without an operation being started.
std::int32_t CCommTarget::Status(std::int16_t* notify) {
    StartSection();
    Trace().LineText(2, CTraceLog::kEntry, ">>>>>>>>>> Entered CCommTarget::Status <<<<<<<<<");
    if (Direct(notify)) return m_transport.GetStatus();
    const std::int32_t result = m_waitScreen.Run({.nOperation = CommOperation::kStatus, .pNotify = notify});
    Trace().Line(2, CTraceLog::kExit, "<<<<<<<<<< Exiting CCommTarget::Status >>>>>>>>> (%ld)", static_cast<long>(result));
    return result;
}

// Returns nothing, so the client cannot tell a refused close from a finished one except by asking
// for the status. A line that is already down leaves no trace lines at all.
void CCommTarget::Close() {
    if (m_transport.GetStatus() == kCommDown) return;   // nothing to close
    if (m_waitScreen.running()) {
        // An operation is under way: nothing goes into its trace section but
        // this. The caller will take the host as off-line while the line
        // stays open: the trace says why.
        Trace().LineText(1, CTraceLog::kPlain,
                         "CCommTarget::Close refused: the Host Status Q Screen is busy; the line stays open.");
        return;
    }
    StartSection();
    Trace().LineText(1, CTraceLog::kEntry, ">>>>>>>>>> Entered CCommTarget::Close <<<<<<<<<");
    m_waitScreen.Run({.nOperation = CommOperation::kClose});
    Trace().LineText(1, CTraceLog::kExit, "<<<<<<<<<< Exiting CCommTarget::Close >>>>>>>>>");
}

plat::AutoString CCommTarget::GetVersion() { return plat::AutoString::fromAnsi(m_transport.GetVersion()); }
plat::AutoString CCommTarget::GetType() { return plat::AutoString::fromAnsi(m_transport.GetType()); }

std::int32_t CCommTarget::Read(std::int32_t* bufferAddress, std::int16_t length, std::int16_t arg3, std::int16_t arg4,
                               std::int16_t* notify, plat::AutoString* marker, plat::Bool flag) {
    // The "long*" is the caller's reply buffer of length + 1 bytes.
    char* buffer = reinterpret_cast<char*>(bufferAddress);
    // Bounds the simulated event and the trace text; a negative length becomes 0 here, while the
    // read itself still gets the length as the client gave it.
    const std::size_t room = length > 0 ? static_cast<std::size_t>(length) : 0;
    // Held in a local string because the operation only carries a view of it, so it must live
    // until the read has returned. No marker argument gives an empty string, and the reply then
    // ends on a full buffer or a stalled host.
    const std::string markers = marker ? marker->toAnsi() : std::string();
    StartSection();
    Trace().LineText(1, CTraceLog::kEntry, ">>>>>>>>>> Entered CCommTarget::Read <<<<<<<<<");
    // Taken before the read: the read that settles the login ends the
    // masking, and its own text is still the login's.
    const bool loginText = m_transport.Login().HidesHostText();
    // Runs before the read on both paths, with the events this object has collected through
    // AddSimEvent.
    m_transport.PlaySimEvent(buffer, room, m_simEvents);
    std::int32_t result;
    if (Direct(notify)) {
        result = m_transport.Read(buffer, length, arg3, arg4, notify, markers, flag.value != 0);
    } else {
        result = m_waitScreen.Run({.nOperation = CommOperation::kRead,
                                   .pBuffer = buffer,
                                   .nLength = length,
                                   .nArg3 = arg3,
                                   .nArg4 = arg4,
                                   .pNotify = notify,
                                   .strMarker = markers,
                                   .bReadFlag = flag.value != 0});
    }
    Trace().LineText(1, CTraceLog::kPlain,
                     loginText ? std::string_view(CTraceLog::kMask) : std::string_view(buffer, strnlen(buffer, room)));
    Trace().Line(1, CTraceLog::kExit, "<<<<<<<<<< Exiting CCommTarget::Read >>>>>>>>> (%ld)", static_cast<long>(result));
    // Reentry lasts for one read: whatever SetReentry switched on is off again when Read returns,
    // so a client has to set it before each read that needs it.
    m_transport.SetReentry(false);
    return result;
}

// Taken as given: a mode other than 1 and 2 writes no trace lines, only blank
// lines and raw dumps (the trace log keeps to that).
void CCommTarget::EnableLogging(std::int16_t mode) { Trace().SetMode(mode); }

// A second text for the same trigger replaces the first. Nothing is played here; the next Read
// hands the whole collection to the transport.
void CCommTarget::AddSimEvent(std::int16_t trigger, const char* text) { m_simEvents[trigger] = text; }

// The condition picks which of the two strings is assigned; Open writes both to the trace.
void CCommTarget::SetLegend(plat::Bool sendSide, const char* text) {
    (sendSide.value ? m_strSendLegend : m_strReceiveLegend) = text;
}

// Goes straight to the transport whatever the notify value says; neither Direct nor the wait
// screen has a part in it.
plat::Bool CCommTarget::PressKeys(const char* keys, std::int16_t count, std::int16_t* notify) {
    StartSection();
    Trace().LineText(1, CTraceLog::kEntry, ">>>>>>>>>> Entered CCommTarget::PressKeys <<<<<<<<<");
    Trace().Line(1, CTraceLog::kPlain, " Press Keys:  '%s'", keys);
    bool answer = m_transport.PressKeys(keys, count, notify);
    Trace().LineText(1, CTraceLog::kExit, "<<<<<<<<<< Exiting CCommTarget::PressKeys >>>>>>>>>");
    return plat::Bool::of(answer);
}

// Stored with its heading, so Send can trace it as it stands. It stays for later sends until it is
// replaced.
void CCommTarget::SetDescription(const char* text) {
    m_strDescription = std::string("Transaction Description:  ") + text;
}

// Opens no trace section of its own, so its two lines follow whatever was traced last.
void CCommTarget::Reset() {
    Trace().LineText(1, CTraceLog::kEntry, ">>>>>>>>>> Entered CCommTarget::Reset <<<<<<<<<");
    m_transport.Reset();
    Trace().LineText(1, CTraceLog::kExit, "<<<<<<<<<< Exiting CCommTarget::Reset >>>>>>>>>");
}

std::int32_t CCommTarget::GetReplyLength() { return m_transport.GetReplyLength(); }

void CCommTarget::SetReentry(plat::Bool on) { m_transport.SetReentry(on.value != 0); }

namespace {

// Fixes the class and the contract's member list, so that a table row names just an id and the
// method that answers it.
template <plat::DispId Id, auto Fn>
using Entry = contract::Entry<CCommTarget, comm::kMembers, Id, Fn>;

}  // namespace

const plat::DispatchTable<CCommTarget>& CCommTarget::dispatchTable() {
    using T = CCommTarget;
    // Built on the first call and shared by all targets from then on; the language makes that
    // first construction happen once even with several threads. A new member needs its row here to
    // be part of the table.
    static const plat::DispatchTable<CCommTarget> table = contract::TableOf<T, comm::kMembers>(
        "CCommTarget",
        Entry<comm::kOpen, &T::Open>{},
        Entry<comm::kSend, &T::Send>{},
        Entry<comm::kStatus, &T::Status>{},
        Entry<comm::kClose, &T::Close>{},
        Entry<comm::kGetVersion, &T::GetVersion>{},
        Entry<comm::kGetType, &T::GetType>{},
        Entry<comm::kRead, &T::Read>{},
        Entry<comm::kEnableLogging, &T::EnableLogging>{},
        Entry<comm::kAddSimEvent, &T::AddSimEvent>{},
        Entry<comm::kSetLegend, &T::SetLegend>{},
        Entry<comm::kPressKeys, &T::PressKeys>{},
        Entry<comm::kSetDescription, &T::SetDescription>{},
        Entry<comm::kReset, &T::Reset>{},
        Entry<comm::kGetReplyLength, &T::GetReplyLength>{},
        Entry<comm::kSetReentry, &T::SetReentry>{});
    return table;
}

}  // namespace plover
