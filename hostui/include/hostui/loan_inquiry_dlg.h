// CLoanInquiryDlg: "Loan Inquiry", the account a loan inquiry asks about.
//
// The engine keeps one dialog for the module's life, so the account the
// teller last confirmed is offered again: the opener sets the account text,
// runs the dialog and, on OK, reads the account back. The History, Balance and
// Stops && Holds buttons of the template are hidden: a loan inquiry has one
// kind only.
#pragma once

#include "platform/ui/dialog.h"

#include <string>

namespace marten {

class CLoanInquiryDlg : public plat::Dialog {
public:
    static constexpr int kAccountEdit = 1004;
    static constexpr int kAccountLabel = 1015;
    static constexpr int kHistoryButton = 3;
    static constexpr int kBalanceButton = 4;
    static constexpr int kStopsButton = 5;
    static constexpr std::size_t kAccountLimit = 16;

    CLoanInquiryDlg();

    void SetAccountText(std::string account) { m_strAccount = std::move(account); }
    const std::string& AccountText() const { return m_strAccount; }

protected:
    void onInitDialog() override;
    void onOK() override;

private:
    std::string m_strAccount;
};

}  // namespace marten
