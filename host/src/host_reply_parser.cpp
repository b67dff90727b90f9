/*
 * Turns the fixed-position characters of a host reply into typed values, using field places fixed
 * by the layout tables. KindOf reads the status character that tells which reader applies. An
 * accept goes through ParseAccept into the transaction record; a passbook page goes through
 * PassbookLineCount, then PassbookLineText and ReadPassbookLine for a line, and
 * NextPassbookBalance carries the balance on. The last four functions judge whether the reply is
 * complete and has text to show. No state is kept between calls.
 */
#include "host_reply_parser.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace marten {

namespace {

// The fields are looked up when the program is compiled, not per reply.
constexpr FieldLayout kBalance = kReplyLayout["balance"];
constexpr FieldLayout kSign = kReplyLayout["sign"];
constexpr FieldLayout kText = kReplyLayout["text"];
constexpr FieldLayout kCount = kPassbookPageLayout["count"];
constexpr FieldLayout kLines = kPassbookPageLayout["lines"];
constexpr FieldLayout kLineKind = kPassbookLineLayout["kind"];
constexpr FieldLayout kLineCode = kPassbookLineLayout["code"];
constexpr FieldLayout kLineDate = kPassbookLineLayout["date"];
constexpr FieldLayout kLineAmount = kPassbookLineLayout["amount"];
constexpr FieldLayout kLineSign = kPassbookLineLayout["sign"];

// A view into the reply's own buffer, not a copy, so it must not outlive the reply.
std::string_view Bytes(const CHostReply& reply, const FieldLayout& f) { return {reply.GetData() + f.offset, f.width}; }

// Empty text passes too; the callers here hand in fields of fixed, nonzero width.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits only, checked by the caller.
std::int64_t DigitsValue(std::string_view digits) {
    // The longest field read here has ten digits, which a 64-bit value holds without overflow.
    std::int64_t value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

std::string_view LineField(std::span<const char> line, const FieldLayout& f) { return {line.data() + f.offset, f.width}; }

}  // namespace

ReplyKind KindOf(char status) {
    switch (status) {
    case 'A': return ReplyKind::Accepted;
    case 'N':
    case 'R': return ReplyKind::Rejected;
    case 'T': return ReplyKind::TellerOverride;
    case 'S': return ReplyKind::SupervisorOverride;
    case 'P': return ReplyKind::Passbook;
    case 'Z': return ReplyKind::ShutDown;
    default: return ReplyKind::Invalid;
    }
}

bool ParseAccept(const CHostReply& reply, TranRecord& rec) {
    const std::string_view balance = Bytes(reply, kBalance);
    // The no-balance value is itself ten digits, so the digit check alone would let it through as
    // an amount.
    if (balance == "9999999999" || !AllDigits(balance)) return false;
    std::span<char> to = Field(rec, "szBalance");
    // The point goes between units and cents: "0000123456" becomes "00001234.56", with the
    // terminator at index 11.
    std::memcpy(to.data(), balance.data(), 8);
    to[8] = '.';
    std::memcpy(to.data() + 9, balance.data() + 8, 2);
    to[11] = '\0';
    rec.chBalanceSign = Bytes(reply, kSign)[0];
    return true;
}

int PassbookLineCount(const CHostReply& reply) {
    const std::string_view count = Bytes(reply, kCount);
    if (!AllDigits(count)) return 0;
    // A page that claims 99 lines is read as 54.
    return std::min(static_cast<int>(DigitsValue(count)), kMaxPassbookLines);
}

std::span<const char> PassbookLineText(const CHostReply& reply, int index) {
    // Only the record's capacity is checked here, not the page's own count, so callers stop at
    // PassbookLineCount.
    if (index < 0 || index >= kMaxPassbookLines) return {};
    const std::size_t width = kPassbookLineLayout.length;
    return {reply.GetData() + kLines.offset + static_cast<std::size_t>(index) * width, width};
}

std::optional<PassbookLine> ReadPassbookLine(std::span<const char> text) {
    if (text.size() != kPassbookLineLayout.length) return std::nullopt;
    const std::string_view code = LineField(text, kLineCode);
    const std::string_view date = LineField(text, kLineDate);
    const std::string_view amount = LineField(text, kLineAmount);
    if (!AllDigits(code) || !AllDigits(date) || !AllDigits(amount)) return std::nullopt;
    const int month = static_cast<int>(DigitsValue(date.substr(0, 2)));
    const int day = static_cast<int>(DigitsValue(date.substr(2, 2)));
    const int yy = static_cast<int>(DigitsValue(date.substr(4, 2)));
    // Two-digit years split at 90: 89 is 2089 and 90 is 1990. An impossible month or day gives no
    // date.
    const std::optional<plat::Date> when = plat::Date::fromCivil(yy < 90 ? 2000 + yy : 1900 + yy, month, day);
    if (!when) return std::nullopt;
    PassbookLine line;
    line.chKind = LineField(text, kLineKind)[0];
    line.nCode = static_cast<std::int16_t>(DigitsValue(code));
    line.dtDate = *when;
    // The digits are hundredths, scaled up to the currency's own units; ten digits leave ample
    // room in 64 bits.
    line.curAmount = plat::Currency::fromUnits(DigitsValue(amount) * (plat::Currency::kScale / 100));
    line.bNegative = LineField(text, kLineSign)[0] == '-';
    return line;
}

plat::Currency NextPassbookBalance(plat::Currency balance, const PassbookLine& line) {
    const bool takesOff = (line.chKind == 'W' && !line.bNegative) ||
                          ((line.chKind == 'D' || line.chKind == 'I') && line.bNegative);
    std::int64_t result = 0;
    const bool overflow = takesOff ? __builtin_sub_overflow(balance.units, line.curAmount.units, &result)
                                   : __builtin_add_overflow(balance.units, line.curAmount.units, &result);
    if (overflow) {
        // Taking off a positive amount or adding a negative one overflows downwards; the other two
        // cases overflow upwards.
        const bool down = takesOff == (line.curAmount.units > 0);
        result = down ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return plat::Currency::fromUnits(result);
}

bool ReplyEnds(const CHostReply& reply) {
    return std::string_view(reply.GetData(), CHostReply::kLength).find("~E") != std::string_view::npos;
}

bool ReplyFillsRecord(const CHostReply& reply) {
    // The transport ends a read without its marker once the reply is within
    // the marker's length of the buffer's end.
    constexpr std::size_t kMarkerLength = 2;
    // With 1,219 characters, 1,217 or more before the first NUL count as a full record.
    return ::strnlen(reply.GetData(), CHostReply::kLength) >= CHostReply::kLength - kMarkerLength;
}

bool IsValidMessageText(const CHostReply& reply) {
    // Unlike ReplyEnds, this looks for the marker in the text field only, not in the header
    // characters.
    const std::string_view text = Bytes(reply, kText);
    return text.find("~E") != std::string_view::npos && text.find_first_not_of(' ') != std::string_view::npos;
}

bool HasTextToShow(const CHostReply& reply) {
    // The last position cannot start a two-character marker.
    const std::string_view text = Bytes(reply, kText).substr(0, kText.width - 1);
    const std::size_t first = text.find_first_not_of(' ');
    // Text that is all blanks has no marker at its start, so it counts as something to show.
    return first == std::string_view::npos || Bytes(reply, kText).substr(first, 2) != "~E";
}

}  // namespace marten
