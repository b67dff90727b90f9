#include "base/decimal_digits.h"

#include <cstdint>

namespace plat::detail {

std::optional<Currency> currencyFromDigits(bool negative, std::string_view whole,
                                           std::string_view fraction) {
    using Wide = unsigned __int128;
    // The magnitude of the most negative value is one more than the largest positive.
    const Wide limit = static_cast<Wide>(INT64_MAX) + (negative ? 1 : 0);
    Wide units = 0;
    for (const char c : whole) {
        units = units * 10 + static_cast<unsigned>(c - '0');
        if (units > limit) return std::nullopt;   // stops long before Wide could overflow
    }
    for (std::size_t i = 0; i < 4; ++i) {
        units = units * 10 + (i < fraction.size() ? static_cast<unsigned>(fraction[i] - '0') : 0u);
    }
    if (fraction.size() > 4) {
        const char next = fraction[4];
        const bool moreAfter = fraction.substr(5).find_first_not_of('0') != std::string_view::npos;
        if (next > '5' || (next == '5' && (moreAfter || units % 2 == 1))) ++units;
    }
    if (units > limit) return std::nullopt;
    const auto magnitude = static_cast<std::uint64_t>(units);
    // Unsigned negation, then the conversion that C++20 defines as modular.
    return Currency::fromUnits(static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude));
}

}  // namespace plat::detail
