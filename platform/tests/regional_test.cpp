/*
 * Checks how locale settings are read from a Windows-style INI file and used to write and read
 * money, and to read dates. The settings tests put a win.ini in a temporary Windows directory and
 * compare what the readers return. The number and date tests skip the file and pass settings
 * objects straight to formatNumber, parseCurrency and parseDateTime, mostly as tables of input and
 * expected result. Round trips and seeded random text then tie the functions together: what one
 * writes, the other must read back unchanged.
 */
#include "platform/config/regional.h"

#include "inotify_watches.h"
#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace plat {
namespace {

// Leaves timeSeparator at its default, which is why "14:30" still parses under these settings. The
// dot serves as both thousand and date separator, so a parser cannot tell a number from a date by
// the character alone.
RegionalSettings german() {
    RegionalSettings s;
    s.decimalSeparator = ",";
    s.thousandSeparator = ".";
    s.negativeNumberStyle = 1;
    s.dateSeparator = ".";
    s.shortDatePicture = "dd.MM.yyyy";
    s.timePicture = "HH:mm:ss";
    s.amSymbol = "";
    s.pmSymbol = "";
    return s;
}

// A default-constructed object is the US English locale, so changing a default member value
// changes what many rows below expect.
const RegionalSettings kUs;
const RegionalSettings kGerman = german();

// Takes the raw count of ten-thousandths, not whole currency units: units(12345678) is 1234.5678.
Currency units(std::int64_t u) { return Currency::fromUnits(u); }

TEST(RegionalSettingsTest, ReadFromWinIni) {
    testing::TempWindowsDir dir;
    // The sDecimal under [windows] is a decoy that must not win over the one in [Intl]. The data
    // also mixes line endings and puts blanks around one equals sign, so the reader has to trim
    // both. s1159 and s2359 are present but blank, and the blank is expected to be kept.
    dir.write("WIN.INI",
              "[windows]\nsDecimal=;\n[Intl]\r\nsDecimal = ,\nsThousand=.\niNegNumber=3\n"
              "sDate=.\nsShortDate=dd.MM.yyyy\nsTime=.\nsTimeFormat=HH.mm.ss\ns1159=\n"
              "s2359=\n");
    for (const RegionalSettings& s : {userRegionalSettings(), systemRegionalSettings()}) {
        EXPECT_EQ(s.decimalSeparator, ",");
        EXPECT_EQ(s.thousandSeparator, ".");
        EXPECT_EQ(s.negativeNumberStyle, 3);
        EXPECT_EQ(s.dateSeparator, ".");
        EXPECT_EQ(s.shortDatePicture, "dd.MM.yyyy");
        EXPECT_EQ(s.timeSeparator, ".");
        EXPECT_EQ(s.timePicture, "HH.mm.ss");
        EXPECT_EQ(s.amSymbol, "");
        EXPECT_EQ(s.pmSymbol, "");
    }
}

// A process that formats one amount and ends (one tellerctl call) must not
// have started a watch of the Windows directory: ending one waits for the
// kernel. The first read of another directory leaves it unwatched.
TEST(RegionalSettingsTest, TheFirstReadStartsNoWatch) {
    testing::TempWindowsDir dir;
    dir.write("WIN.INI", "[Intl]\nsDecimal=,\n");
    // This also proves the file was really read; without it the check for a watch would pass even
    // if nothing had touched the directory.
    EXPECT_EQ(userRegionalSettings().decimalSeparator, ",");
    EXPECT_FALSE(testing::anyWatchOn(dir.path()));
}

TEST(RegionalSettingsTest, MissingOrUnusableValuesAreUsEnglish) {
    testing::TempWindowsDir dir;
    // Compares field by field, so a field added to RegionalSettings goes unchecked here until it
    // is added to this list.
    auto same = [](const RegionalSettings& a, const RegionalSettings& b) {
        return a.decimalSeparator == b.decimalSeparator && a.thousandSeparator == b.thousandSeparator &&
               a.negativeNumberStyle == b.negativeNumberStyle && a.dateSeparator == b.dateSeparator &&
               a.shortDatePicture == b.shortDatePicture && a.timeSeparator == b.timeSeparator &&
               a.timePicture == b.timePicture && a.amSymbol == b.amSymbol && a.pmSymbol == b.pmSymbol;
    };
    EXPECT_TRUE(same(userRegionalSettings(), kUs));   // no win.ini
    // A blank value counts as missing, and so does 7, since the styles run from 0 to 4. The same
    // directory has just been read without a file, so this also shows that the earlier answer is
    // not kept once a file appears.
    dir.write("win.ini", "[intl]\nsDecimal=\nsDate=\niNegNumber=7\nsShortDate=\n");
    EXPECT_TRUE(same(userRegionalSettings(), kUs));
    // Text that is no number must give the default 1. A lenient conversion would yield 0, which is
    // a valid style and would put negatives in parentheses.
    dir.write("win.ini", "[intl]\niNegNumber=x\n");
    EXPECT_EQ(userRegionalSettings().negativeNumberStyle, 1);
}

// The settings are held by pointer, so they must outlive the table; the rows point at the
// constants above.
struct FormatCase {
    std::int64_t units;
    const RegionalSettings* settings;
    NumberFormat format;
    const char* expected;
};

// Covers grouping, separators and rounding. The format's fields are, in order, grouping, number of
// decimals and use of the negative style. With -1 decimals trailing zeros are dropped, so 12345000
// gives "1234.5", while a fixed count pads or rounds: 99995 is 9.9995 and becomes "10.000" at
// three decimals. The smallest 64-bit value is included because its magnitude does not fit in a
// signed 64-bit integer, so plain negation would overflow.
TEST(FormatNumberTest, FollowsTheSettingsAndTheFormat) {
    constexpr NumberFormat plain;
    constexpr NumberFormat grouped{true, -1, false};
    const FormatCase cases[] = {
        {12345678, &kUs, plain, "1234.5678"},
        {12345678, &kGerman, plain, "1234,5678"},
        {12345000, &kUs, plain, "1234.5"},
        {12340000, &kUs, plain, "1234"},
        {-5000, &kUs, plain, "-0.5"},
        {0, &kUs, plain, "0"},
        {12345650, &kUs, {false, 2, false}, "1234.57"},   // half away from zero
        {-12345650, &kUs, {false, 2, false}, "-1234.57"},
        {12345649, &kUs, {false, 2, false}, "1234.56"},
        {25000, &kUs, {false, 0, false}, "3"},
        {-25000, &kUs, {false, 0, false}, "-3"},
        {99995, &kUs, {false, 3, false}, "10.000"},       // the carry reaches the whole part
        {-4000, &kUs, {false, 0, false}, "0"},            // no "-0"
        {15000, &kUs, {false, 6, false}, "1.500000"},
        {12340000, &kUs, {false, 4, false}, "1234.0000"},
        {12345678912, &kUs, grouped, "1,234,567.8912"},
        {12345678912, &kGerman, grouped, "1.234.567,8912"},
        {1230000, &kUs, grouped, "123"},
        {-10000000, &kUs, grouped, "-1,000"},
        {std::numeric_limits<std::int64_t>::min(), &kUs, grouped, "-922,337,203,685,477.5808"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatNumber(units(c.units), *c.settings, c.format), c.expected);
    }
}

TEST(FormatNumberTest, UsesTheNegativeNumberStyle) {
    // The index is the style number, so the order of these texts matters.
    const char* const expected[] = {"(1,234.5)", "-1,234.5", "- 1,234.5", "1,234.5-", "1,234.5 -"};
    RegionalSettings s;
    for (int style = 0; style < 5; ++style) {
        s.negativeNumberStyle = style;
        EXPECT_EQ(formatNumber(units(-12345000), s, {true, -1, true}), expected[style]);
        // A positive amount must look the same under all five styles.
        EXPECT_EQ(formatNumber(units(12345000), s, {true, -1, true}), "1,234.5");
    }
}

// An empty units means the text must be rejected, which differs from an expected amount of 0.
struct ParseCase {
    const char* text;
    const RegionalSettings* settings;
    std::optional<std::int64_t> units;
};

// Digits beyond the fourth decimal round half to even, unlike formatNumber, which rounds half away
// from zero: 1.23455 and 1.23465 both give 12346. The range is uneven, so 922337203685477.5808 is
// rejected as a positive amount but accepted in parentheses, where it is the smallest value. One
// sign notation is allowed at a time, and a group separator needs digits on both sides.
TEST(ParseCurrencyTest, ReadsLocaleNumbers) {
    const ParseCase cases[] = {
        {"1234.5678", &kUs, 12345678},
        {"  1,234.56\t", &kUs, 12345600},
        {"-1.5", &kUs, -15000},
        {"+1.5", &kUs, 15000},
        {"(1.5)", &kUs, -15000},
        {"( 1.5 )", &kUs, -15000},
        {"1.5-", &kUs, -15000},
        {"1.5 -", &kUs, -15000},
        {"- 1.5", &kUs, -15000},
        {"1,2,3", &kUs, 1230000},   // group sizes are not checked
        {".5", &kUs, 5000},
        {"5.", &kUs, 50000},
        {"1.23455", &kUs, 12346},
        {"1.23465", &kUs, 12346},
        {"922,337,203,685,477.5807", &kUs, std::numeric_limits<std::int64_t>::max()},
        {"(922337203685477.5808)", &kUs, std::numeric_limits<std::int64_t>::min()},
        {"1.234,56", &kGerman, 12345600},
        {"-1.234.567,5", &kGerman, -12345675000},
        {"0,0001", &kGerman, 1},
        {"1,5", &kGerman, 15000},
        {"", &kUs, std::nullopt},
        {"   ", &kUs, std::nullopt},
        {"abc", &kUs, std::nullopt},
        {"1.2.3", &kUs, std::nullopt},
        {"1,2,3", &kGerman, std::nullopt},   // two decimal separators
        {",123", &kUs, std::nullopt},
        {"123,", &kUs, std::nullopt},
        {"1,,234", &kUs, std::nullopt},
        {"1.5,0", &kUs, std::nullopt},
        {"1 234", &kUs, std::nullopt},
        {"--1", &kUs, std::nullopt},
        {"-(1.5)", &kUs, std::nullopt},
        {"(1.5", &kUs, std::nullopt},
        {"-1.5-", &kUs, std::nullopt},
        {"()", &kUs, std::nullopt},
        {"-", &kUs, std::nullopt},
        {".", &kUs, std::nullopt},
        {"1e5", &kUs, std::nullopt},
        {"922337203685477.5808", &kUs, std::nullopt},
        {"99999999999999999999", &kUs, std::nullopt},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseCurrency(c.text, *c.settings);
        // Stops the test on a mismatch, so the expected value below is dereferenced only when it
        // exists.
        ASSERT_EQ(parsed.has_value(), c.units.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->units, *c.units);
        }
    }
}

