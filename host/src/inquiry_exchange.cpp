/*
 * Takes an inquiry through send, read and display; both entry points end in the same helper. A new
 * request is prepared in a fixed order: the command goes into the record, the lookup finds its
 * host code, then header and fields are written. A resend skips the lookup and the building. The
 * records are references, so results and status land directly in the engine.
 */
#include "inquiry_exchange.h"

#include "offline_host.h"
#include "simulation_events.h"

#include <cstring>

namespace marten {

namespace {

// Sends the request, reads the answer and shows it; a failed send or read
// leaves the host off-line.
std::int32_t ExchangeInquiry(const InquiryRecords& records, const InquiryShown& shown, InquiryLine& line,
                             InquiryTeller& teller) {
    std::int32_t& status = records.lineStatus;
    // Returns before the reply is cleared and the simulation event taken, so a failed send leaves
    // both untouched.
    if (line.Send(records.request) != kHostOk) return status = kHostOffLine;
    records.reply.Clear();
    const ExchangeSoFar soFar{ExchangeKind::Inquiry, ExchangeStage::First, TakeInquiryEvent(records.simEvent)};
    if (line.Read(records.reply, soFar) != kHostOk) return status = kHostOffLine;
    if (RefuseUnendedReply(line, teller, records.reply, status)) return status;
    teller.ShowInquiryReply(records.reply, shown);
    return status;
}

}  // namespace

TransactionKeeper::TransactionKeeper(const InquiryRecords& records) : records_(records), entry_(records.currentEntry) {
    std::memcpy(commandID_, records.rec.szCommandID, sizeof commandID_);
    std::memcpy(account_, records.rec.szAccount, sizeof account_);
    // Copies the full kLength bytes, whatever the length of the reply held.
    std::memcpy(reply_, records.reply.GetData(), sizeof reply_);
}

TransactionKeeper::~TransactionKeeper() {
    std::memcpy(records_.rec.szCommandID, commandID_, sizeof commandID_);
    std::memcpy(records_.rec.szAccount, account_, sizeof account_);
    std::memcpy(records_.reply.GetData(), reply_, sizeof reply_);
    records_.currentEntry = entry_;
}

std::int32_t RunInquiry(const InquiryRecords& records, const InquiryPlan& plan, InquiryLine& line,
                        InquiryTeller& teller) {
    // Declared outside the if so that it lives until the function returns; its destructor then
    // restores the transaction on each path, including a failed lookup.
    std::optional<TransactionKeeper> kept;
    if (plan.bInTransaction) kept.emplace(records);
    if (plan.ask) {
        WriteInquiryCommand(records.rec, plan.ask->nTransaction);
        if (!line.LookUp()) return records.lineStatus;
        line.BuildHeader();
        WriteInquiryFields(records.request, records.rec, *plan.ask);
    }
    return ExchangeInquiry(records, plan.shown, line, teller);
}

std::int32_t RunInstantInquiry(const InquiryRecords& records, std::int16_t code, const InquiryShown& shown,
                               bool resend, InquiryLine& line, InquiryTeller& teller) {
    // Written on a resend too, and not put back afterwards.
    WriteInquiryCommand(records.rec, code);
    if (!resend) {
        if (!line.LookUp()) return records.lineStatus;
        line.BuildHeader();
        WriteInstantInquiryFields(records.request, records.rec);
    }
    return ExchangeInquiry(records, shown, line, teller);
}

}  // namespace marten
