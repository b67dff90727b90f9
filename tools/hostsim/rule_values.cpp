/*
 * Turns single words of text into checked values. Each parser tests the form first and converts
 * afterwards, so the conversions need no error handling of their own, and a failure comes back as
 * an Error that quotes the input. ParseCount is the exception: it converts first and then judges
 * the result.
 */
#include "rule_values.h"

#include <cctype>
#include <charconv>

namespace hostsim {
namespace {

// An empty text is not a number, which protects the std::stoll calls below from throwing. The cast
// is needed because isdigit is undefined for negative char values.
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

// Checks nothing: the caller must have made sure that both characters exist and are digits.
int TwoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

Error Expected(std::string_view what, std::string_view got) {
    return Error{"expected " + std::string(what) + ", got \"" + std::string(got) + "\""};
}

}  // namespace

Result<std::chrono::milliseconds> ParseDuration(std::string_view text) {
    constexpr std::string_view kWhat = "a duration such as 250ms or 2s";
    long long scale = 0;
    std::string_view number;
    // Must be tested before "s", because "250ms" ends with that too.
    if (text.ends_with("ms")) {
        scale = 1;
        number = text.substr(0, text.size() - 2);
    } else if (text.ends_with("s")) {
        scale = 1000;
        number = text.substr(0, text.size() - 1);
    } else {
        return Expected(kWhat, text);
    }
    std::size_t dot = number.find('.');
    std::string_view whole = number.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : number.substr(dot + 1);
    // Seven digits keep the product far inside long long. A point needs digits on both sides, so
    // ".5s" and "2.s" are refused.
    if (!AllDigits(whole) || whole.size() > 7 || (dot != std::string_view::npos && !AllDigits(fraction)))
        return Expected(kWhat, text);
    long long ms = std::stoll(std::string(whole)) * scale;
    // Fractions below a millisecond are dropped: they cannot be waited for.
    long long unit = scale;
    // The unit shrinks tenfold per digit: 1.5s gives 1000 + 5 * 100 = 1500, and 1.2345s gives 1234
    // because the unit has reached 0 at the last digit.
    for (char c : fraction) {
        unit /= 10;
        ms += (c - '0') * unit;
    }
    if (ms > 3'600'000) return Error{"a duration of at most one hour, got \"" + std::string(text) + "\""};
    return std::chrono::milliseconds(ms);
}

Result<long long> ParseAmount(std::string_view text) {
    constexpr std::string_view kWhat = "an amount such as 1234.56 or -4235.56";
    std::string_view s = text;
    bool negative = s.starts_with('-');
    if (negative) s.remove_prefix(1);
    std::size_t dot = s.find('.');
    std::string_view units = s.substr(0, dot);
    std::string_view cents = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    if (!AllDigits(units) || (dot != std::string_view::npos && (!AllDigits(cents) || cents.size() > 2)))
        return Expected(kWhat, text);
    while (units.size() > 1 && units.front() == '0') units.remove_prefix(1);
    // Counted after the leading zeros are gone, so 000000012 passes as 12; the loop above keeps
    // one digit, so 0 survives.
    if (units.size() > 8) return Error{"an amount with at most 8 digits before the point, got \"" + std::string(text) + "\""};
    long long value = std::stoll(std::string(units)) * 100;
    // A single digit means tenths: 0.5 is 50 cents, and -4235.56 becomes -423556.
    if (!cents.empty()) value += (cents[0] - '0') * 10 + (cents.size() > 1 ? cents[1] - '0' : 0);
    return negative ? -value : value;
}

Result<std::string> ParseHostTime(std::string_view text) {
    // Size and digits come first, since TwoDigits relies on them. The latest time accepted is
    // 235959.
    if (text.size() != 6 || !AllDigits(text) || TwoDigits(text, 0) > 23 || TwoDigits(text, 2) > 59 ||
        TwoDigits(text, 4) > 59)
        return Expected("a time HHMMSS such as 093000", text);
    return std::string(text);
}

Result<std::string> ParsePassbookDate(std::string_view text) {
    if (text.size() != 6 || !AllDigits(text)) return Expected("a date MMDDYY such as 123191", text);
    int month = TwoDigits(text, 0), day = TwoDigits(text, 2);
    // Month and day are each held to their own range; the year may be any two digits.
    if (month < 1 || month > 12 || day < 1 || day > 31) return Expected("a date MMDDYY such as 123191", text);
    return std::string(text);
}

Result<std::size_t> ParseCount(std::string_view text, std::size_t min, std::size_t max) {
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts no sign or leading blank for an unsigned type and reports overflow
    // through ec. The end test refuses trailing characters, as in 12x.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return Expected("a number from " + std::to_string(min) + " to " + std::to_string(max), text);
    return value;
}

}  // namespace hostsim
