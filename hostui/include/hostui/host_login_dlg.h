// CHostLoginDlg: "Unix Login Data", the host operating system's login data,
// asked for when one of them is missing as the host connection opens.
//
// The password edit shows a star per character, on the screen and in the
// desktop's transcript and snapshots. The dialog wipes its own copies of the
// password when it goes.
#pragma once

#include "platform/ui/dialog.h"

#include <string>

namespace marten {

class CHostLoginDlg : public plat::Dialog {
public:
    static constexpr int kUserIdEdit = 1004;
    static constexpr int kErrorMessagesEdit = 1006;
    static constexpr int kPasswordEdit = 1009;

    CHostLoginDlg();
    ~CHostLoginDlg() override;

    // Puts the three values into the dialog and runs it; unless the teller
    // cancels (2), the edited values are copied back. Returns the end code.
    int Exchange(std::string& userId, std::string& password, std::string& errorMessages);

protected:
    void onInitDialog() override;
    void onOK() override;

private:
    std::string m_strUserID;
    std::string m_strPassword;
    std::string m_strErrorMessages;
};

}  // namespace marten
