/*
 * Offers the teller an account in the dialog of the inquiry type, then builds the ask and the
 * simulated host's event from the answer. InquiryPrefill makes the offer out of the record's
 * account; SelectInquiry passes it to the loan or deposit dialog, and a cancelled dialog ends the
 * selection before anything is formatted.
 */
#include "inquiry_selection.h"

namespace marten {

namespace {

// The account's numeric value is not 0: a digit other than '0' before the
// first character that is no digit.
bool HasValue(std::string_view account) {
    // "0012" has a value at the '1', while "00 5" has none because the space ends the scan first.
    for (const char c : account) {
        if (c < '0' || c > '9') return false;
        if (c != '0') return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> InquiryPrefill(std::string_view recordAccount, bool inTransaction) {
    const std::string_view account = recordAccount.substr(0, 16);
    if (!inTransaction && !HasValue(account)) return std::nullopt;
    // Within a transaction an all-zero account still gives an offer, but an empty one: "0000" has
    // no character to start from.
    const std::size_t first = account.find_first_not_of('0');
    return std::string(first == std::string_view::npos ? std::string_view{} : account.substr(first));
}

std::optional<InquirySelection> SelectInquiry(const InquiryType& type, std::string_view recordAccount,
                                              bool inTransaction, InquiryTeller& teller,
                                              const std::function<std::string(std::string_view)>& formatAccount) {
    const std::optional<std::string> prefill = InquiryPrefill(recordAccount, inTransaction);
    InquirySelection selection;
    InquiryAsk& ask = selection.ask;
    std::string account;
    if (type.nKindBase == 0) {
        const std::optional<std::string> answer = teller.AskLoanInquiry(prefill);
        if (!answer) return std::nullopt;
        ask.nTransaction = type.nTransaction;
        ask.kind = InquiryKind::Balance;
        account = formatAccount(*answer);
    } else {
        // The deposit dialog takes plain text, so no offer and an empty offer look the same to it.
        const std::optional<DepositInquiryAnswer> answer =
            teller.AskDepositInquiry(type.strName, prefill.value_or(std::string()));
        if (!answer) return std::nullopt;
        ask.nTransaction = InquiryTransaction(type.nTransaction, answer->kind);
        ask.kind = static_cast<InquiryKind>(answer->kind);
        account = ask.kind == InquiryKind::AccountSearch ? answer->strAccount : formatAccount(answer->strAccount);
        if (ask.kind == InquiryKind::History) ask.historyStart = HistoryStartOf(answer->historyStart);
    }
    // The array starts out as NUL bytes, so the kinds without a start date get their six spaces
    // here.
    if (ask.kind != InquiryKind::History) ask.historyStart.fill(' ');
    SetInquiryAccount(ask, account);
    selection.nSimEvent = InquirySimulationEvent(type.nTransaction, static_cast<std::int32_t>(ask.kind));
    return selection;
}

}  // namespace marten
