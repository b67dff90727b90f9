/*
 * Keeps the inquiry types, the instant inquiries and the account types of transactions in constant
 * tables and answers lookups by walking them in order, so the first matching row wins and row
 * order is part of the rules. Transaction numbers lead to account letters, and letters or flags
 * lead to an inquiry. The functions hold no state; the pointers and names they hand out refer to
 * static data and stay valid for the whole run.
 */
#include "inquiry_types.h"

#include "record_conversions.h"

#include <array>
#include <utility>

namespace marten {

namespace {

constexpr std::int32_t kAccountTypeFlag = 0x8;

// In the order an in-transaction inquiry tests their flags (credit line
// before mortgage).
constexpr std::array<InquiryType, 8> kInquiryTypes{{
    {401, "Checking Inquiry", 0x800, "CK", 418},
    {404, "Regular Savings Inquiry", 0x1000, "SV", 422},
    {407, "Certificate Savings Inquiry", 0x2000, "CD", 426},
    {410, "Club Savings Inquiry", 0x4000, "CL", 430},
    {413, "Commercial Loan Inquiry", 0x8000, "", 0},
    {414, "Installment Loan Inquiry", 0x10000, "", 0},
    {416, "Credit Line Inquiry", 0x20000, "", 0},
    {415, "Mortgage Inquiry", 0x80000, "", 0},
}};

// Both ends count, so a single transaction has first equal to last.
struct Range {
    std::int32_t first, last;
    std::string_view letters;
};

// The last row, 0 to -1, can match no number.
constexpr std::array<Range, 6> kAccountTransactions{{
    {27, 28, "CK"}, {29, 29, "SV"}, {30, 30, "CD"}, {31, 31, "CL"}, {32, 32, "OT"}, {0, -1, ""},
}};

constexpr std::array<Range, 13> kTransactions{{
    {19, 26, "CK"}, {89, 89, "CK"}, {221, 221, "CK"},
    {33, 40, "SV"}, {90, 90, "SV"}, {222, 222, "SV"},
    {44, 51, "CD"}, {91, 91, "CD"}, {223, 223, "CD"}, {239, 246, "CD"},
    {55, 62, "CL"}, {92, 92, "CL"}, {224, 224, "CL"},
}};

template <std::size_t N>
std::string_view TypeIn(const std::array<Range, N>& table, std::int32_t transaction) {
    for (const Range& r : table)
        if (transaction >= r.first && transaction <= r.last) return r.letters;
    return {};
}

// The instant inquiries in the order the flags are tested; a deposit one is
// also chosen by its account type.
struct Instant {
    std::int16_t code;
    std::int32_t flag;
    std::string_view letters;
    std::string_view name;
};

constexpr std::array<Instant, 8> kInstantInquiries{{
    {4039, 0x800, "CK", "Checking Inquiry"},
    {4040, 0x1000, "SV", "Regular Savings Inquiry"},
    {4041, 0x2000, "CD", "Certificate Savings Inquiry"},
    {4042, 0x4000, "CL", "Club Savings Inquiry"},
    {4044, 0x8000, "", "Commercial Loan Inquiry"},
    {4045, 0x10000, "", "Installment Loan Inquiry"},
    {4047, 0x20000, "", "Credit Line Inquiry"},
    {4046, 0x80000, "", "Mortgage Inquiry"},
}};

}  // namespace

const InquiryType* FindInquiryType(std::int16_t transaction) {
    for (const InquiryType& t : kInquiryTypes)
        if (t.nTransaction == transaction) return &t;
    return nullptr;
}

std::int16_t InquiryTransaction(std::int16_t type, std::int32_t kind) {
    const InquiryType* t = FindInquiryType(type);
    if (!t || t->nKindBase == 0 || kind < 1 || kind > 4) return type;
    // Kind 3 of type 401 becomes 418 + 3 - 1 = 420; the bases lie four apart, so the kinds of two
    // types do not collide.
    return static_cast<std::int16_t>(t->nKindBase + kind - 1);
}

std::int16_t InquirySimulationEvent(std::int16_t type, std::int32_t kind) {
    const InquiryType* t = FindInquiryType(type);
    if (t && t->nKindBase == 0) return 7;
    switch (kind) {
    case 2: return 9;
    case 3: return 10;
    case 4: return 13;
    default: return 8;
    }
}

std::string_view AccountTransactionType(std::int32_t transaction) { return TypeIn(kAccountTransactions, transaction); }

std::string_view TransactionAccountType(std::int32_t transaction) { return TypeIn(kTransactions, transaction); }

InstantInquiryChoice InstantInquiryFor(std::int32_t transaction, std::int32_t transFlags) {
    std::string_view letters = AccountTransactionType(transaction);
    if (letters.empty()) letters = TransactionAccountType(transaction);
    for (const Instant& i : kInstantInquiries) {
        const bool chosen = letters.empty() ? (transFlags & i.flag) != 0 : letters == i.letters;
        if (chosen) return InstantInquiryChoice{i.code, i.name};
    }
    return {};
}

InstantInquiryChoice InstantInquiryOfCode(std::int32_t transaction) {
    for (const Instant& i : kInstantInquiries)
        if (i.code == transaction) return InstantInquiryChoice{i.code, i.name};
    return {};
}

std::optional<std::int16_t> InTransactionInquiryType(std::int32_t transaction, std::int32_t transFlags) {
    const bool typed = (transFlags & kAccountTypeFlag) != 0;
    // "NONE" equals no row's letters, so without the account type flag the choice rests on the
    // inquiry flags alone.
    const std::string_view letters = typed ? TransactionAccountType(transaction) : std::string_view("NONE");
    for (const InquiryType& t : kInquiryTypes) {
        const bool deposit = t.nKindBase != 0;
        const bool byFlag = (transFlags & t.lFlag) != 0 && (!deposit || !typed);
        // The deposit test keeps the empty letters of an unlisted transaction from matching a
        // loan's empty letters. Transaction 33 with flags 0x8008 gives 404 by its "SV", ahead of
        // the commercial loan row; transaction 27 with 0x808 gives nothing, since the transaction
        // table does not list it and a deposit flag does not count here.
        if (byFlag || (deposit && letters == t.strLetters)) return t.nTransaction;
    }
    return std::nullopt;
}

std::int32_t TransactionOfCommand(std::string_view commandID) {
    return static_cast<std::int32_t>(LeadingInteger(commandID) - 1024);
}

}  // namespace marten
