/*
 * Turns what the teller asked into fixed-width text and copies it to set offsets of the request
 * buffer and into the transaction record. SetInquiryAccount and HistoryStartOf prepare the ask,
 * and WriteInquiryFields then places it by kind. WriteInstantInquiryFields takes its account from
 * szAccount in the record, so that field must be filled before it runs.
 */
#include "inquiry_request.h"

#include "hostui/account_display.h"
#include "record_conversions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace marten {

namespace {

constexpr std::size_t kAccountAt = 48;
constexpr std::size_t kSearchChars = 15;
constexpr std::size_t kAccountDigits = 12;
constexpr std::size_t kHistoryStartAt = 60;

}  // namespace

void SetInquiryAccount(InquiryAsk& ask, std::string_view text) {
    ask.nEntered = std::min(text.size(), ask.account.size());
    ask.account.fill(' ');
    std::memcpy(ask.account.data(), text.data(), ask.nEntered);
}

HistoryStart HistoryStartOf(std::optional<plat::Date> date) {
    HistoryStart start;
    start.fill(' ');
    if (!date) return start;
    char text[7];
    StoreDate6(text, *date);
    // Copied at exactly six characters, without the terminator; a text of another length leaves
    // the spaces in place.
    if (std::strlen(text) == start.size()) std::memcpy(start.data(), text, start.size());
    return start;
}

std::string NormalisedInquiryAccount(const InquiryAccount& account) {
    return AccountDisplayForm(std::string_view(account.data(), account.size()));
}

void WriteInquiryCommand(TranRecord& rec, std::int16_t transaction) {
    char text[16];
    // Identifier 418 goes out as "1442".
    std::snprintf(text, sizeof text, "%d", transaction + 1024);
    StoreCut(rec.szCommandID, text, sizeof rec.szCommandID - 1);
}

void WriteInquiryFields(CHostRequest& request, TranRecord& rec, const InquiryAsk& ask) {
    char* data = request.GetData();
    if (ask.kind == InquiryKind::AccountSearch) {
        std::memcpy(data + kAccountAt, ask.account.data(), kSearchChars);
        return;
    }
    const std::string account = NormalisedInquiryAccount(ask.account);
    // A 16-character account is read here from its fifth character on; one shorter than 12 would
    // put the source before the string's first byte.
    std::memcpy(data + kAccountAt, account.data() + account.size() - kAccountDigits, kAccountDigits);
    std::memcpy(rec.szAccount, account.data(), 16);
    rec.szAccount[16] = '\0';
    std::memcpy(rec.szLastAccount, ask.account.data(), ask.nEntered);
    rec.szLastAccount[ask.nEntered] = '\0';
    if (ask.kind == InquiryKind::History)
        std::memcpy(data + kHistoryStartAt, ask.historyStart.data(), ask.historyStart.size());
}

void WriteInstantInquiryFields(CHostRequest& request, const TranRecord& rec) {
    std::memcpy(request.GetData() + kAccountAt, rec.szAccount + 4, kAccountDigits);
}

}  // namespace marten
