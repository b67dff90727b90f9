// What the stand-in makes of one passbook line: its log record, the balance
// after it, and the page the lines of one passbook update make.
#include "passbook_line.h"
#include "passbook_page.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace siskin {
namespace {

// The result is used without a check, so a test may pass only a real calendar date.
plat::Date Day(int year, int month, int day) { return *plat::Date::fromCivil(year, month, day); }
// The text must parse as an amount; decimals may be left out, as in "1250".
plat::Currency Money(const char* text) { return *plat::Currency::parseInvariant(text); }

// Records are compared as whole strings, so the order of the fields, the four decimals of money
// and the difference between null and a quoted date are all fixed here. A change to any of them
// changes the log format.
TEST(PassbookLog, WritesEachLineAsOneJsonRecord) {
    struct Case {
        PassbookLine line;
        const char* json;
    };
    const Case cases[] = {
        {{111, Day(1991, 12, 1), Money("874.98"), Money("1250"), 'D', false},
         R"({"call":"PrintLine","code":111,"date":"1991-12-01","balance":"874.9800","amount":"1250.0000","kind":"D","negative":false})"},
        // The time of day is not part of an entry date.
        {{112, plat::Date{Day(1992, 1, 15).value + 0.75}, Money("-20.5"), Money("0.0001"), 'W', true},
         R"({"call":"PrintLine","code":112,"date":"1992-01-15","balance":"-20.5000","amount":"0.0001","kind":"W","negative":true})"},
        // No date, and dates automation cannot hold, are null.
        {{0, plat::Date{0.0}, {}, {}, 'I', false},
         R"({"call":"PrintLine","code":0,"date":null,"balance":"0.0000","amount":"0.0000","kind":"I","negative":false})"},
        {{-1, plat::Date{-0.5}, {}, {}, 'D', false},
         R"({"call":"PrintLine","code":-1,"date":null,"balance":"0.0000","amount":"0.0000","kind":"D","negative":false})"},
        {{1, plat::Date{3e6}, {}, {}, 'D', false},
         R"({"call":"PrintLine","code":1,"date":null,"balance":"0.0000","amount":"0.0000","kind":"D","negative":false})"},
        {{1, plat::Date{std::numeric_limits<double>::quiet_NaN()}, {}, {}, 'D', false},
         R"({"call":"PrintLine","code":1,"date":null,"balance":"0.0000","amount":"0.0000","kind":"D","negative":false})"},
        // Kinds that are no printable character are escaped; a signed byte
        // is the character it came from; a code beyond a byte is a number.
        {{1, Day(2000, 2, 29), {}, {}, 7, false},
         R"({"call":"PrintLine","code":1,"date":"2000-02-29","balance":"0.0000","amount":"0.0000","kind":"\u0007","negative":false})"},
        {{1, Day(2000, 2, 29), {}, {}, '"', false},
         R"({"call":"PrintLine","code":1,"date":"2000-02-29","balance":"0.0000","amount":"0.0000","kind":"\"","negative":false})"},
        {{1, Day(2000, 2, 29), {}, {}, 0xC4, false},
         R"({"call":"PrintLine","code":1,"date":"2000-02-29","balance":"0.0000","amount":"0.0000","kind":"\u00C4","negative":false})"},
        {{1, Day(2000, 2, 29), {}, {}, -60, false},
         R"({"call":"PrintLine","code":1,"date":"2000-02-29","balance":"0.0000","amount":"0.0000","kind":"\u00C4","negative":false})"},
        {{1, Day(2000, 2, 29), {}, {}, 300, false},
         R"({"call":"PrintLine","code":1,"date":"2000-02-29","balance":"0.0000","amount":"0.0000","kind":300,"negative":false})"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintLineJson(c.line), c.json);
    EXPECT_EQ(FinishPrintJson(), R"({"call":"FinishPrint"})");
}

TEST(PassbookBalance, TakesTheAmountOffOrAddsItAsTheEngineDoes) {
    struct Case {
        std::int16_t kind;
        bool negative;
        const char* after;   // from 100.00 with 30.00
    };
    const Case cases[] = {
        {'W', false, "70.0000"}, {'W', true, "130.0000"}, {'D', false, "130.0000"}, {'D', true, "70.0000"},
        {'I', false, "130.0000"}, {'I', true, "70.0000"}, {'X', false, "130.0000"}, {'X', true, "130.0000"},
        {'w', false, "130.0000"},
    };
    for (const Case& c : cases) {
        auto after = BalanceAfter({1, Day(2001, 1, 1), Money("100"), Money("30"), c.kind, c.negative});
        ASSERT_TRUE(after) << c.kind;
        EXPECT_EQ(after->toFixed4(), c.after) << static_cast<char>(c.kind) << c.negative;
    }
    // The largest amount there is. Adding 0.0001 to it passes the upper end, and taking it from -1
    // passes the lower end; both must give an empty result, not a wrapped balance.
    const auto top = plat::Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(BalanceAfter({1, {}, top, Money("0.0001"), 'D', false}));
    EXPECT_FALSE(BalanceAfter({1, {}, Money("-1"), top, 'W', false}));
}

TEST(PassbookPage, ShowsTheBalanceForwardAndTheBalanceAfterEachLine) {
    // The lines form a chain in which each balance is the one before the amount: 874.98 + 1250 =
    // 2124.98, then - 200 = 1924.98, then + 20 = 1944.98 for the negative withdrawal. The last
    // line adds 0.125 and brings in a missing date, an unprintable kind and parts of a cent.
    const std::vector<PassbookLine> lines{
        {111, Day(1991, 12, 1), Money("874.98"), Money("1250"), 'D', false},
        {112, Day(1991, 12, 5), Money("2124.98"), Money("200"), 'W', false},
        {112, Day(1992, 1, 15), Money("1924.98"), Money("20"), 'W', true},
        {7, plat::Date{0.0}, Money("1944.98"), Money("0.125"), 1, false},
    };
    // The place after an amount's digits holds the minus of a negative line and is blank
    // otherwise, which keeps the columns in step. The blank that ends most lines is part of the
    // expected text.
    EXPECT_EQ(RenderPage(3, lines),
              "Passbook page 3\n"
              "                          Balance forward           874.98 \n"
              "Date        Kind  Code            Amount           Balance \n"
              "1991-12-01  D     0111           1250.00           2124.98 \n"
              "1991-12-05  W     0112            200.00           1924.98 \n"
              "1992-01-15  W     0112             20.00-          1944.98 \n"
              "no date     ?     0007            0.1250         1945.1050 \n"
              "\n");
    // Without lines there is no balance to bring forward, so the headings go too, but the page
    // still takes a number and its closing blank line.
    EXPECT_EQ(RenderPage(1, {}), "Passbook page 1\nNo entries\n\n");
}

TEST(PassbookPage, NumbersOnFromTheLastPageInTheFile) {
    struct Case {
        const char* text;
        int last;
    };
    // Only a line of the exact header form counts. A trailing letter, a sign, a leading zero or
    // missing digits make it ordinary text, so the fourth case gives 0. 1000000000 is past the
    // limit and leaves the 7 before it standing. The last case has no newline at its end and still
    // counts.
    const Case cases[] = {
        {"", 0},
        {"Passbook page 1\nNo entries\n\nPassbook page 2\nNo entries\n\n", 2},
        {"Passbook page 41\n", 41},
        {"noise\nPassbook page 12x\nPassbook page -3\nPassbook page +3\nPassbook page 06\nPassbook page \n", 0},
        {"Passbook page 7\nPassbook page 1000000000\n", 7},
        {"Passbook page 999999999\n", 999999999},
        {"Passbook page 5", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(LastPageNumber(c.text), c.last) << c.text;
    EXPECT_EQ(NextPageNumber("Passbook page 41\n"), 42);
    // The counter turns over rather than writing a header it would not read back.
    EXPECT_EQ(NextPageNumber("Passbook page 999999999\n"), 1);
}

}  // namespace
}  // namespace siskin