// Runs both ends of the range, zero and the smallest step through each locale and negative style.
TEST(ParseCurrencyTest, ReadsBackWhatFormatNumberWrites) {
    const std::int64_t values[] = {std::numeric_limits<std::int64_t>::min(), -12345678912, -1, 0,
                                   5000, 12345678912, std::numeric_limits<std::int64_t>::max()};
    RegionalSettings space = kGerman;
    // A blank as group separator collides with the blank in styles 2 and 4. In style 2,
    // -12345678912 becomes "- 1 234 567,8912", and the parser has to tell the two blanks apart.
    space.thousandSeparator = " ";
    for (const RegionalSettings& base : {kUs, kGerman, space}) {
        RegionalSettings settings = base;
        for (int style = 0; style < 5; ++style) {
            settings.negativeNumberStyle = style;
            for (const std::int64_t value : values) {
                // With -1 decimals nothing is rounded away; a fixed count below four would lose
                // digits and break the comparison.
                const std::string text = formatNumber(units(value), settings, {true, -1, true});
                EXPECT_EQ(parseCurrency(text, settings), units(value)) << text;
            }
        }
    }
}


struct DateCase {
    const char* text;
    const RegionalSettings* settings;
    const char* iso;   // nullptr: does not parse
};

// The order of day, month and year comes from the short date picture, but its letter counts do not
// bind: "5.1.26" fits dd.MM.yyyy. Years need two or four digits, and two-digit years turn at 30,
// so 29 is 2029 and 30 is 1930. A time alone falls on 1899-12-30, day zero of Automation dates.
// Minutes and seconds need two digits. Midnight is written without a time, so 12:00 am gives just
// the date.
TEST(ParseDateTimeTest, ReadsTheLocaleOrder) {
    RegionalSettings isoLike;
    isoLike.dateSeparator = "-";
    isoLike.shortDatePicture = "yyyy-MM-dd";
    RegionalSettings quoted;
    quoted.shortDatePicture = "'day' d/M/yy";   // the literal's d and y do not count

    const DateCase cases[] = {
        {"12/22/2026", &kUs, "2026-12-22"},
        {"1/5/26", &kUs, "2026-01-05"},
        {"01/05/2026", &kUs, "2026-01-05"},
        {"1/5/29", &kUs, "2029-01-05"},
        {"1/5/30", &kUs, "1930-01-05"},
        {"1/5/99", &kUs, "1999-01-05"},
        {"1/5/00", &kUs, "2000-01-05"},
        {"  2/29/2024  ", &kUs, "2024-02-29"},
        {"12/22/2026 9:05", &kUs, "2026-12-22T09:05:00"},
        {"12/22/2026  21:05:30", &kUs, "2026-12-22T21:05:30"},
        {"12/22/2026 9:05:30 PM", &kUs, "2026-12-22T21:05:30"},
        {"12/22/2026 9:05pm", &kUs, "2026-12-22T21:05:00"},
        {"12/22/2026 12:00 am", &kUs, "2026-12-22"},
        {"12/22/2026 12:30 PM", &kUs, "2026-12-22T12:30:00"},
        {"12:30 PM", &kUs, "1899-12-30T12:30:00"},
        {"23:15", &kUs, "1899-12-30T23:15:00"},
        {"0:00:01", &kUs, "1899-12-30T00:00:01"},
        {"22.12.2026", &kGerman, "2026-12-22"},
        {"5.1.26 14:30", &kGerman, "2026-01-05T14:30:00"},
        {"2026-12-22 08:00", &isoLike, "2026-12-22T08:00:00"},
        {"22/12/26", &quoted, "2026-12-22"},
        {"", &kUs, nullptr},
        {"abc", &kUs, nullptr},
        {"13/1/2026", &kUs, nullptr},
        {"2/30/2026", &kUs, nullptr},
        {"2/29/2026", &kUs, nullptr},
        {"1/5/202", &kUs, nullptr},
        {"1/5/2", &kUs, nullptr},
        {"1/5/20261", &kUs, nullptr},
        {"123/5/2026", &kUs, nullptr},
        {"1/5", &kUs, nullptr},
        {"1//2026", &kUs, nullptr},
        {"12-22-2026", &kUs, nullptr},
        {"22.12.2026", &kUs, nullptr},
        {"12/22/2026T09:05", &kUs, nullptr},
        {"12/22/2026 9", &kUs, nullptr},
        {"12/22/2026 9:05 XM", &kUs, nullptr},
        {"12/22/2026 9:05 PM PM", &kUs, nullptr},
        {"9:5", &kUs, nullptr},
        {"9:05:5", &kUs, nullptr},
        {"24:00", &kUs, nullptr},
        {"9:60", &kUs, nullptr},
        {"13:00 PM", &kUs, nullptr},
        {"0:30 AM", &kUs, nullptr},
        {"9:05 PM", &kGerman, nullptr},   // no AM/PM symbols in this locale
        {"12/22/2026", &kGerman, nullptr},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseDateTime(c.text, *c.settings);
        ASSERT_EQ(parsed.has_value(), c.iso != nullptr);
        if (parsed) {
            EXPECT_EQ(parsed->toIso(), c.iso);
        }
    }
}

