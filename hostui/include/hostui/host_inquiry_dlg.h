// CHostInquiryDlg: "Host Inquiry", what a deposit inquiry asks about and for
// which account (or, for an account search, which name).
//
// Each kind is a button: Balance (1), Stops and Holds (2), History (3, which
// first asks for the history's start date) and Account Search (4); any of
// them ends the dialog with OK once the account field holds something. With
// an empty field the three that need an account start disabled, and the
// first change of the field enables them; Stops and Holds stays enabled and
// says what is missing. The opener's title, when it gives one, replaces the
// caption. Escape and the close box cancel.
#pragma once

#include "platform/base/date.h"
#include "platform/ui/dialog.h"

#include <string>

namespace marten {

class CHostInquiryDlg : public plat::Dialog {
public:
    static constexpr int kAccountEdit = 1004;
    static constexpr int kAccountLabel = 1015;
    static constexpr int kBalanceButton = 1005;
    static constexpr int kStopsButton = 1006;
    static constexpr int kHistoryButton = 1007;
    static constexpr int kSearchButton = 1008;
    static constexpr int kExtra1Button = 1009;
    static constexpr int kExtra2Button = 1010;
    static constexpr std::size_t kAccountLimit = 16;

    CHostInquiryDlg();

    void SetAccountText(std::string account) { m_strAccount = std::move(account); }
    void SetTitle(std::string title) { m_strTitle = std::move(title); }

    // After OK: the kind (1 to 4), the account or name, and for History the
    // start date (zero until History was used, or when its text read as no
    // date).
    int Kind() const { return m_nKind; }
    const std::string& AccountText() const { return m_strAccount; }
    plat::Date HistoryStartDate() const { return m_dtHistoryStart; }

protected:
    void onInitDialog() override;
    void onCommand(int id) override;
    void onEditChange(int id) override;
    void onOK() override;

private:
    // Takes the account and ends with OK, or says it is missing.
    void Finish();

    std::string m_strAccount;
    std::string m_strTitle;
    int m_nKind = 1;
    plat::Date m_dtHistoryStart{};
};

}  // namespace marten
