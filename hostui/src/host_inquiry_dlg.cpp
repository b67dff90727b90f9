/*
 * Asks for an account number or name and for the kind of host inquiry to make on it. The buttons
 * store a kind: 1 balance, 2 stops and holds, 3 history, 4 account search. They then meet in
 * Finish, which stores the typed account and ends the dialog with OK. History first runs a second
 * dialog for its start date. The members serve both ways: account and title are read when the
 * dialog opens, and kind, account and start date hold the answer when it ends.
 */
#include "hostui/host_inquiry_dlg.h"

#include "hostui/start_date_dlg.h"

#include "platform/config/regional.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

#include <cmath>

namespace marten {

namespace {

plat::DialogTemplate hostInquiryTemplate() {
    using plat::WindowClass;
    namespace style = plat::style;
    plat::DialogTemplate t;
    t.caption = "Host Inquiry";
    t.cx = 180;
    t.cy = 66;
    t.controls = {
        {WindowClass::Static, CHostInquiryDlg::kAccountLabel, "Name or Account #:", 0, 7, 9, 70, 8},
        {WindowClass::Edit, CHostInquiryDlg::kAccountEdit, "", style::EditAutoScroll, 80, 7, 93, 12},
        {WindowClass::Button, CHostInquiryDlg::kBalanceButton, "&Balance", style::DefaultButton, 7, 27, 80, 14},
        {WindowClass::Button, CHostInquiryDlg::kStopsButton, "&Stops and Holds", 0, 93, 27, 80, 14},
        {WindowClass::Button, CHostInquiryDlg::kHistoryButton, "&History", 0, 7, 45, 80, 14},
        {WindowClass::Button, CHostInquiryDlg::kSearchButton, "&Account Search", 0, 93, 45, 80, 14},
        {WindowClass::Button, CHostInquiryDlg::kExtra1Button, "Extra 1", 0, 7, 63, 80, 14},
        {WindowClass::Button, CHostInquiryDlg::kExtra2Button, "Extra 2", 0, 93, 63, 80, 14},
    };
    return t;
}

// The buttons that need an account to ask about.
constexpr int kNeedAnAccount[] = {CHostInquiryDlg::kBalanceButton, CHostInquiryDlg::kHistoryButton,
                                  CHostInquiryDlg::kSearchButton};

}  // namespace

CHostInquiryDlg::CHostInquiryDlg() : Dialog(hostInquiryTemplate()) {}

void CHostInquiryDlg::onInitDialog() {
    // The two spare buttons stand at 63 to 77 in the template, past the dialog's height of 66.
    control(kExtra1Button)->show(false);
    control(kExtra2Button)->show(false);
    auto* account = controlAs<plat::EditControl>(kAccountEdit);
    account->setLimit(kAccountLimit);
    // The text offered is cut to the same limit as typing, so a longer stored account can't get in
    // this way.
    account->setText(m_strAccount.substr(0, kAccountLimit));
    account->setSelection(0, account->text().size());
    // Stops and Holds isn't in the list and stays enabled with an empty field; Finish then asks
    // for the account.
    if (m_strAccount.empty())
        for (int id : kNeedAnAccount) control(id)->enable(false);
    if (!m_strTitle.empty()) setText(m_strTitle);
    plat::setFocus(account);
}

void CHostInquiryDlg::onEditChange(int id) {
    // Enabled by the first change; an emptied field leaves them enabled, and
    // the button then says what is missing.
    if (id != kAccountEdit) return;
    for (int button : kNeedAnAccount) control(button)->enable(true);
}

void CHostInquiryDlg::onCommand(int id) {
    switch (id) {
    case kBalanceButton: m_nKind = 1; return Finish();
    case kStopsButton: m_nKind = 2; return Finish();
    case kSearchButton: m_nKind = 4; return Finish();
    case kHistoryButton: {
        // The kind is stored before the date is asked for, so it stays 3 when the date dialog is
        // cancelled.
        m_nKind = 3;
        CStartDateDlg start;
        if (start.runModal() != plat::kIdOk) return;   // the inquiry dialog stays
        const auto date = plat::parseDateTime(start.ResultText(), plat::keptRegionalSettings());
        // The date part alone: the request carries the day.
        m_dtHistoryStart = date ? plat::Date{std::trunc(date->value)} : plat::Date{};
        return Finish();
    }
    default: Dialog::onCommand(id);
    }
}

// Enter with no button focused: the kind chosen so far (Balance unless
// another was).
void CHostInquiryDlg::onOK() { Finish(); }

// With an empty field the dialog stays open and the stored account is unchanged. Blanks alone
// count as text.
void CHostInquiryDlg::Finish() {
    const std::string typed = control(kAccountEdit)->text();
    if (typed.empty()) {
        plat::messageBox({"An Account Number or Name must be entered", "Marten"});
        plat::setFocus(control(kAccountEdit));
        return;
    }
    m_strAccount = typed;
    endDialog(plat::kIdOk);
}

}  // namespace marten
