#include "host_reply_parser.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace marten {

namespace {

std::string_view Bytes(const CHostReply& reply, std::string_view name) {
    const FieldLayout& f = kReplyLayout[name];
    return {reply.GetData() + f.offset, f.width};
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits only, checked by the caller.
std::int64_t DigitsValue(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

std::string_view LineField(std::span<const char> line, std::string_view name) {
    const FieldLayout& f = kPassbookLineLayout[name];
    return {line.data() + f.offset, f.width};
}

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
    const std::string_view balance = Bytes(reply, "balance");
    if (balance == "9999999999" || !AllDigits(balance)) return false;
    std::span<char> to = Field(rec, "szBalance");
    std::memcpy(to.data(), balance.data(), 8);
    to[8] = '.';
    std::memcpy(to.data() + 9, balance.data() + 8, 2);
    to[11] = '\0';
    rec.chBalanceSign = Bytes(reply, "sign")[0];
    return true;
}

int PassbookLineCount(const CHostReply& reply) {
    const FieldLayout& f = kPassbookPageLayout["count"];
    const std::string_view count(reply.GetData() + f.offset, f.width);
    if (!AllDigits(count)) return 0;
    return std::min(static_cast<int>(DigitsValue(count)), kMaxPassbookLines);
}

std::span<const char> PassbookLineText(const CHostReply& reply, int index) {
    if (index < 0 || index >= kMaxPassbookLines) return {};
    const std::size_t width = kPassbookLineLayout.length;
    return {reply.GetData() + kPassbookPageLayout["lines"].offset + static_cast<std::size_t>(index) * width, width};
}

std::optional<PassbookLine> ReadPassbookLine(std::span<const char> text) {
    if (text.size() != kPassbookLineLayout.length) return std::nullopt;
    const std::string_view code = LineField(text, "code");
    const std::string_view date = LineField(text, "date");
    const std::string_view amount = LineField(text, "amount");
    if (!AllDigits(code) || !AllDigits(date) || !AllDigits(amount)) return std::nullopt;
    const int month = static_cast<int>(DigitsValue(date.substr(0, 2)));
    const int day = static_cast<int>(DigitsValue(date.substr(2, 2)));
    const int yy = static_cast<int>(DigitsValue(date.substr(4, 2)));
    const std::optional<plat::Date> when = plat::Date::fromCivil(yy < 90 ? 2000 + yy : 1900 + yy, month, day);
    if (!when) return std::nullopt;
    PassbookLine line;
    line.chKind = LineField(text, "kind")[0];
    line.nCode = static_cast<std::int16_t>(DigitsValue(code));
    line.dtDate = *when;
    line.curAmount = plat::Currency::fromUnits(DigitsValue(amount) * (plat::Currency::kScale / 100));
    line.bNegative = LineField(text, "sign")[0] == '-';
    return line;
}

plat::Currency NextPassbookBalance(plat::Currency balance, const PassbookLine& line) {
    const bool takesOff = (line.chKind == 'W' && !line.bNegative) ||
                          ((line.chKind == 'D' || line.chKind == 'I') && line.bNegative);
    std::int64_t result = 0;
    const bool overflow = takesOff ? __builtin_sub_overflow(balance.units, line.curAmount.units, &result)
                                   : __builtin_add_overflow(balance.units, line.curAmount.units, &result);
    if (overflow) {
        const bool down = takesOff == (line.curAmount.units > 0);
        result = down ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return plat::Currency::fromUnits(result);
}

bool IsValidMessageText(const CHostReply& reply) {
    const std::string_view text = Bytes(reply, "text");
    return text.find("~E") != std::string_view::npos && text.find_first_not_of(' ') != std::string_view::npos;
}

bool HasTextToShow(const CHostReply& reply) {
    // The last position cannot start a two-character marker.
    const std::string_view text = Bytes(reply, "text").substr(0, kReplyLayout["text"].width - 1);
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos || Bytes(reply, "text").substr(first, 2) != "~E";
}

}  // namespace marten
