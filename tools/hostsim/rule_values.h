// The values a rules file (and the command line) writes: durations, amounts,
// host times, passbook dates and counts. Each parser says what it expected.
#pragma once

#include "result.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace hostsim {

// "250ms", "2s", "1.5s"; at most one hour.
Result<std::chrono::milliseconds> ParseDuration(std::string_view text);

// "1234.56", "-4235.56", "12", "0.5": in cents; at most 8 digits of units.
Result<long long> ParseAmount(std::string_view text);

// "HHMMSS", a real time of day.
Result<std::string> ParseHostTime(std::string_view text);

// "MMDDYY", a real month and day.
Result<std::string> ParsePassbookDate(std::string_view text);

// A whole number from `min` to `max`.
Result<std::size_t> ParseCount(std::string_view text, std::size_t min, std::size_t max);

}  // namespace hostsim
