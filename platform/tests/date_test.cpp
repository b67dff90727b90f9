/*
 * Checks the conversion of a day-count double to and from calendar fields and ISO text. Day 0 is
 * 1899-12-30. The whole part of the value counts days from there, and the fraction, taken without
 * its sign, is the time of day, so -1.25 is 06:00 on December 29. The tests walk tables of cases,
 * and a refused input shows as an empty optional.
 */
#include "platform/base/date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plat {
namespace {

// The last field of civil is the weekday, from 1 for Sunday to 7 for Saturday: 1899-12-30 was a
// Saturday, hence its 7.
struct CivilCase {
    double value;
    CivilDateTime civil;
};

// Both directions: these values are exactly what fromCivil gives.
const CivilCase kCivilCases[] = {
    {0.0, {1899, 12, 30, 0, 0, 0, 7}},
    {1.0, {1899, 12, 31, 0, 0, 0, 1}},
    {-1.0, {1899, 12, 29, 0, 0, 0, 6}},
    {-1.25, {1899, 12, 29, 6, 0, 0, 6}},
    {-2.75, {1899, 12, 28, 18, 0, 0, 5}},
    {2.5, {1900, 1, 1, 12, 0, 0, 2}},
    {60.0, {1900, 2, 28, 0, 0, 0, 4}},   // 1900 has no February 29
    {61.0, {1900, 3, 1, 0, 0, 0, 5}},
    {36585.0, {2000, 2, 29, 0, 0, 0, 3}},
    {46027.375, {2026, 1, 5, 9, 0, 0, 2}},
    {-657434.0, {100, 1, 1, 0, 0, 0, 6}},
    {2958465.0 + 86399.0 / 86400.0, {9999, 12, 31, 23, 59, 59, 6}},
};

TEST(DateTest, ConvertsToAndFromTheCalendar) {
    for (const CivilCase& c : kCivilCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Date{c.value}.toCivil(), c.civil);
        // The weekday is not passed in, since the six other fields already fix the moment.
        const auto d = Date::fromCivil(c.civil.year, c.civil.month, c.civil.day, c.civil.hour,
                                       c.civil.minute, c.civil.second);
        ASSERT_TRUE(d.has_value());
        EXPECT_DOUBLE_EQ(d->value, c.value);
    }
}

TEST(DateTest, RoundsToTheNearestSecond) {
    const double halfSecond = 0.5 / 86400.0;
    // The fourth value lies 0.05 s before the end of December 29 and has to carry forward to
    // December 30. Rounding the double itself would give -2.0, which is December 28.
    const std::pair<double, CivilDateTime> cases[] = {
        {1.0 + 1.4 / 86400.0, {1899, 12, 31, 0, 0, 1, 1}},
        {1.0 + 1.6 / 86400.0, {1899, 12, 31, 0, 0, 2, 1}},
        {1.0 - halfSecond / 10, {1899, 12, 31, 0, 0, 0, 1}},   // up to the next midnight
        {-1.0 - (1.0 - halfSecond / 10), {1899, 12, 30, 0, 0, 0, 7}},
        {-0.5, {1899, 12, 30, 12, 0, 0, 7}},   // same time of day as 0.5
    };
    for (const auto& [value, civil] : cases) EXPECT_EQ(Date{value}.toCivil(), civil) << value;
}

TEST(DateTest, ValuesBeyondAnyCalendarGiveTheEpoch) {
    // 1e300 is finite, but converting it to an integer day number would be undefined behaviour, so
    // the range has to be checked before the conversion.
    const double cases[] = {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e300};
    for (const double value : cases) EXPECT_EQ(Date{value}.toCivil(), CivilDateTime{}) << value;
}

TEST(DateTest, FromCivilRefusesImpossibleDates) {
    // Hour 24 and second 60 are refused, not carried over. The last two rows sit just outside the
    // years 100 and 9999, which kCivilCases accepts.
    const int cases[][6] = {
        {2026, 13, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},   {2026, 2, 29, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0}, {2026, 2, 30, 0, 0, 0},  {2026, 4, 31, 0, 0, 0},
        {2026, 1, 0, 0, 0, 0},  {2026, 1, 1, 24, 0, 0},  {2026, 1, 1, 0, 60, 0},
        {2026, 1, 1, 0, 0, 60}, {2026, 1, 1, -1, 0, 0},  {99, 12, 31, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Date::fromCivil(c[0], c[1], c[2], c[3], c[4], c[5]))
            << c[0] << "-" << c[1] << "-" << c[2] << " " << c[3] << ":" << c[4] << ":" << c[5];
    }
}

TEST(DateTest, IsoTextBothWays) {
    const std::pair<const char*, double> cases[] = {
        {"2026-12-22T09:05:00", 46378.0 + (9 * 3600 + 5 * 60) / 86400.0},
        {"2026-12-22", 46378.0},
        {"1899-12-30T12:00:00", 0.5},
        {"1899-12-29T06:00:00", -1.25},
        {"0100-01-01", -657434.0},
    };
    // A value at midnight is written as the date alone, without T00:00:00.
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Date{value}.toIso(), text);
        const auto parsed = Date::parseIso(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_DOUBLE_EQ(parsed->value, value);
    }
}

TEST(DateTest, ParsesATimeAloneOnTheEpochDay) {
    const auto d = Date::parseIso("18:30:15");
    ASSERT_TRUE(d.has_value());
    EXPECT_LT(d->value, 1.0);
    EXPECT_EQ(d->toCivil(), (CivilDateTime{1899, 12, 30, 18, 30, 15, 7}));
}

TEST(DateTest, ParseIsoRefusesOtherForms) {
    // "+026-12-22" is as long as a good date, so checking the length is not enough: the sign
    // stands where a digit must be.
    const char* const cases[] = {
        "",           "2026-12-2",           "2026-1-22",          "26-12-22",
        "2026/12/22", "2026-12-22 09:05:00", "2026-12-22T09:05",   "2026-12-22T",
        "2026-13-01", "2026-02-30",          "2026-12-22T24:00:00", "9:05:00",
        "09:05",      "09:05:00Z",           "2026-12-22x",        "+026-12-22",
    };
    for (const char* text : cases) EXPECT_FALSE(Date::parseIso(text)) << text;
}

}  // namespace
}  // namespace plat
