// The native engine's teller for its exchanges: the host's dialogs (an
// inquiry's answer in the host message dialog too), the passbook printer and
// the help desk's dump and trace files.
//
// One teller per exchange, on the engine's stack: it holds the print of the
// one book the exchange brings, which starts from the balance the teller
// application set for that book.
#pragma once

#include "native_host.h"
#include "inquiry_exchange.h"

namespace marten {

class CNativeTeller : public InquiryTeller {
public:
    explicit CNativeTeller(CNativeHost& host) : host_(host) {}

    RejectionAnswer AskAboutRejection(const CHostReply& reply, bool overrideAllowed) override;
    void ShowAccept(const CHostReply& reply) override;
    void StartPassbookPrint() override;
    void PrintPassbookPage(const CHostReply& reply) override;
    void TracePassbookPage(const CHostReply& reply) override;
    void ReportPassbookPageLimit() override;
    void FinishPassbookPrint() override;
    void ShowInvalidReply(const CHostReply& reply) override;
    void ShowHostMessage(CHostReply& reply) override;
    void ShowInquiryReply(const CHostReply& reply, const InquiryShown& shown) override;
    std::optional<std::string> AskLoanInquiry(const std::optional<std::string>& prefill) override;
    std::optional<DepositInquiryAnswer> AskDepositInquiry(std::string_view name, const std::string& prefill) override;

private:
    CNativeHost& host_;
    CNativeHost::PassbookPrint print_;
};

}  // namespace marten
