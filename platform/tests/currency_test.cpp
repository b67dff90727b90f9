/*
 * Checks a money type that holds a signed 64-bit count of ten-thousandths, so 1.0000 is 10000
 * units. Doubles and text are rounded half to even and give no value when they do not fit, whereas
 * building from a whole and a fraction clamps to the nearest end of the range. Printing is checked
 * on its own and then against parsing.
 */
#include "platform/base/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plat {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// The negative side reaches one unit further than the positive, so kMin cannot be negated in 64
// bits.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// 0.00025 is 2.5 units and goes to the even 2, while 0.00035 is 3.5 and goes to 4; negative
// amounts mirror this. 0.0000625 is 0.625 of a unit, more than half, and becomes 1.
TEST(CurrencyTest, FromDoubleRoundsHalfToEven) {
    const std::pair<double, std::int64_t> cases[] = {
        {1234.56, 12345600},   {-1234.56, -12345600}, {0.0, 0},
        {0.00025, 2},          {0.00035, 4},          {0.00045, 4},   // exact halves
        {-0.00025, -2},        {-0.00035, -4},        {1.23445, 12344},
        {0.0000625, 1},        {0.00004, 0},          {1e14, 1000000000000000000},
    };
    for (const auto& [value, units] : cases) {
        SCOPED_TRACE(value);
        const auto c = Currency::fromDouble(value);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->units, units);
    }
}

// 1e15 would need 10^19 units, past the 64-bit limit of about 9.22 * 10^18. The last value lies
// just beyond the largest amount, which ends in .5807.
TEST(CurrencyTest, FromDoubleRefusesWhatDoesNotFit) {
    const double cases[] = {
        std::nan(""), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 1e15, -1e15, 922337203685477.6,
    };
    for (const double value : cases) EXPECT_FALSE(Currency::fromDouble(value)) << value;
}

TEST(CurrencyTest, FromPartsTakesTheSignOfTheWhole) {
    EXPECT_EQ(Currency::fromParts(12, 3400).units, 123400);
    // Whole and fraction add up: -10000 - 5000 = -15000. With a whole of zero, the fraction alone
    // carries the sign.
    EXPECT_EQ(Currency::fromParts(-1, -5000).units, -15000);
    EXPECT_EQ(Currency::fromParts(0, -5000).units, -5000);
    // Out of range saturates rather than wrapping to the other sign.
    EXPECT_EQ(Currency::fromParts(kMax / 10000 + 1, 0).units, kMax);
    EXPECT_EQ(Currency::fromParts(-(kMax / 10000) - 1, 0).units, kMin);
    // The whole part still fits here, but a fraction of 9999 exceeds the 5807 left, so the sum has
    // to clamp too.
    EXPECT_EQ(Currency::fromParts(kMax / 10000, 9999).units, kMax);
}

// For -5 units the whole part is zero and cannot show the sign, so the minus must come from the
// amount itself.
TEST(CurrencyTest, ToFixed4AlwaysShowsFourDecimals) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {-12345600, "-1234.5600"}, {0, "0.0000"},   {5, "0.0005"},  {-5, "-0.0005"},
        {10000, "1.0000"},         {kMax, "922337203685477.5807"},
        {kMin, "-922337203685477.5808"},
    };
    for (const auto& [units, text] : cases) EXPECT_EQ(Currency::fromUnits(units).toFixed4(), text);
}

// 1.23455 is 12345.5 units and 1.23465 is 12346.5, so both round to 12346. Digits further on still
// count: 1.234650001 is past the half and gives 12347. Leading zeros do not count towards
// overflow.
TEST(CurrencyTest, ParsesInvariantText) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"12.5", 125000},
        {"-0.0001", -1},
        {"+3", 30000},
        {".5", 5000},
        {"5.", 50000},
        {"-0", 0},
        {"0000000000000000000000001", 10000},
        {"1.23455", 12346},      // half, to even (up)
        {"1.23465", 12346},      // half, to even (down)
        {"1.234650001", 12347},  // more than half
        {"1.23464999", 12346},
        {"922337203685477.5807", kMax},
        {"-922337203685477.5808", kMin},
        {"-922337203685477.58075", kMin},   // rounds to even at the very edge
    };
    for (const auto& [text, units] : cases) {
        SCOPED_TRACE(text);
        const auto c = Currency::parseInvariant(text);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->units, units);
    }
}

// The half unit in 922337203685477.58075 rounds up to one more than kMax and is refused, though
// the same digits with a minus sign just reach kMin.
TEST(CurrencyTest, RefusesGarbageAndOverflow) {
    const char* const cases[] = {
        "", "-", "+", ".", "-.", "1.2.3", "1,000", " 1", "1 ", "1e5", "--1", "+-1", "0x10",
        "12a", "922337203685477.5808", "922337203685477.58075", "-922337203685477.5809",
        "99999999999999999999999999",
    };
    for (const char* text : cases) EXPECT_FALSE(Currency::parseInvariant(text)) << text;
}

// Four decimals hold a unit count exactly, so no rounding enters and even both ends of the range
// come back unchanged.
TEST(CurrencyTest, FixedTextParsesBackToTheSameValue) {
    const std::int64_t cases[] = {kMin, kMin + 1, -123456789, -1, 0, 1, 99990000, kMax};
    for (const std::int64_t units : cases) {
        const auto text = Currency::fromUnits(units).toFixed4();
        EXPECT_EQ(Currency::parseInvariant(text), Currency::fromUnits(units)) << text;
    }
}

}  // namespace
}  // namespace plat
