// The automation currency type: a signed 64-bit count of 1/10,000 units.
//
// Arithmetic is exact; text conversions here are invariant (a '.' decimal
// point, no grouping). Locale-dependent formatting and parsing live in
// regional.h.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct Currency {
    std::int64_t units = 0;   // value × 10,000

    static constexpr std::int64_t kScale = 10000;

    static constexpr Currency fromUnits(std::int64_t u) { return Currency{u}; }
    // Whole and fractional parts, the fraction in 1/10,000 (0..9999) with the sign of the whole.
    // A value out of range saturates at the nearer end rather than wrapping.
    static Currency fromParts(std::int64_t whole, std::int64_t tenThousandths);
    // Rounded half to even to four decimals, as automation converts; nullopt outside the range.
    static std::optional<Currency> fromDouble(double value);

    double toDouble() const { return static_cast<double>(units) / kScale; }

    // "-1234.5600": always four decimals (the form tools print).
    std::string toFixed4() const;

    // Invariant text: optional sign, digits, optional '.' and up to four
    // decimals (more are rounded half to even). nullopt when it does not parse
    // or overflows.
    static std::optional<Currency> parseInvariant(std::string_view text);

    auto operator<=>(const Currency&) const = default;
};

}  // namespace plat
