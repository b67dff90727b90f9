/*
 * Converts between calendar fields, ISO text and automation dates, which are doubles counting days
 * from 1899-12-30 with the time of day as the fraction. Parsing reads fixed-width digit groups
 * through a shared position and leaves range checks to fromCivil, so both routes into a Date obey
 * the same limits. Formatting goes the other way through toCivil, which rounds to whole seconds.
 */
#include "platform/base/date.h"

#include "base/civil_days.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace plat {
namespace {

// Day 0 of automation dates, which is -25569 when counted from 1970. It is subtracted on the way
// into a Date and added back on the way out.
constexpr std::int64_t kEpochDay = detail::daysFromCivil(1899, 12, 30);   // relative to 1970
constexpr int kSecondsPerDay = 86400;
// The years automation dates can hold.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;
constexpr double kMaxDays = 3000000.0;   // a little past 9999-12-31

// Exactly count digits at text[at...], advancing at.
std::optional<int> fixedDigits(std::string_view text, std::size_t& at, std::size_t count) {
    // Needs at <= text.size(), or the unsigned subtraction would wrap. On failure at stays where
    // it was.
    if (text.size() - at < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += count;
    return value;
}

bool expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

struct Hms {
    int hour, minute, second;
};

// Checks the shape alone: "25:99:00" passes here and is turned down later by fromCivil.
std::optional<Hms> parseTime(std::string_view text, std::size_t& at) {
    const auto hour = fixedDigits(text, at, 2);
    if (!hour || !expect(text, at, ':')) return std::nullopt;
    const auto minute = fixedDigits(text, at, 2);
    if (!minute || !expect(text, at, ':')) return std::nullopt;
    const auto second = fixedDigits(text, at, 2);
    if (!second) return std::nullopt;
    return Hms{*hour, *minute, *second};
}

}  // namespace

std::optional<Date> Date::fromCivil(int year, int month, int day, int hour, int minute,
                                    int second) {
    // The month is tested before daysInMonth is called, so that function is never asked about a
    // month outside 1 to 12.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
        day > detail::daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    const auto days = static_cast<double>(detail::daysFromCivil(year, month, day) - kEpochDay);
    const double time = (hour * 3600 + minute * 60 + second) / double(kSecondsPerDay);
    // Before the epoch the time still runs forward: day -1 at 06:00 is -1.25.
    return Date{days < 0 ? days - time : days + time};
}

CivilDateTime Date::toCivil() const {
    // Must come before the cast below, since NaN, infinity or a huge value has no defined integer
    // conversion. Such dates yield a default CivilDateTime.
    if (!std::isfinite(value) || std::fabs(value) > kMaxDays) return CivilDateTime{};
    const double whole = std::trunc(value);
    std::int64_t days = static_cast<std::int64_t>(whole);
    // The fraction counts forward from midnight even on negative days, hence fabs: -1.25 splits
    // into day -1 and 0.25 * 86400 = 21600 seconds, which is 06:00 on 1899-12-29.
    std::int64_t seconds = std::llround(std::fabs(value - whole) * kSecondsPerDay);
    if (seconds >= kSecondsPerDay) {   // rounded up to the next midnight
        ++days;
        seconds -= kSecondsPerDay;
    }
    const detail::CivilDay date = detail::civilFromDays(days + kEpochDay);
    CivilDateTime civil;
    civil.year = static_cast<int>(date.year);
    civil.month = date.month;
    civil.day = date.day;
    civil.hour = static_cast<int>(seconds / 3600);
    civil.minute = static_cast<int>(seconds / 60 % 60);
    civil.second = static_cast<int>(seconds % 60);
    civil.dayOfWeek = detail::dayOfWeekFromDays(days + kEpochDay);
    return civil;
}

std::string Date::toIso() const {
    const CivilDateTime c = toCivil();
    char text[40];
    // A time of exactly midnight is left out, so a date at 00:00:00 reads the same as a date given
    // without a time.
    if (c.hour == 0 && c.minute == 0 && c.second == 0) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day,
                      c.hour, c.minute, c.second);
    }
    return text;
}

std::optional<Date> Date::parseIso(std::string_view text) {
    std::size_t at = 0;
    // Eight characters can only be a bare time, as the shortest date form takes ten. It lands on
    // day 0, so "06:00:00" becomes 0.25. parseTime consumes exactly eight characters, so no check
    // for leftovers is needed.
    if (text.size() == 8) {
        const auto time = parseTime(text, at);
        if (!time) return std::nullopt;
        return fromCivil(1899, 12, 30, time->hour, time->minute, time->second);
    }
    const auto year = fixedDigits(text, at, 4);
    if (!year || !expect(text, at, '-')) return std::nullopt;
    const auto month = fixedDigits(text, at, 2);
    if (!month || !expect(text, at, '-')) return std::nullopt;
    const auto day = fixedDigits(text, at, 2);
    if (!day) return std::nullopt;
    if (at == text.size()) return fromCivil(*year, *month, *day);
    if (!expect(text, at, 'T')) return std::nullopt;
    const auto time = parseTime(text, at);
    if (!time || at != text.size()) return std::nullopt;
    return fromCivil(*year, *month, *day, time->hour, time->minute, time->second);
}

}  // namespace plat
