// CHostWaitDlg, the wait screen ("Host Status Q Screen" in the trace): runs
// one transport operation under a small modal box that tells the teller what
// the workstation is doing.
//
// A timer drives it, once a second unless "Wait Tick" in PLOVER.INI says
// otherwise (the transport knows): the first tick starts the operation; while
// the transport answers 1000 (a reply still on its way) each further tick
// polls again. A send ends after its first tick, unless the host did not take
// the whole message: then each tick asks whether it is out yet, as a read
// asks for the rest of a reply. After five ticks of waiting the box says the
// host is not responding and offers Quit (also Q or F2), which ends the
// operation with -2 (and closes the line when the host has part of a
// message). There is no automatic time-out. The transport says how many
// ticks that patience lasts (simulation's silent host is announced sooner).
//
// Use: Run(operation) shows the box and answers the operation's result, or
// 1000 at once when the box is already up for another operation. One box per
// module, reused.
#pragma once

#include "comm_operation.h"
#include "comm_transport.h"

#include "platform/ui/dialog.h"
#include "platform/ui/escape_hand_over.h"

#include <cstdint>
#include <string>

namespace plover {

class CHostWaitDlg : public plat::Dialog {
public:
    static constexpr std::uint32_t kTimerId = 1024;
    static constexpr std::uint32_t kTickMs = kDefaultWaitTickMs;   // with no "Wait Tick"
    static constexpr int kMessageId = 1000;
    static constexpr int kQuitId = 1001;

    explicit CHostWaitDlg(CCommTransport& transport);

    // The one box may already be up: a call that reached us from a message
    // its loop dispatched. Showing it again would end the operation
    // underneath with this one's result, so this call is told the transport
    // is busy instead (a caller tries again on 1000).
    static constexpr std::int32_t kBusy = kCommWaiting;

    // Runs the operation under the box and answers its result: what the
    // transport answered, -2 when the teller quit, kBusy when the box is up.
    // What the operation points at must live until it returns.
    std::int32_t Run(const CommOperation& operation);

    std::int32_t TickCount() const { return m_nTicks; }

    // The ticks after which a host that has not answered is declared silent:
    // the transport's patience is in seconds (one-second ticks after the one
    // that starts the operation), so a shorter tick polls more often but
    // declares no sooner; never before one tick after the start.
    static std::int32_t SilentAfterTicks(std::int32_t patienceTicks, std::uint32_t tickMs);
    bool QuitRequested() const { return m_bQuit; }

protected:
    void onInitDialog() override;
    void onOK() override {}       // Enter never closes the box
    void onCancel() override {}   // nor does Escape
    void onCommand(int id) override;
    bool preTranslate(const plat::Message& m) override;
    void onTimer(std::uint32_t id) override;

private:
    void Tick();
    void Quit();
    void EndWith(std::int32_t code);
    void ShowNotResponding();
    std::int32_t RunOperation(bool& ended);

    CCommTransport& m_transport;
    CommOperation m_op;
    bool m_bQuit = false;
    std::int32_t m_nThreshold = 5;
    std::int32_t m_nTicks = 0;
    bool m_bBusy = true;
    plat::EscapeHandOver m_escape;   // the teller's Escape during a re-entry's wait
    bool m_bSending = false;   // a message the host has not all taken yet
};

}  // namespace plover
