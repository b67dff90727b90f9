/*
 * Pins down how values become the fixed-width text of a host record: amounts in twelve characters,
 * account numbers cut to sixteen, dates and times as plain digits, and how a number is read back
 * from text. The helpers that copy text into a field are tried on arrays filled beforehand with a
 * marker character, so a byte left alone and a terminator written by mistake both show in the
 * comparison. Amounts, accounts and numbers are tables run through one conversion each. The tests
 * share no state and can run in any order.
 */
#include "record_conversions.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>

namespace marten {
namespace {

plat::RegionalSettings locale(const char* decimal, const char* thousands) {
    plat::RegionalSettings s;
    s.decimalSeparator = decimal;
    s.thousandSeparator = thousands;
    return s;
}

struct AmountCase {
    std::int64_t units;   // 1/10,000
    const char* expected;
};

class AmountText : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountText, IsTwelveCharactersOfHundredthsInEveryLocale) {
    // One expected text serves all four locales, so no separator may reach the record. The first
    // two pairs swap point and comma: code that looked for a fixed '.' would fail on the second.
    for (const auto& l : {locale(".", ","), locale(",", "."), locale(",", " "), locale(".", "'")}) {
        EXPECT_EQ(FormatAmountText(plat::Currency::fromUnits(GetParam().units), l), GetParam().expected)
            << "decimal '" << l.decimalSeparator << "' thousands '" << l.thousandSeparator << "'";
    }
}

// Text longer than twelve characters keeps its first twelve, and a minus sign takes one of those
// places: -10,000,000,000.00 would be "-1000000000000", fourteen characters, so two low digits are
// lost where the positive amount loses one.
INSTANTIATE_TEST_SUITE_P(
    Table, AmountText,
    ::testing::Values(AmountCase{12345678, "000000123456"},           // 1234.5678: extra decimals cut, not rounded
                      AmountCase{0, "000000000000"},                   //
                      AmountCase{-12345600, "00000-123456"},           // the '-' stays after the fill
                      AmountCase{50000, "000000000500"},               // 5: ".00" appended
                      AmountCase{5000, "000000000050"},                // 0.5: one decimal filled
                      AmountCase{99999, "000000000999"},               // 9.9999 is not rounded up
                      AmountCase{12345678900000, "123456789000"},      // 1,234,567,890: groups of three go
                      AmountCase{100000000000000, "100000000000"},     // 10,000,000,000.00: 13 digits, the low one lost
                      AmountCase{-100000000000000, "-10000000000"},    //
                      AmountCase{INT64_MAX, "922337203685"}),          // the largest currency value
    [](const ::testing::TestParamInfo<AmountCase>& info) {
        // Test names may hold only letters, digits and underscores and must differ within the
        // suite. The minus becomes 'm' instead of being dropped, otherwise the two amounts of
        // 100000000000000 units would get the same name.
        std::string name = plat::Currency::fromUnits(info.param.units).toFixed4();
        for (char& c : name)
            if (c == '-') c = 'm';
            else if (c == '.') c = '_';
        return name;
    });

TEST(AccountText, KeepsTheFirstSixteenDigitsOfWhatWasTyped) {
    struct Case {
        const char* text;
        bool pad;
        bool keepAll;   // simulation: letters select the canned replies
        const char* expected;
    };
    // Without keepAll, everything but digits goes first, then the text is cut, then filled:
    // "12-345 67" gives 1234567 and nine zeros in front. The row of dashes proves that order,
    // since its 1 lies beyond the sixteenth character. With keepAll the cut counts letters and
    // dashes too.
    for (const Case& c : {
             Case{"12-345 67", true, false, "0000000001234567"},
             Case{"12-345 67", false, false, "1234567"},
             Case{"12345678901234567890", true, false, "1234567890123456"},
             Case{"1234-5678-9012-3456", true, false, "1234567890123456"},
             Case{"1234-5678-9012-3456", false, false, "1234567890123456"},
             Case{"---------------------1", true, false, "0000000000000001"},
             Case{"", true, false, "0000000000000000"},
             Case{"", false, false, ""},
             Case{"12-345 67", true, true, "000000012-345 67"},
             Case{"AC1234-5678-9012-3456", true, true, "AC1234-5678-9012"},
         }) {
        EXPECT_EQ(AccountNumber(c.text, c.pad, c.keepAll).text(), c.expected)
            << c.text << (c.pad ? " padded" : "") << (c.keepAll ? " simulating" : "");
    }
}

TEST(StoreCut, KeepsTheFirstCharactersAndATerminatorInsideTheField) {
    char field[5];
    std::memset(field, '#', sizeof field);
    StoreCut(field, "ABCDEFGH", 4);
    // The explicit length makes the NUL part of the comparison; a plain literal would end before
    // it.
    EXPECT_EQ(std::string(field, 5), std::string("ABCD\0", 5));
    StoreCut(field, "AB", 4);
    EXPECT_EQ(std::string(field, 3), std::string("AB\0", 3));
    // n larger than the field never overflows it.
    char small[3] = {'#', '#', '#'};
    // The array's own size limits the copy as well as n: three bytes hold two characters and the
    // NUL, whatever n says.
    StoreCut(small, "ABCDEFGH", 12);
    EXPECT_EQ(std::string(small, 3), std::string("AB\0", 3));
}

TEST(StoreFill, TerminatesOnlyAShorterText) {
    char field[4];
    std::memset(field, '#', sizeof field);
    // A text that fills the field leaves no room for a NUL, so such a field must be read by its
    // length and not as a C string.
    StoreFill(field, "ABCDEF", 4);
    EXPECT_EQ(std::string(field, 4), "ABCD");
    std::memset(field, '#', sizeof field);
    StoreFill(field, "AB", 4);
    // The last '#' survives: a short text gets one NUL, and the bytes after it are not cleared.
    EXPECT_EQ(std::string(field, 4), std::string("AB\0#", 4));
}

TEST(Overlay, WritesOverTheStartWithoutATerminator) {
    char field[3] = {'0', '0', '0'};
    // Only the characters given are written, so the zeros behind the 7 remain.
    Overlay(field, "7", 3);
    EXPECT_EQ(std::string(field, 3), "700");
    Overlay(field, "12345", 3);
    EXPECT_EQ(std::string(field, 3), "123");
}

TEST(LeadingInteger, ReadsTheSignedNumberAtTheStart) {
    struct Case {
        const char* text;
        std::int64_t expected;
    };
    // Leading blanks and a sign are accepted and reading stops at the first other character. Text
    // without a number gives 0, and a value beyond 32 bits stops at the nearest limit instead of
    // wrapping.
    for (const Case& c : {Case{"150", 150}, Case{"  -12xyz", -12}, Case{"+7", 7}, Case{"abc", 0}, Case{"", 0},
                          Case{"99999999999999", 2147483647}, Case{"-99999999999999", -2147483648LL}})
        EXPECT_EQ(LeadingInteger(c.text), c.expected) << c.text;
}

TEST(DateFields, PrintMonthDayYearAndTime) {
    // Month, day, hour and minute are single digits here, so a missing leading zero would shift
    // the text and fail.
    plat::Date d = *plat::Date::fromCivil(2007, 3, 9, 8, 5, 59);
    char d6[7], d8[9], t6[7];
    StoreDate6(d6, d);
    StoreDate8(d8, d);
    StoreTime6(t6, d);
    EXPECT_EQ(std::string(d6, 7), std::string("030907\0", 7));
    EXPECT_EQ(std::string(d8, 9), std::string("03092007\0", 9));
    EXPECT_EQ(std::string(t6, 7), std::string("080559\0", 7));
    StoreDate6(d6, plat::Date{1e12});   // no such date: an empty text, nothing else
    EXPECT_EQ(d6[0], '\0');
}

}  // namespace
}  // namespace marten
