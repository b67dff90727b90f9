// The automation date: days since 1899-12-30, the time of day as the fraction.
//
// Before 1899-12-30 the integer part counts days backwards while the fraction
// still moves forward within the day (-1.25 is 1899-12-29 06:00), as automation
// dates do. Conversions round to the nearest second.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct CivilDateTime {
    int year = 1899;
    int month = 12;       // 1..12
    int day = 30;         // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 7;    // 1 = Sunday ... 7 = Saturday

    bool operator==(const CivilDateTime&) const = default;
};

struct Date {
    double value = 0.0;

    // nullopt for an impossible date (month 13, February 30, hour 24, ...).
    static std::optional<Date> fromCivil(int year, int month, int day,
                                         int hour = 0, int minute = 0, int second = 0);

    // A value that is no date at all (NaN, infinite, millennia out of range)
    // gives the default, 1899-12-30 00:00:00.
    CivilDateTime toCivil() const;

    // "2026-12-22T09:05:00"; "2026-12-22" when there is no time of day.
    std::string toIso() const;
    // YYYY-MM-DD, YYYY-MM-DDTHH:MM:SS or HH:MM:SS (a time alone is on 1899-12-30).
    static std::optional<Date> parseIso(std::string_view text);

    bool operator==(const Date&) const = default;
};

}  // namespace plat
