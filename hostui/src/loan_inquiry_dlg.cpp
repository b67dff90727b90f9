/*
 * Asks for the account number of a loan inquiry. The stored account is offered when the dialog
 * opens, and OK stores what was typed and ends the dialog, provided that the field isn't empty.
 * Cancel leaves the stored account alone, as only onOK writes it.
 */
#include "hostui/loan_inquiry_dlg.h"

#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace marten {

namespace {

plat::DialogTemplate loanInquiryTemplate() {
    using plat::WindowClass;
    namespace style = plat::style;
    plat::DialogTemplate t;
    t.caption = "Loan Inquiry";
    t.cx = 186;
    t.cy = 62;
    t.controls = {
        {WindowClass::Static, CLoanInquiryDlg::kAccountLabel, "Account #:", 0, 7, 9, 40, 8},
        {WindowClass::Edit, CLoanInquiryDlg::kAccountEdit, "", style::EditAutoScroll, 50, 7, 76, 12},
        {WindowClass::Button, plat::kIdOk, "OK", style::DefaultButton, 129, 6, 50, 14},
        {WindowClass::Button, plat::kIdCancel, "Cancel", 0, 129, 23, 50, 14},
        {WindowClass::Button, CLoanInquiryDlg::kHistoryButton, "&History", 0, 7, 41, 50, 14},
        {WindowClass::Button, CLoanInquiryDlg::kBalanceButton, "&Balance", 0, 60, 41, 50, 14},
        {WindowClass::Button, CLoanInquiryDlg::kStopsButton, "Stops && Holds", 0, 113, 41, 66, 14},
    };
    return t;
}

}  // namespace

CLoanInquiryDlg::CLoanInquiryDlg() : Dialog(loanInquiryTemplate()) {}

void CLoanInquiryDlg::onInitDialog() {
    // These three buttons are in the template but not offered, which leaves OK and Cancel as the
    // choices.
    for (int hidden : {kHistoryButton, kBalanceButton, kStopsButton}) control(hidden)->show(false);
    auto* account = controlAs<plat::EditControl>(kAccountEdit);
    account->setLimit(kAccountLimit);
    // Cut to the limit that also holds for typing, so a longer stored account is shown shortened,
    // and OK then stores the short form.
    account->setText(m_strAccount.substr(0, kAccountLimit));
    // The account offered again is selected: typing replaces it.
    account->setSelection(0, account->text().size());
    plat::setFocus(account);
}

void CLoanInquiryDlg::onOK() {
    const std::string typed = control(kAccountEdit)->text();
    // Tests for no characters at all; blanks alone are accepted. The dialog stays open and the
    // focus returns to the field.
    if (typed.empty()) {
        plat::messageBox({"An Account Number must be entered", "Marten"});
        plat::setFocus(control(kAccountEdit));
        return;
    }
    m_strAccount = typed;
    endDialog(plat::kIdOk);
}

}  // namespace marten
