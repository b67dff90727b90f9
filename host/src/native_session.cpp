// The host session: opening the line and logging in to the host's operating
// system over Telnet, closing it, the teller taking the host off-line and
// back, and polling the status.
#include "native_host.h"

#include "comm_driver.h"
#include "hostui/host_login_dlg.h"
#include "login_dialogue.h"
#include "login_settings.h"
#include "marten_strings.h"
#include "settings.h"

#include "platform/base/clock.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

#include <string>
#include <string_view>

namespace marten {

namespace {

// The comm transport's answers to Open: connected, and the two that mean
// the line is down.
constexpr std::int32_t kCommConnected = 0;
constexpr std::int32_t kCommDown = -2;
constexpr std::int32_t kCommNoSettings = -6;

// The login dialogue's line: the comm transport, and the engine's trace.
class CommLoginLine : public LoginLine {
public:
    CommLoginLine(CommDriver& comm, support::CTraceLog& trace) : comm_(comm), trace_(trace) {}
    std::int32_t Read(char* buffer, std::int16_t length, const std::string& markers) override {
        std::int16_t scratch = 0;
        return comm_.Read(buffer, length, &scratch, markers, true);
    }
    std::int32_t Send(std::string_view text) override {
        std::int16_t scratch = 0;
        return comm_.Send(text.data(), static_cast<std::int16_t>(text.size()), &scratch);
    }
    void Note(int level, std::string_view text) override { trace_.LineText(level, support::CTraceLog::kPlain, text); }

private:
    CommDriver& comm_;
    support::CTraceLog& trace_;
};

}  // namespace

std::int32_t CNativeHost::Open() {
    if (!bHostDatabaseReady) {
        lStatus = kHostOffLine;
        return COfflineHost::Open();
    }
    HostLoginData login = ReadLoginData();   // wipes its password when it goes
    if (!login.passwordNote.empty()) m_trace.LineText(1, support::CTraceLog::kPlain, login.passwordNote);
    if (bSimulation) {
        std::int16_t scratch = 0;
        lStatus = pComm ? pComm->Open(login.userId, login.password, &scratch) : kHostOffLine;
        m_trace.LineText(4, support::CTraceLog::kPlain, "Executing non-Telnet code");
    } else {
        lStatus = OpenTelnet(login);
    }
    AskWhetherHostFilesAreUpdated();
    return COfflineHost::Open();
}

std::int32_t CNativeHost::OpenTelnet(HostLoginData& login) {
    m_trace.LineText(3, support::CTraceLog::kPlain, "Telnet comms");
    if (bLoginSetupFailed) return kHostLoginRefused;
    if (!login.complete()) {
        CHostLoginDlg dialog;
        if (dialog.Exchange(login.userId, login.password, login.errorMessages) == plat::kIdCancel)
            return kHostLoginRefused;
        // What the teller typed is used for this login even when it cannot
        // be kept; the password is never written unsealed.
        if (auto written = WriteLoginData(login); !written)
            m_trace.LineText(1, support::CTraceLog::kPlain,
                             "The login data were not saved: " + written.error().message);
    }
    if (!pComm) return kHostOffLine;
    std::int16_t scratch = 0;
    const std::int32_t opened = pComm->Open(login.userId, login.password, &scratch);
    if (opened == kCommDown || opened == kCommNoSettings) {
        m_trace.LineText(1, support::CTraceLog::kPlain, "Comms down");
        return opened;
    }
    if (opened != kCommConnected) {
        // A code the engine does not know: the set-up is wrong, and trying
        // again would only repeat it.
        m_trace.LineText(1, support::CTraceLog::kPlain, "Undefined ret code");
        bLoginSetupFailed = true;
        return opened;
    }
    return LogIn(login);
}

std::int32_t CNativeHost::LogIn(const HostLoginData& login) {
    CommLoginLine line(*pComm, m_trace);
    const LoginOutcome outcome = LoginDialogue(line, login.errorMessages).Run(login.userId, login.password);
    if (outcome.kind == LoginOutcome::kLineFailed) return outcome.status;
    if (outcome.kind == LoginOutcome::kLoggedIn) return kHostOk;
    plat::messageBox({LoadMartenString(kHostLoginFailed), "Marten", plat::MessageIcon::Stop});
    Close();
    return kHostLoginRefused;
}

void CNativeHost::AskWhetherHostFilesAreUpdated() {
    // After three the host's files may have been rebuilt for the next day:
    // the teller says whether postings count for today.
    if (!bDayTimeProcessorSetting || plat::clock().now().hour <= 14) return;
    const plat::MessageResult answer = plat::messageBox({"Have customer host files been updated today?", "Marten",
                                                         plat::MessageIcon::Question, plat::MessageButtons::YesNo});
    bHostFilesUpdated = answer == plat::MessageResult::Yes;
}

void CNativeHost::Close() {
    if (pComm) pComm->Close();
    COfflineHost::Close();
}

void CNativeHost::GoOffLine() {
    Close();
    SetOnLineItem(kActivateOnLine);
    lStatus = kHostOffLine;
    bManualOffLine = true;
}

std::int32_t CNativeHost::Revive() {
    if (!bHostDatabaseReady) return kHostOffLine;
    bManualOffLine = false;
    bHostFilesUpdated = false;
    lStatus = Open();
    if (lStatus == kHostOk) ShowOnLineState(true, kGoOffLine);
    return lStatus;
}

std::int32_t CNativeHost::GetStatus(std::int16_t which) {
    if (bManualOffLine) return kHostOffLine;
    if (pComm) {
        std::int16_t scratch = 0;
        lStatus = pComm->Status(&scratch);
    }
    return COfflineHost::GetStatus(which);
}

}  // namespace marten
