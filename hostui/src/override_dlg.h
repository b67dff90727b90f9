// COverrideDlg: "Override Required", where a supervisor at the teller's
// workstation approves the override of a host rejection by typing a teller ID
// and password.
//
// The host rejection dialog opens it and reuses the one object for every pass
// of its loop, so a second pass shows what was typed in the first. OK checks
// the fields, then asks the teller application's verification callback
// (through the engine) for the approver's authority level. The password goes
// to the callback and nowhere else; it is masked on the screen and in the
// transcript and wiped when the dialog goes.
//
// 'R' or 'r' in the Teller ID box sends the request to a supervisor at
// another station instead (RemoteOverride, remote_override/): a grant ends
// the dialog as an approval of level 4 by the supervisor's teller number.
#pragma once

#include "hostui/host_dialog_engine.h"

#include "platform/ui/dialog.h"

#include <cstdint>
#include <string>

namespace marten {

class COverrideDlg : public plat::Dialog {
public:
    static constexpr int kTellerIdEdit = 1004;
    static constexpr int kPasswordEdit = 1009;
    static constexpr int kMessageText = 1014;
    static constexpr int kPasswordLimit = 16;

    COverrideDlg(CHostDialogEngine& engine, std::string messageText);
    ~COverrideDlg() override;

    // Runs the dialog: 0 when it is cancelled (Cancel, Escape, or the loop
    // told to quit), else the approver's authority level as the verification
    // callback answered it.
    std::int32_t Run();

    // The teller ID as last taken from the box (0 until OK got a valid one).
    int TellerID() const { return m_nTellerID; }

    // Asks a supervisor at another station through the mailbox: true when
    // one granted the override, `buffer` (5 bytes at least) then holding the
    // supervisor's teller number, terminated. The Teller ID box shows the
    // number's value on a grant and 0 on a refusal.
    bool RemoteOverride(char level, char* buffer);

protected:
    void onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool preTranslate(const plat::Message& m) override;

private:
    // The class library's field checks: false after the prompt, the focus on
    // the field.
    bool TakeFields();
    void Refuse(const char* prompt, int field);

    CHostDialogEngine& m_engine;
    std::string m_strPassword;
    std::string m_strMessage;
    int m_nTellerID = 0;
    bool m_bVerified = false;
    std::int32_t m_lAuthority = 0;
};

}  // namespace marten
