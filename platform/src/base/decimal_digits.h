// Turning decimal digit strings into a Currency, shared by the invariant and
// the locale parsers, which differ only in how they find the digits.
#pragma once

#include "platform/base/currency.h"

#include <optional>
#include <string_view>

namespace plat::detail {

// whole and fraction hold only '0'..'9' (either may be empty). Fraction
// digits past the fourth are rounded half to even. nullopt on overflow.
std::optional<Currency> currencyFromDigits(bool negative, std::string_view whole,
                                           std::string_view fraction);

}  // namespace plat::detail
