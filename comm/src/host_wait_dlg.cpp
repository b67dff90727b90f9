/*
 * Runs one transport operation at a time inside a modal box, driven by timer ticks. Run stores the
 * operation and stays in runModal; onInitDialog clears the old reply and starts the timer; Tick
 * calls RunOperation, then leaves the box up on 1000 or closes it through EndWith, whose code
 * becomes Run's result. Button and keys both quit through Quit, which ends with -2. m_bBusy stops
 * a tick that arrives during an operation from starting it again, and m_nTicks passing
 * m_nThreshold is what makes quitting possible.
 */
#include "host_wait_dlg.h"

#include "plover_strings.h"

#include "platform/ui/desktop.h"
#include "platform/loop/keys.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace plover {

namespace {

plat::DialogTemplate waitTemplate() {
    using plat::WindowClass;
    plat::DialogTemplate t;
    t.cx = 218;
    t.cy = 74;
    t.controls = {
        {WindowClass::Static, CHostWaitDlg::kMessageId, "Host Message", 0, 39, 16, 161, 40},
        {WindowClass::Icon, -1, "130", 0, 11, 26, 20, 20},
        {WindowClass::Button, CHostWaitDlg::kQuitId, "&Quit", 0, 83, 59, 50, 14, false},
    };
    return t;
}

const char* operationText(std::int32_t op) {
    switch (op) {
    case CommOperation::kOpen: return LoadPloverString(kOpeningConnection);
    case CommOperation::kClose: return LoadPloverString(kClosingConnection);
    case CommOperation::kRead: return LoadPloverString(kReadingFromHost);
    case CommOperation::kSend: return LoadPloverString(kSendingToHost);
    case CommOperation::kStatus: return LoadPloverString(kQueryingStatus);
    default: return "Invalid Host Operation";
    }
}

// KeyDown carries a key code rather than a character, so Q counts with or without Shift.
bool isQuitKey(const plat::Message& m) {
    return m.id == plat::msg::KeyDown && (m.wParam == 'Q' || m.wParam == plat::vk::F2);
}

}  // namespace

std::int32_t CHostWaitDlg::SilentAfterTicks(std::int32_t patienceTicks, std::uint32_t tickMs) {
    // The extra second stands for the starting tick, and the division rounds up. Patience 5 at
    // 1000 ms gives 6000 / 1000 - 1 = 5, so tick 6 announces the silence; at 250 ms it gives 23,
    // so tick 24 does, also after 6 seconds. At 10000 ms the result would be 0 and is raised to 1.
    // A tick of 0 counts as 1 ms, which avoids dividing by zero.
    const std::int64_t patienceMs = (static_cast<std::int64_t>(patienceTicks) + 1) * 1000;
    const std::int64_t tick = std::max<std::uint32_t>(tickMs, 1);
    return static_cast<std::int32_t>(std::max<std::int64_t>(1, (patienceMs + tick - 1) / tick - 1));
}

CHostWaitDlg::CHostWaitDlg(CCommTransport& transport) : Dialog(waitTemplate()), m_transport(transport) {}

std::int32_t CHostWaitDlg::Run(const CommOperation& operation) {
    if (running()) return kBusy;
    m_op = operation;
    m_bQuit = false;
    // Busy holds until onInitDialog lifts it, so no tick can start the operation before the box is
    // set up.
    m_bBusy = true;
    m_nTicks = 0;
    m_nThreshold = SilentAfterTicks(m_transport.PatienceTicks(), m_transport.WaitTickMs());
    m_bSending = false;
    const std::int32_t result = runModal();
    m_op = CommOperation{};   // nothing of the caller's is kept past the call
    return result;
}

void CHostWaitDlg::onInitDialog() {
    m_bBusy = false;
    m_escape.forget();
    // The box is reused, and an earlier wait may have left Quit showing.
    control(kQuitId)->show(false);
    control(kMessageId)->setText(operationText(m_op.nOperation));
    m_nTicks = 0;
    m_transport.Reply().Clear();
    plat::messageLoop().setTimer(handle(), kTimerId, m_transport.WaitTickMs());
}

void CHostWaitDlg::EndWith(std::int32_t code) {
    // The timer stops before the box ends, so this operation gets no further ticks.
    plat::messageLoop().killTimer(handle(), kTimerId);
    endDialog(code);
    // The Escape the teller pressed during the wait belongs to the client.
    m_escape.handOver();
}

void CHostWaitDlg::Quit() {
    m_bQuit = true;
    // Only a message still going out needs abandoning, and that comes before Reset. The flag is
    // cleared first, so a second pass through here cannot abandon twice.
    if (m_bSending) {
        m_bSending = false;
        m_transport.AbandonSend();
    }
    m_transport.Trace().LineText(4, support::CTraceLog::kPlain, "Host Status Q Screen about to call reset.");
    m_transport.Reset();
    m_transport.Trace().LineText(2, support::CTraceLog::kPlain, "User canceled from Host Status Q Screen.");
    EndWith(kCommDown);
}

