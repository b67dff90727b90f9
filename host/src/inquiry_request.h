// The request of an inquiry: what the teller asked (the kind, the account or
// the name searched for, a history's start date) written into the request
// and the transaction record, on a header BuildRequestHeader built.
//
// Pure functions over the request and the record. The caller settles the
// account text first (the engine's FormatAccount, but for an account search,
// where the name goes as typed); the inquiry account is then kept as 16
// characters, space padded, with no terminator.
#pragma once

#include "host_messages.h"
#include "inquiry_types.h"
#include "tran_record.h"

#include "platform/base/date.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace marten {

using InquiryAccount = std::array<char, 16>;
using HistoryStart = std::array<char, 6>;

// What one inquiry asks of the host.
struct InquiryAsk {
    std::int16_t nTransaction = 0;   // after the kind rule (inquiry_types.h)
    InquiryKind kind = InquiryKind::Balance;
    InquiryAccount account{};         // space padded
    std::size_t nEntered = 0;         // the characters of the account text copied into it
    HistoryStart historyStart{};      // MMDDYY or six spaces
};

// The first 16 characters of the account text, space padded.
void SetInquiryAccount(InquiryAsk& ask, std::string_view text);

// A history's start date as the request carries it; six spaces for none or
// for a date that is not one.
HistoryStart HistoryStartOf(std::optional<plat::Date> date);

// The inquiry account as the host and the reply dialog see it: the
// characters '0' to 'z', right-aligned and '0'-filled to 16.
std::string NormalisedInquiryAccount(const InquiryAccount& account);

// The command identifier of a transaction (identifier + 1024) in the record,
// in decimal without leading zeros.
void WriteInquiryCommand(TranRecord& rec, std::int16_t transaction);

// The inquiry's own fields: an account search puts the first 15 characters
// of the name at 48-62 and leaves the record's accounts alone; any other kind
// puts the last 12 of the normalised account at 48-59, the normalised account
// into szAccount and the text as entered into szLastAccount; a history adds
// its start date at 60-65.
void WriteInquiryFields(CHostRequest& request, TranRecord& rec, const InquiryAsk& ask);

// An instant inquiry's field: the last 12 characters of szAccount at 48-59.
void WriteInstantInquiryFields(CHostRequest& request, const TranRecord& rec);

}  // namespace marten
