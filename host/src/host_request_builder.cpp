#include "host_request_builder.h"

#include "host_request_layout.h"
#include "record_conversions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace marten {

namespace {

// Copies as much of `from` as the request field holds; a shorter source
// leaves the rest of the field as it was.
void Put(std::span<char> to, std::span<const char> from) {
    std::memcpy(to.data(), from.data(), std::min(to.size(), from.size()));
}
void PutText(std::span<char> to, std::string_view from) { Put(to, std::span<const char>(from.data(), from.size())); }

// The last ten characters of a twelve-character amount field: 8 units, 2 cents.
std::span<const char> LastTenDigits(std::span<const char> amount) { return amount.subspan(2, 10); }

void PutDigits(std::span<char> to, long value) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*ld", static_cast<int>(to.size()), value);
    PutText(to, std::string_view(text, to.size()));
}

// The journal sequence goes out one higher when the teller pays out more cash
// than the drawer held: the host journals the cash shortage under its own
// number. It is four digits, so 9999 wraps to 0000 rather than spilling into
// the date.
void PutJournalSequence(std::span<char> to, const TranRecord& rec) {
    const auto current = ReadAmountText(Field(rec, "szCurrentCashAmt"));
    const auto cashIn = ReadAmountText(Field(rec, "szCashInAmt"));
    const auto cashOut = ReadAmountText(Field(rec, "szCashOutAmt"));
    const std::span<const char> sequence = Field(rec, "szJnlSequence").first(4);
    if (current && cashIn && cashOut && cashOut->units > current->units + cashIn->units) {
        const std::int64_t next = LeadingInteger(std::string_view(sequence.data(), sequence.size())) + 1;
        PutDigits(to, static_cast<long>(((next % 10000) + 10000) % 10000));
    } else {
        Put(to, sequence);
    }
}

enum class Weekday { Other, Saturday, Sunday };

Weekday WeekdayOf(const TranRecord& rec) {
    if (!rec.dtDate) return Weekday::Other;
    switch (rec.dtDate->toCivil().dayOfWeek) {
    case 7: return Weekday::Saturday;
    case 1: return Weekday::Sunday;
    default: return Weekday::Other;
    }
}

char NextDayFlag(const RequestInputs& in) {
    const Weekday day = WeekdayOf(in.rec);
    char flag = 'N';
    if (in.rec.nNewDay && !(day == Weekday::Saturday && in.bSaturdayNoNextDay) &&
        !(day == Weekday::Sunday && in.bSundayNoNextDay))
        flag = 'Y';
    // A day-time processor posts weekend work on the day itself, and once the
    // host's files are updated the next day has already begun.
    if (in.bDayTimeProcessorSetting && (in.bHostFilesUpdated || day != Weekday::Other)) flag = 'N';
    return flag;
}

// The passbook balance goes out as ten digits and a sign column; the amount
// text keeps its '-' among the fill, so the '-' is moved to the sign column.
void PutBookBalance(CHostRequest& request, const TranRecord& rec) {
    const std::span<const char> balance = Field(rec, "szPbBalance").first(12);
    std::span<char> digits = Field(request, "Book-bal");
    char& sign = Field(request, " ")[0];
    Put(digits, balance.subspan(2, 10));
    const auto first = std::find_if(balance.begin(), balance.end(), [](char c) { return c != '0'; });
    if (first != balance.end()) {
        const auto at = static_cast<std::size_t>(first - balance.begin());
        if (*first == '-') {
            sign = '-';
            if (at >= 2) digits[at - 2] = '0';
        } else {
            sign = ' ';
        }
    }
    const auto value = ReadAmountText(balance);
    if (first == balance.end() || (value && value->units == 0)) sign = ' ';
}

void PutAccounts(CHostRequest& request, const TranRecord& rec) {
    constexpr std::int32_t kTransfer = 0x40000;
    constexpr std::int32_t kTransferFromLastDigits = 0x8;
    const std::span<const char> account = Field(rec, "szAccount").first(16);
    if (rec.lTransFlags & kTransfer) {
        Put(Field(request, "############"),
            (rec.lTransFlags & kTransferFromLastDigits) ? account.subspan(4) : account.first(12));
        Put(Field(request, "<Tfr-to-acct-no>"), Field(rec, "szTransferAccount").first(16));
    } else {
        Put(Field(request, "############"), account.subspan(4));
    }
}

