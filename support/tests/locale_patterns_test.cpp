/*
 * Tests the conversion of Windows-style regional date and time pictures into strftime-like
 * patterns, first from pictures given directly and then from the intl section of win.ini. The
 * tables pair each picture and its flags with the exact pattern expected, and the formatting test
 * applies such patterns to a fixed time.
 */
#include "support/locale_patterns.h"

#include "temp_workstation.h"

namespace support_test {
namespace {

using support::DatePatternFromPicture;
using support::TimePatternFromPicture;

TEST(DatePatternFromPicture, ConvertsRegionalPictures) {
    struct Case {
        const char* picture;
        const char* separator;
        bool fourDigitYear;
        bool yearFirst;
        const char* pattern;
    };
    // One-letter and two-letter days and months both give %d and %m, while yy and yyyy give %y and
    // %Y unless a four-digit year is forced. Year first moves the year and keeps the order of the
    // rest: dd.MM.yyyy becomes %Y.%d.%m, not %Y.%m.%d.
    const Case cases[] = {
        {"M/d/yy", "/", false, false, "%m/%d/%y"},
        {"MM/dd/yyyy", "/", false, false, "%m/%d/%Y"},
        {"dd.MM.yyyy", ".", false, false, "%d.%m.%Y"},
        {"yyyy-MM-dd", "-", false, false, "%Y-%m-%d"},
        {"dd-MMM-yy", "-", false, false, "%d-%m-%y"},   // a month name comes out as a number
        {"d.M.yy", ".", false, false, "%d.%m.%y"},
        {"d/M/yy", "/-", false, false, "%d/%m/%y"},      // only the first separator character counts
        {"M/d/yy", "/", true, false, "%m/%d/%Y"},
        {"M/d/yy", "/", false, true, "%y/%m/%d"},
        {"dd.MM.yyyy", ".", false, true, "%Y.%d.%m"},
        {"yy/MM/dd", "/", false, true, "%y/%m/%d"},      // the year is in front already
        {"M/d/yy", "/", true, true, "%Y/%m/%d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DatePatternFromPicture(c.picture, c.separator, c.fourDigitYear, c.yearFirst), c.pattern)
            << c.picture << " four-digit year " << c.fourDigitYear << " year first " << c.yearFirst;
    }
}

TEST(TimePatternFromPicture, ConvertsRegionalPictures) {
    struct Case {
        const char* picture;
        const char* separator;
        bool twentyFourHour;
        const char* pattern;
    };
    const Case cases[] = {
        {"h:mm:ss tt", ":", false, "%I:%M:%S %p"},
        {"hh:mm tt", ":", false, "%I:%M %p"},
        {"HH:mm:ss", ":", false, "%H:%M:%S"},
        {"H:mm", ":", false, "%H:%M"},
        {"h.mm.ss t", ".", false, "%I.%M.%S %p"},   // a single "t" at the end
        {"h:mm:ss tt", ":", true, "%H:%M:%S"},
        {"HH.mm", ".", true, "%H.%M.%S"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimePatternFromPicture(c.picture, c.separator, c.twentyFourHour), c.pattern)
            << c.picture << " 24-hour " << c.twentyFourHour;
    }
}

TEST(FormatDateTime, WritesTheDateWithAPattern) {
    const plat::LocalDateTime when{2026, 1, 5, 15, 4, 9, 0, 2};
    EXPECT_EQ(support::FormatDateTime("%d.%m.%Y %I:%M:%S %p", when), "05.01.2026 03:04:09 PM");
    EXPECT_EQ(support::FormatDateTime("%m/%d/%y %H:%M", when), "01/05/26 15:04");
}

using LocalePatternsTest = TempWorkstation;

TEST_F(LocalePatternsTest, FollowTheUsersRegionalSettings) {
    EXPECT_EQ(support::LocaleDatePattern(), "%m/%d/%y");
    EXPECT_EQ(support::LocaleTimePattern(), "%I:%M:%S %p");

    // The settings change between two lookups in one process, so a pattern kept from the first
    // lookup would fail here.
    writeFile(windowsDir_ / "win.ini",
              "[intl]\nsDate=.\nsShortDate=dd.MM.yyyy\nsTime=.\nsTimeFormat=HH.mm.ss\n");
    EXPECT_EQ(support::LocaleDatePattern(), "%d.%m.%Y");
    EXPECT_EQ(support::LocaleTimePattern(), "%H.%M.%S");
    // Asking for 24 hours changes nothing when the picture already uses HH.
    EXPECT_EQ(support::LocaleTimePattern(true), "%H.%M.%S");
    EXPECT_EQ(support::LocaleDatePattern(false, true), "%Y.%d.%m");
}

}  // namespace
}  // namespace support_test
