// What an inquiry asks the host about: the inquiry types of the teller's
// menus, the kinds of a deposit inquiry, and the instant inquiry a
// transaction being entered offers.
//
// Every inquiry type and instant inquiry is a transaction identifier of the
// host-code table (its command identifier is the identifier + 1024). The
// rules here are tables and pure functions over the command number and the
// transaction flags the teller application set; the engine keeps the state
// (the last inquiry type) and makes the exchange (inquiry_exchange.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace marten {

// The kinds a deposit inquiry offers; a loan inquiry is always a balance.
enum class InquiryKind : std::int32_t { Balance = 1, StopsAndHolds = 2, History = 3, AccountSearch = 4 };

struct InquiryType {
    std::int16_t nTransaction;     // 401 ... 416
    std::string_view strName;      // the reply dialog's title
    std::int32_t lFlag;            // the transaction flag that selects it
    std::string_view strLetters;   // the account type of a deposit inquiry; empty for a loan
    std::int16_t nKindBase;        // the identifier of its balance kind (418 ...); 0 for a loan
};

// The eight inquiry types of the host menus; nothing for any other identifier.
const InquiryType* FindInquiryType(std::int16_t transaction);

// The identifier sent for a kind of a deposit inquiry type (base + kind - 1);
// a loan type, any other identifier, or a kind outside 1-4 keeps it.
std::int16_t InquiryTransaction(std::int16_t type, std::int32_t kind);

// The simulated host's canned reply for an inquiry: 7 for a loan, 8, 9, 10
// and 13 for the four kinds of a deposit inquiry.
std::int16_t InquirySimulationEvent(std::int16_t type, std::int32_t kind);

// The two-letter account type of a transaction (command number - 1024) in
// the account-transaction table ("CK" ... "OT") and in the transaction
// table; empty when the table does not hold it.
std::string_view AccountTransactionType(std::int32_t transaction);
std::string_view TransactionAccountType(std::int32_t transaction);

struct InstantInquiryChoice {
    std::int16_t nCode = 0;   // 4039 ... 4047; 0: none
    std::string_view strName;
};

// The instant inquiry of the transaction being entered: from the account
// type either table gives it ("OT" has none), else from the first of the
// inquiry flags set. Flag 8 plays no part here.
InstantInquiryChoice InstantInquiryFor(std::int32_t transaction, std::int32_t transFlags);

// The instant inquiry whose own transaction (code) this is: the command an
// instant inquiry leaves in the record, which its next page is sent under.
InstantInquiryChoice InstantInquiryOfCode(std::int32_t transaction);

// The inquiry type an inquiry made from within the transaction being entered
// settles on: the transaction table's account type counts only with flag 8,
// a deposit flag only without it. Nothing when no rule holds.
std::optional<std::int16_t> InTransactionInquiryType(std::int32_t transaction, std::int32_t transFlags);

// The transaction of a command identifier as the record holds it ("01051"
// is 27): its leading number less 1024.
std::int32_t TransactionOfCommand(std::string_view commandID);

}  // namespace marten