// With a transfer code the entry says how many leading characters of the
// transfer account the host wants, right-aligned in the account column; a
// count outside 0 to 16 from a damaged table is held to that range.
void PutTransferOrHold(CHostRequest& request, const TranRecord& rec, const CHostCodeEntry& entry) {
    if (LeadingInteger(entry.strTransferCode) != 0) {
        PutText(Field(request, "TT"), entry.strTransferCode);
        std::span<char> column = Field(request, "<Tfr-to-acct-no>");
        const std::size_t n = static_cast<std::size_t>(std::clamp<std::int32_t>(entry.nAcctOrHold, 0, 16));
        Put(column.last(n), Field(rec, "szTransferAccount").first(n));
    } else {
        Field(request, "TT")[0] = '0';
        if (entry.nAcctOrHold == 1) Put(Field(request, "TT"), Field(rec, "szHoldDays").first(2));
    }
}

}  // namespace

int OverrideKindCode(char overrideKind) {
    switch (overrideKind) {
    case 'T': return 1;
    case 'S': return 2;
    default: return 0;
    }
}

std::optional<plat::Currency> ReadAmountText(std::span<const char> field) {
    const std::string_view text = FieldText(field.first(std::min<std::size_t>(field.size(), 12)));
    std::size_t at = 0;
    while (at < text.size() && text[at] == '0') ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    std::int64_t hundredths = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        hundredths = hundredths * 10 + (text[i] - '0');
    }
    if (text.empty() || (negative && at == text.size())) return std::nullopt;
    return plat::Currency::fromUnits((negative ? -hundredths : hundredths) * 100);
}

std::optional<CommDescription> BuildRequestHeader(CHostRequest& request, const RequestInputs& in) {
    const TranRecord& rec = in.rec;
    request.Clear();
    PutText(Field(request, "CORVD"), "CORVD");
    if (in.pCurrentEntry) PutText(Field(request, "code"), in.pCurrentEntry->strHostCode);
    for (std::span<char> flag : {Field(request, "C"), Field(request, "R"), Field(request, "B"), Field(request, "N"),
                                 Field(request, "W"), Field(request, "O")})
        flag[0] = 'N';
    // Three digits: an exchange of 100 seconds or more reads as 999.
    PutDigits(Field(request, "rsp"), std::clamp<std::int32_t>(in.lResponseTime, 0, 999));
    PutText(Field(request, "BANK"), "0001");
    Put(Field(request, "brch"), Field(rec, "szBranchID"));
    Put(Field(request, "WS"), Field(rec, "szStationID"));
    Put(Field(request, "telr"), Field(rec, "szTellerID"));
    PutJournalSequence(Field(request, "SEQ#"), rec);
    Put(Field(request, "mmddyy"), Field(rec, "szDate"));
    Put(Field(request, "HHMMSS"), Field(rec, "szTime"));
    if (!in.pCurrentEntry) return std::nullopt;
    return CommDescription{in.pCurrentEntry->strDescription, OverrideKindCode(in.chOverrideKind)};
}

void BuildPassbookUpdateBody(CHostRequest& request, const TranRecord& rec) {
    Put(Field(request, "############"), Field(rec, "szAccount").first(16).subspan(4));
    Field(request, "B")[0] = 'N';
    PutBookBalance(request, rec);
}

std::optional<CommDescription> BuildRequest(CHostRequest& request, RequestInputs& in) {
    std::optional<CommDescription> description = BuildRequestHeader(request, in);
    const TranRecord& rec = in.rec;
    if (rec.nReversal) {
        Field(request, "C")[0] = 'Y';
        Put(Field(request, "rev#"), Field(rec, "szRevSequence"));
    }
    if (rec.nReentry) Field(request, "R")[0] = 'Y';

    char& book = Field(request, "B")[0];
    if (rec.nBookType == 0) {
        book = 'S';
    } else if (rec.nNoBook || rec.nReentry) {
        book = 'Y';
    } else {
        book = 'N';
        PutBookBalance(request, rec);
    }

    Field(request, "N")[0] = NextDayFlag(in);
    if (rec.nNewAccount) Field(request, "W")[0] = 'Y';
    Field(request, "O")[0] = in.chOverrideKind;
    in.chOverrideKind = 'N';

    PutAccounts(request, rec);
    Put(Field(request, "$$$$$$$$cc"), LastTenDigits(Field(rec, "szTranAmt")));
    Put(Field(request, "Cash-in"), LastTenDigits(Field(rec, "szCashInAmt")));
    Put(Field(request, "On-us"), LastTenDigits(Field(rec, "szOnUsIn")));
    Put(Field(request, "Other"), LastTenDigits(Field(rec, "szOtherIn")));
    Put(Field(request, "Cash-out"), LastTenDigits(Field(rec, "szCashOutAmt")));
    if (in.pCurrentEntry) PutTransferOrHold(request, rec, *in.pCurrentEntry);
    Put(Field(request, "OSUP"), Field(rec, "szOverrideID"));
    Put(Field(request, "Ck-ser#"), Field(rec, "szCheckNum1").subspan(5, 9));
    return description;
}

}  // namespace marten
