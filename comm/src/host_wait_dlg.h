// CHostWaitDlg, the wait screen ("Host Status Q Screen" in the trace): runs
// one transport operation under a small modal box that tells the teller what
// the workstation is doing.
//
// A one-second timer drives it: the first tick starts the operation; while
// the transport answers 1000 (a reply still on its way) each further tick
// polls again. A send ends after its first tick, unless the host did not take
// the whole message: then each tick asks whether it is out yet, as a read
// asks for the rest of a reply. After five ticks of waiting the box says the
// host is not responding and offers Quit (also Q or F2), which ends the
// operation with -2 (and closes the line when the host has part of a
// message). There is no automatic time-out. In simulation mode the transport
// is not touched.
//
// Use: Prepare(operation), fill the fields the operation needs, runModal();
// its end code is the operation's result. One box per module, reused.
#pragma once

#include "comm_transport.h"

#include "platform/dialog.h"

#include <cstdint>
#include <string>

namespace plover {

class CHostWaitDlg : public plat::Dialog {
public:
    enum Operation : std::int32_t { kOpen = 0, kClose = 1, kRead = 2, kSend = 3, kStatus = 4, kNone = 5 };
    static constexpr std::uint32_t kTimerId = 1024;
    static constexpr std::uint32_t kTickMs = 1000;
    static constexpr int kMessageId = 1000;
    static constexpr int kQuitId = 1001;

    explicit CHostWaitDlg(CCommTransport& transport);

    void Prepare(std::int32_t operation);

    // What the operation works with (filled after Prepare).
    char* m_pBuffer = nullptr;
    std::int16_t m_nLength = 0;
    std::int16_t m_nArg3 = 0;
    std::int16_t m_nArg4 = 0;
    std::int16_t* m_pNotify = nullptr;
    std::string m_strMarker;
    bool m_bReadFlag = true;
    std::string m_strUserID;
    std::string m_strPassword;
    bool m_bSimulation = false;
    std::int16_t m_nTrigger = 0;

    std::int32_t TickCount() const { return m_nTicks; }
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
    std::int32_t m_nOperation = kNone;
    bool m_bQuit = false;
    std::int32_t m_nThreshold = 5;
    std::int32_t m_nTicks = 0;
    bool m_bBusy = true;
    bool m_bEscapeSeen = false;
    bool m_bSending = false;   // a message the host has not all taken yet
};

}  // namespace plover