void CHostWaitDlg::ShowNotResponding() {
    char text[512];
    // The count is of seconds, whatever the tick.
    const long long seconds = static_cast<long long>(m_nTicks) * m_transport.WaitTickMs() / 1000;
    std::snprintf(text, sizeof text, LoadPloverString(kHostNotResponding), static_cast<int>(seconds));
    control(kQuitId)->show(true);
    control(kMessageId)->setText(text);
}

void CHostWaitDlg::onCommand(int id) {
    // The same threshold guards the button and the keys, so a quit is ignored until the wait has
    // passed it.
    if (id == kQuitId && m_nTicks > m_nThreshold) {
        m_transport.Trace().LineText(4, support::CTraceLog::kPlain, "User canceled via the Host Status Q Screen button.");
        Quit();
    }
}

bool CHostWaitDlg::preTranslate(const plat::Message& m) {
    if (m_nTicks > m_nThreshold && isQuitKey(m)) {
        m_transport.Trace().LineText(4, support::CTraceLog::kPlain,
                                     "User canceled from Host Status PreTranslate Message.");
        Quit();
        return true;
    }
    if (plat::EscapeHandOver::isEscape(m) && m_transport.Reentry()) m_escape.note();
    return false;
}

void CHostWaitDlg::onTimer(std::uint32_t id) {
    if (id == kTimerId && running()) Tick();
}

// Called once per tick, so a read or status that answers 1000 is issued again with the same
// arguments. Sets ended only when it has closed the box itself, and Tick must then leave the state
// alone.
std::int32_t CHostWaitDlg::RunOperation(bool& ended) {
    switch (m_op.nOperation) {
    case CommOperation::kOpen:
        return m_transport.Open(m_op.pszUserID, m_op.pszPassword, m_op.pNotify, nullptr);
    case CommOperation::kClose:
        m_transport.Close();
        // Close returns nothing, so the line being down is reported as -2, the normal result of a
        // close.
        return kCommDown;
    case CommOperation::kRead:
        return m_transport.Read(m_op.pBuffer, m_op.nLength, m_op.nArg3, m_op.nArg4, m_op.pNotify, m_op.strMarker,
                                m_op.bReadFlag);
    case CommOperation::kSend: {
        // The message was already accepted on an earlier tick; calling Send again would transmit
        // it twice.
        if (m_bSending) return m_transport.SendProgress();
        // A send ends the box at once, whatever it answers (the box then stays
        // busy until it is shown again), unless its message is still going
        // out: that is waited for like a reply.
        std::int16_t local = m_op.pNotify ? *m_op.pNotify : 0;
        // The transport gets a valid notify pointer even when the caller passed null; the value is
        // copied back only if there is somewhere to put it.
        std::int32_t result = m_transport.Send(m_op.pBuffer, m_op.nLength, m_op.nArg3, m_op.nArg4, &local);
        if (m_op.pNotify) *m_op.pNotify = local;
        if (result == kCommDone) {
            result = m_transport.SendProgress();
            if (result == kCommWaiting) {
                m_bSending = true;
                return result;
            }
        }
        EndWith(result);
        ended = true;
        return result;
    }
    case CommOperation::kStatus:
        return m_transport.Status(m_op.pNotify);
    default:
        return 0;
    }
}

void CHostWaitDlg::Tick() {
    if (m_bQuit) return Quit();

    if (m_bBusy) {   // an operation is running inside an earlier tick
        // Nested ticks still count, so the threshold can be passed, and quitting allowed, while a
        // single long operation is running.
        ++m_nTicks;
        return;
    }

    m_bBusy = true;
    bool ended = false;
    const std::int32_t result = RunOperation(ended);
    ++m_nTicks;
    if (ended) return;

    // Keys typed while the operation ran: only Q and F2 count, once the
    // not-responding text is up.
    while (m_nTicks > m_nThreshold) {
        auto key = plat::messageLoop().peek(plat::msg::KeyDown, plat::msg::KeyDown, true);
        if (!key) break;
        if (isQuitKey(*key)) {
            m_bQuit = true;
            break;
        }
    }

    if (result == kCommWaiting) {
        if (m_bQuit) {
            Quit();
        } else if (m_nTicks > m_nThreshold) {
            // Equality limits this trace to one line per wait, at tick 6 for a threshold of 5,
            // while the text below is refreshed on each later waiting tick.
            if (m_nTicks == m_nThreshold + 1)
                m_transport.Trace().LineText(2, support::CTraceLog::kPlain, "Host Status Q Screen started.");
            ShowNotResponding();
        }
    } else if (m_bQuit) {
        // A quit wins over a result that has just arrived: the caller gets -2 even if the
        // operation succeeded.
        m_bSending = false;   // the message is out: nothing to abandon
        Quit();
    } else {
        m_bSending = false;
        EndWith(result);
    }
    m_bBusy = false;
}

}  // namespace plover
