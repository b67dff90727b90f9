#include "native_teller.h"

#include "host_message_display.h"
#include "passbook_driver.h"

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
    host_.DumpInvalidReply(reply);
    (void)marten::ShowInvalidReply(reply);
}

void CNativeTeller::ShowHostMessage(CHostReply& reply) { (void)host_.ShowHostMsg(&reply); }

void CNativeTeller::ShowInquiryReply(const CHostReply& reply, const InquiryShown& shown) {
    host_.ShowInquiryReply(reply, shown);
}

}  // namespace marten
