// The inquiry exchange: one question about an account taken to the host and
// its answer shown to the teller, without posting anything.
//
// RunInquiry builds the request from what the teller asked (inquiry_request.h)
// or sends the one the engine holds unchanged (the next page the host message
// dialog marked), reads the reply and shows it in the host message dialog.
// Made from within a transaction being entered, it puts back what it changed
// of that transaction (its command, the reply record, the host-code entry and
// the account) however it ends, a failed send included. RunInstantInquiry is
// the one-step balance inquiry on the transaction's own account, which keeps
// what it changed. Both reuse the posting exchange's line and teller
// (posting_exchange.h) and its refusal of an unended reply; the selection
// dialogs of a full inquiry come before RunInquiry and hand it their answer.
//
// The records are the engine's and must outlive the call; the caller has
// checked that the host is usable. Single user-interface thread; the reply
// dialog runs a modal loop inside the teller's call, and its Next Page
// button starts the next inquiry from within it.
#pragma once

#include "host/host_code_entry.h"
#include "inquiry_request.h"
#include "posting_exchange.h"

#include "platform/base/date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marten {

// The line of an exchange that builds its own request: the engine's host-code
// lookup and the request header.
class InquiryLine : public ExchangeLine {
public:
    // Finds the host-code entry of the record's command; false when there is
    // none (the lookup traces it).
    virtual bool LookUp() = 0;
    // The fields every request shares, from the record and that entry.
    virtual void BuildHeader() = 0;
};

// How the reply dialog shows an inquiry's answer.
struct InquiryShown {
    std::string strCaption;   // the inquiry's name
    std::string strAccount;   // the account box's text
    bool bInstant = false;    // its Next Page asks for an instant inquiry's next page
};

// What the teller chose in a deposit inquiry's selection dialog.
struct DepositInquiryAnswer {
    std::int32_t kind = 1;             // 1 to 4 (InquiryKind)
    std::string strAccount;            // the account, or the name searched for
    std::optional<plat::Date> historyStart;   // a history's; none or no date: six spaces
};

class InquiryTeller : public ExchangeTeller {
public:
    // The account a loan inquiry asks about, from the engine's one loan
    // dialog; prefill: the text offered, none to offer the last one again.
    // Nothing: the teller cancelled.
    virtual std::optional<std::string> AskLoanInquiry(const std::optional<std::string>& prefill) = 0;
    // The kind and account of a deposit inquiry, in a dialog titled name.
    // Nothing: the teller cancelled.
    virtual std::optional<DepositInquiryAnswer> AskDepositInquiry(std::string_view name,
                                                                  const std::string& prefill) = 0;
    virtual void ShowInquiryReply(const CHostReply& reply, const InquiryShown& shown) = 0;
};

// The records an inquiry works on, all the engine's.
struct InquiryRecords {
    TranRecord& rec;
    CHostRequest& request;
    CHostReply& reply;
    const CHostCodeEntry*& currentEntry;
    std::int32_t& lineStatus;   // the engine's status of the line
    std::int16_t& simEvent;     // what the simulated host is to answer (simulation_events.h)
};

struct InquiryPlan {
    bool bInTransaction = false;
    std::optional<InquiryAsk> ask;   // none: the request goes as it is
    InquiryShown shown;
};

// Answers the line's status afterwards: 0, -2 when the send or the read
// failed (nothing is shown then), 1 for a reply refused as unended. An ask
// whose transaction has no host code ends it silently, with the status as
// it was.
std::int32_t RunInquiry(const InquiryRecords& records, const InquiryPlan& plan, InquiryLine& line,
                        InquiryTeller& teller);

// code: the instant inquiry (inquiry_types.h); resend: the request goes as
// it is. Answers as RunInquiry.
std::int32_t RunInstantInquiry(const InquiryRecords& records, std::int16_t code, const InquiryShown& shown,
                               bool resend, InquiryLine& line, InquiryTeller& teller);

// What an inquiry made from within a transaction puts back: held from its
// construction, written back when it goes.
class TransactionKeeper {
public:
    explicit TransactionKeeper(const InquiryRecords& records);
    ~TransactionKeeper();
    TransactionKeeper(const TransactionKeeper&) = delete;
    TransactionKeeper& operator=(const TransactionKeeper&) = delete;

private:
    InquiryRecords records_;
    char commandID_[sizeof TranRecord::szCommandID];
    char account_[sizeof TranRecord::szAccount];
    char reply_[CHostReply::kLength];
    const CHostCodeEntry* entry_;
};

}  // namespace marten
