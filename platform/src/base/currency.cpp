/*
 * Converts amounts held as a signed 64-bit count of ten-thousandths from whole and fractional
 * parts, doubles and text, and back to text. The ways in treat range differently: building from
 * parts clamps to an end of the range, while the double and text paths answer nullopt. The text
 * parser just finds the sign and the digits, and leaves scaling, rounding and the range check to
 * currencyFromDigits.
 */
#include "platform/base/currency.h"

#include "base/decimal_digits.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace plat {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Clamps instead of wrapping. The addition can overflow only when both terms have the same sign,
// so the sign of whole tells which end of the range to return.
std::int64_t saturatingUnits(std::int64_t whole, std::int64_t tenThousandths) {
    std::int64_t scaled = 0;
    std::int64_t sum = 0;
    if (__builtin_mul_overflow(whole, Currency::kScale, &scaled) ||
        __builtin_add_overflow(scaled, tenThousandths, &sum)) {
        const bool negative = whole < 0 || (whole == 0 && tenThousandths < 0);
        return negative ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    }
    return sum;
}

}  // namespace

Currency Currency::fromParts(std::int64_t whole, std::int64_t tenThousandths) {
    return fromUnits(saturatingUnits(whole, tenThousandths));
}

std::optional<Currency> Currency::fromDouble(double value) {
    // nearbyint rounds half to even in the default rounding mode.
    const double scaled = std::nearbyint(value * kScale);
    // 2^63 is exact as a double; anything at or above it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(scaled >= -kLimit && scaled < kLimit)) return std::nullopt;   // also NaN
    // Casting a double outside the int64 range is undefined behaviour, so the range test has to
    // come before this.
    return fromUnits(static_cast<std::int64_t>(scaled));
}

// The sign is written apart from the digits because a whole part of 0 could not carry it: units of
// -5 give "-0.0005".
std::string Currency::toFixed4() const {
    const bool negative = units < 0;
    // Unsigned so that the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%04llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / kScale),
                  static_cast<unsigned long long>(magnitude % kScale));
    return text;
}

std::optional<Currency> Currency::parseInvariant(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t at = 0;
    while (at < text.size() && isDigit(text[at])) ++at;
    const std::string_view whole = text.substr(0, at);
    std::string_view fraction;
    if (at < text.size() && text[at] == '.') {
        const std::size_t start = ++at;
        while (at < text.size() && isDigit(text[at])) ++at;
        fraction = text.substr(start, at - start);
    }
    // Digits on one side of the point are enough, so "5." and ".5" parse. A lone "." or "-" fails,
    // as does anything left over, such as a blank or an exponent.
    if (at != text.size() || (whole.empty() && fraction.empty())) return std::nullopt;
    return detail::currencyFromDigits(negative, whole, fraction);
}

}  // namespace plat
