/*
 * Answers an exchange's questions and reports by passing them on to the engine or by running a
 * dialog. Within one exchange the passbook steps share print_: StartPassbookPrint resets it and
 * has the engine take the opening balance, then PrintPassbookPage counts each page in it and finds
 * there whether an earlier line stopped the print.
 */
#include "native_teller.h"

#include "host_message_display.h"
#include "passbook_driver.h"

#include "hostui/host_inquiry_dlg.h"
#include "hostui/loan_inquiry_dlg.h"

namespace marten {

RejectionAnswer CNativeTeller::AskAboutRejection(const CHostReply& reply, bool overrideAllowed) {
    return host_.AskAboutRejection(reply, overrideAllowed);
}

void CNativeTeller::ShowAccept(const CHostReply& reply) { host_.ShowAccept(reply); }

void CNativeTeller::StartPassbookPrint() { host_.StartPassbookPrint(print_); }

void CNativeTeller::PrintPassbookPage(const CHostReply& reply) { host_.PrintPassbookPage(reply, print_); }

void CNativeTeller::TracePassbookPage(const CHostReply& reply) { host_.TracePassbookPage(reply); }

void CNativeTeller::ReportPassbookPageLimit() { host_.ReportPassbookPageLimit(); }

void CNativeTeller::FinishPassbookPrint() {
    if (host_.pPassbook) host_.pPassbook->FinishPrint();
}

void CNativeTeller::ShowInvalidReply(const CHostReply& reply) {
    // The dump is written before the reply is shown. The call below needs its marten:: prefix: a
    // plain ShowInvalidReply would find this member and call it again without end.
    host_.DumpInvalidReply(reply);
    (void)marten::ShowInvalidReply(reply);
}

void CNativeTeller::ShowHostMessage(CHostReply& reply) { (void)host_.ShowHostMsg(&reply); }

void CNativeTeller::ShowInquiryReply(const CHostReply& reply, const InquiryShown& shown) {
    host_.ShowInquiryReply(reply, shown);
}

std::optional<std::string> CNativeTeller::AskLoanInquiry(const std::optional<std::string>& prefill) {
    // Made at the first loan inquiry and owned by the engine, which outlives this teller, so later
    // inquiries run the same dialog object; without a prefill its account text is not touched
    // here.
    if (!host_.m_loanInquiry) host_.m_loanInquiry = std::make_unique<CLoanInquiryDlg>();
    CLoanInquiryDlg& dialog = *host_.m_loanInquiry;
    if (prefill) dialog.SetAccountText(*prefill);
    if (dialog.runModal() != plat::kIdOk) return std::nullopt;
    return dialog.AccountText();
}

std::optional<DepositInquiryAnswer> CNativeTeller::AskDepositInquiry(std::string_view name,
                                                                     const std::string& prefill) {
    CHostInquiryDlg dialog;
    dialog.SetTitle(std::string(name));
    dialog.SetAccountText(prefill);
    if (dialog.runModal() != plat::kIdOk) return std::nullopt;
    // The dialog holds no date (zero) when the teller left none or an invalid one.
    const plat::Date start = dialog.HistoryStartDate();
    return DepositInquiryAnswer{dialog.Kind(), dialog.AccountText(),
                                start == plat::Date{} ? std::nullopt : std::optional<plat::Date>(start)};
}

}  // namespace marten