// Random texts from the characters dates are made of: no crash, and anything
// that parses is a real calendar date and time.
TEST(ParseDateTimeTest, SurvivesRandomText) {
    // Holds the separators of both locales and the letters of AM and PM, so that some of the texts
    // have a chance to parse.
    const std::string alphabet = "0123456789/:.- \tAPMapmx";
    // A fixed seed makes each run try the same texts, so a failure can be repeated.
    std::mt19937 random(20261222);
    for (const RegionalSettings* settings : {&kUs, &kGerman}) {
        for (int round = 0; round < 20000; ++round) {
            std::string text(random() % 24, ' ');
            for (char& c : text) c = alphabet[random() % alphabet.size()];
            const auto parsed = parseDateTime(text, *settings);
            if (!parsed) continue;
            const CivilDateTime c = parsed->toCivil();
            // Rebuilding the date from its own fields fails if the parser let through an
            // impossible one, such as a 30 February. The comparison below allows for the last bits
            // of a double.
            const auto again = Date::fromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
            ASSERT_TRUE(again.has_value()) << text;
            EXPECT_DOUBLE_EQ(again->value, parsed->value) << text;
        }
    }
}

// Texts run up to 29 characters, long enough for numbers that overflow. Many do not parse, which
// is fine; those that do must survive being written and read again.
TEST(ParseCurrencyTest, SurvivesRandomText) {
    const std::string alphabet = "0123456789.,-+() \tx";
    std::mt19937 random(46378);
    for (const RegionalSettings* settings : {&kUs, &kGerman}) {
        for (int round = 0; round < 20000; ++round) {
            std::string text(random() % 30, ' ');
            for (char& c : text) c = alphabet[random() % alphabet.size()];
            const auto parsed = parseCurrency(text, *settings);
            if (!parsed) continue;
            // Holds even for input with more than four decimals, since rounding happens in the
            // first parse: "1.23455" becomes 12346, is written as "1.2346" and reads back as
            // 12346.
            EXPECT_EQ(parseCurrency(formatNumber(*parsed, *settings), *settings), parsed) << text;
        }
    }
}

}  // namespace
}  // namespace plat
