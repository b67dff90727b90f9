/*
 * Turns one passbook line into a JSON log record and works out the balance it leaves. The date,
 * balance and kind helpers return nullopt for a value they cannot represent, and the caller
 * chooses what to show instead. The JSON writer puts null for such a date and the plain number for
 * such a kind.
 */
#include "passbook_line.h"

#include "platform/base/json_string.h"

#include <cmath>
#include <cstdio>

namespace siskin {

namespace {

// Automation dates run from 100-01-01 to 9999-12-31.
constexpr double kFirstDay = -657434.0;
constexpr double kPastLastDay = 2958466.0;

}  // namespace

std::optional<std::string> EntryDateText(plat::Date date) {
    const double v = date.value;
    // The fraction of an automation date is a time of day even when the value is negative, so
    // -657434.75 still lies on the first day and the lower bound is one below it. For the same
    // reason everything between -1 and 1 belongs to day 0.
    if (!std::isfinite(v) || (v > -1.0 && v < 1.0) || v <= kFirstDay - 1.0 || v >= kPastLastDay) return std::nullopt;
    const plat::CivilDateTime c = date.toCivil();
    // The time of day rounds to the second, which can carry the last day over.
    if (c.year < 100 || c.year > 9999) return std::nullopt;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
    return std::string(text);
}

std::optional<plat::Currency> BalanceAfter(const PassbookLine& line) {
    const bool takesOff = (line.nKind == 'W' && !line.bNegative) ||
                          ((line.nKind == 'D' || line.nKind == 'I') && line.bNegative);
    std::int64_t after = 0;
    // The builtins return true on overflow, and the wrapped result in after is then not used.
    const bool overflow = takesOff ? __builtin_sub_overflow(line.curBalance.units, line.curAmount.units, &after)
                                   : __builtin_add_overflow(line.curBalance.units, line.curAmount.units, &after);
    if (overflow) return std::nullopt;
    return plat::Currency::fromUnits(after);
}

std::optional<unsigned char> KindByte(std::int16_t kind) {
    // A negative code and its unsigned form give the same byte: -28 and 228 both become 0xE4.
    if (kind < -128 || kind > 255) return std::nullopt;
    return static_cast<unsigned char>(kind);
}

std::string PrintLineJson(const PassbookLine& line) {
    std::string out = "{\"call\":\"PrintLine\",\"code\":" + std::to_string(line.nLineCode) + ",\"date\":";
    const std::optional<std::string> date = EntryDateText(line.dtEntry);
    out += date ? "\"" + *date + "\"" : "null";
    out += ",\"balance\":\"" + line.curBalance.toFixed4() + "\",\"amount\":\"" + line.curAmount.toFixed4() +
           "\",\"kind\":";
    if (const std::optional<unsigned char> byte = KindByte(line.nKind))
        out += plat::jsonString(std::string(1, static_cast<char>(*byte)), plat::JsonText::Windows1252);
    else
        out += std::to_string(line.nKind);
    out += line.bNegative ? ",\"negative\":true}" : ",\"negative\":false}";
    return out;
}

std::string FinishPrintJson() { return "{\"call\":\"FinishPrint\"}"; }

}  // namespace siskin
