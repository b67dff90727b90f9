#include "simulation_events.h"

#include <cstring>
#include <string_view>

namespace marten {

namespace {

// The simulated host has one canned passbook page with more to come (23),
// and the accept (11) that the closing read after the last page gets. (With
// the host's own rule the first page would repeat for ever, and the closing
// read would find no reply at all.)
constexpr std::int16_t kAccept = 11;
constexpr std::int16_t kSignOnAccept = 1;
constexpr std::int16_t kPassbookFirstPage = 22;
constexpr std::int16_t kPassbookMorePages = 23;
constexpr std::int16_t kHistoryFirstPage = 10;
constexpr std::int16_t kHistoryMorePages = 17;

}  // namespace

std::int16_t FirstPostingEvent(const TranRecord& rec) {
    std::string_view account = FieldText(rec.szAccount);
    while (!account.empty() && account.front() == '0') account.remove_prefix(1);
    if (account.empty()) return 0;
    const std::string_view prefix = account.substr(0, 2);
    const bool reversal = rec.nReversal != 0, reentry = rec.nReentry != 0;
    if (prefix == "SG") return 1;
    if (prefix == "IQ") return (rec.lTransFlags & 0xF8000) ? 7 : 8;
    if (prefix == "NO") return reversal ? kAccept : 3;
    if (prefix == "TO") return reversal ? kAccept : 4;
    if (prefix == "MO") return reversal ? kAccept : 5;
    if (prefix == "ZZ") return reentry ? kAccept : 6;
    if (prefix == "XX") return reentry ? kAccept : 12;
    if (prefix == "PB" || prefix == "NB") return kPassbookFirstPage;
    return kAccept;
}

std::optional<std::int16_t> SimulationEvent(const TranRecord& rec, ExchangeSoFar soFar) {
    switch (soFar.kind) {
    case ExchangeKind::SignOff: return std::nullopt;
    case ExchangeKind::SignOn: return kSignOnAccept;
    case ExchangeKind::PassbookUpdate:
        return soFar.stage == ExchangeStage::First ? kPassbookFirstPage : kPassbookMorePages;
    case ExchangeKind::Inquiry: return soFar.nInquiryEvent;
    case ExchangeKind::Posting: break;
    }
    switch (soFar.stage) {
    case ExchangeStage::First: return FirstPostingEvent(rec);
    case ExchangeStage::AfterPage: return kPassbookMorePages;
    case ExchangeStage::AfterLastPage:
    case ExchangeStage::AfterOverride: return kAccept;
    }
    return kAccept;
}

std::int16_t TakeInquiryEvent(std::int16_t& event) {
    const std::int16_t taken = event;
    if (event == kHistoryFirstPage) event = kHistoryMorePages;
    return taken;
}

void PutSimulationEvent(CHostReply& reply, std::int16_t event) {
    // Two bytes in the machine's order: the transport is in this process.
    std::memcpy(reply.GetData(), &event, sizeof event);
}

}  // namespace marten
