// The masked edit's keystroke rules as tables of
// (kind, text, selection, key) -> (text, selection, outcome).
#include "ovedit/ov_tax_id_format.h"
#include "ovedit/ovedit_engine.h"
#include "ovedit_locales.h"

#include "platform/loop/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marten::ovedit {
namespace {

using testing::dayFirstLocale;
using testing::enUsLocale;
using testing::yearFirstLocale;

// A keystroke: a character, or a key-down with or without Shift.
struct Key {
    // Zero means that the row is a key-down, and vk and shift count only then.
    char c = 0;
    std::uint32_t vk = 0;
    bool shift = false;
};
Key ch(char c) { return {c, 0, false}; }
Key key(std::uint32_t vk, bool shift = false) { return {0, vk, shift}; }

// One keystroke and its effect. The text, selection and key are the state before it, and the want
// members and the outcome are what must follow. A refused key has to leave both text and selection
// as they were.
struct Row {
    int kind;
    std::string text;
    Selection sel;
    Key k;
    std::string wantText;
    Selection wantSel;
    Outcome outcome;
    bool dayFirst = false;
};

// Names the row in a failure message, since all rows run through the same few checks.
std::string describe(const Row& r) {
    std::string k = r.k.c ? std::string("'") + r.k.c + "'" : std::string(r.k.shift ? "Shift+" : "") + "vk" +
                                                                  std::to_string(r.k.vk);
    return "kind " + std::to_string(r.kind) + " \"" + r.text + "\" [" + std::to_string(r.sel.start) + "," +
           std::to_string(r.sel.end) + "] " + k;
}

// The rows in the en-US or the day-first locale as each asks, or all in
// `locale` when one is given.
void runRows(const std::vector<Row>& rows, const EditLocale* locale = nullptr) {
    for (const Row& r : rows) {
        SCOPED_TRACE(describe(r));
        // A locale passed in wins over a row's own dayFirst flag.
        OVEditEngine e(locale ? *locale : r.dayFirst ? dayFirstLocale() : enUsLocale());
        e.setKind(r.kind);
        // Loading puts text and selection in directly, without the keystroke rules, so a row can
        // start from a state that typing would not reach, such as "12//".
        e.load(r.text, r.sel);
        // keyDown reports only whether it handled the key, so this start value stands for key-down
        // rows, and they have to list A as their outcome.
        Outcome got = Outcome::Accepted;
        if (r.k.c) got = e.typeChar(r.k.c);
        else EXPECT_TRUE(e.keyDown(r.k.vk, r.k.shift));
        EXPECT_EQ(e.text(), r.wantText);
        EXPECT_EQ(e.selection(), r.wantSel);
        // Compared as integers so that a failure prints plain numbers.
        EXPECT_EQ(static_cast<int>(got), static_cast<int>(r.outcome));
    }
}

constexpr auto A = Outcome::Accepted;
constexpr auto B = Outcome::Beep;
// In these tables the double beep answers a number field that has reached its length, and 29
// February in a year that has none.
constexpr auto BB = Outcome::DoubleBeep;
// Refused without a sound: a decimal separator that may not go in, or, in a currency field, one
// decimal too many.
constexpr auto S = Outcome::Silent;

// A caret is a selection whose start and end are the same.
Selection at(std::size_t p) { return {p, p}; }

// A digit is completed as soon as it can mean only one thing. No month begins with 7, so '7' gives
// "07/" at once, while '1' waits, as 10 to 12 are still possible. In "2" followed by '5' the month
// cannot be 25, so it becomes 02 and the 5 starts the day: "02/5". A separator typed early pads
// the field in the same way, "1" to "01/". The caret lands behind any separator put in.
TEST(OVEditDateKeys, TheEntryTableBuildsMonthDayAndYear) {
    // Replacing a selection is the exception to the completion: '4' over a whole selected date
    // leaves a bare "4" and not "04/".
    runRows({
        {3, "", at(0), ch('7'), "07/", at(3), A},
        {3, "", at(0), ch('1'), "1", at(1), A},
        {3, "", at(0), ch('/'), "", at(0), B},
        {3, "", at(0), ch('a'), "", at(0), B},
        {3, "1", at(1), ch('3'), "1", at(1), B},   // month over 12
        {3, "1", at(1), ch('2'), "12/", at(3), A},
        {3, "1", at(1), ch('/'), "01/", at(3), A},
        {3, "0", at(1), ch('0'), "0", at(1), B},   // month 00
        {3, "0", at(1), ch('/'), "0", at(1), B},
        {3, "2", at(1), ch('5'), "02/5", at(4), A},
        {3, "12", at(2), ch('/'), "12/", at(3), A},
        {3, "12", at(2), ch('5'), "12/5", at(4), A},
        {3, "12/", at(3), ch('/'), "12/", at(3), B},
        {3, "12/", at(3), ch('3'), "12/3", at(4), A},
        {3, "12//", at(3), ch('3'), "12/3/", at(4), A},   // pushes the separator on
        {3, "12/3", at(4), ch('2'), "12/3", at(4), B},    // day over 31
        {3, "12/3", at(4), ch('1'), "12/31/", at(6), A},
        {3, "12/0", at(4), ch('0'), "12/0", at(4), B},    // day 00
        {3, "12/3", at(4), ch('/'), "12/03/", at(6), A},
        {3, "12/5", at(4), ch('1'), "12/05/1", at(7), A},
        {3, "02/3", at(4), ch('0'), "02/3", at(4), B},    // February has 29 days at most
        {3, "02/2", at(4), ch('9'), "02/29/", at(6), A},
        {3, "04/3", at(4), ch('1'), "04/3", at(4), B},    // April has 30
        {3, "04/3", at(4), ch('0'), "04/30/", at(6), A},
        {3, "12/31", at(5), ch('/'), "12/31/", at(6), A},
        {3, "12/31", at(5), ch('9'), "12/31/9", at(7), A},
        {3, "12/31/", at(6), ch('9'), "12/31/9", at(7), A},
        {3, "12/31/", at(6), ch('/'), "12/31/", at(6), B},
        {3, "12/31/9", at(7), ch('6'), "12/31/96", at(8), A},
        {3, "12/3/19", at(7), ch('6'), "12/3/19", at(7), A},   // the year is not where the table puts it
        {3, "12/31/19", at(8), ch('9'), "12/31/199", at(9), A},
        {3, "12/31/199", at(9), ch('6'), "12/31/1996", at(10), A},
        {3, "12/31/1996", at(10), ch('1'), "12/31/1996", at(10), B},
        {3, "12/31/96", {0, 8}, ch('4'), "4", at(1), A},       // a digit replaces the selection's whole text
        {3, "12/31/96", {0, 8}, ch('/'), "12/31/96", {0, 8}, B},
        {3, "", at(0), ch('7'), "07.", at(3), A, true},
        {3, "07.", at(3), ch('/'), "07.", at(3), B, true},
    });
}

// The day is typed before its month is known, so the day is checked again when the month is
// completed. "31.0" refuses '4' because April has 30 days, and "30." refuses '2' at once because
// February never has 30. 29 February passes at this point, and the year decides later: '7' after
// "29.02.9" is refused and '6' is taken.
TEST(OVEditDateKeys, DayFirstTypesTheDayBeforeTheMonth) {
    runRows({
        {3, "", at(0), ch('3'), "3", at(1), A, true},
        {3, "3", at(1), ch('1'), "31.", at(3), A, true},
        {3, "3", at(1), ch('2'), "3", at(1), B, true},     // day over 31
        {3, "0", at(1), ch('0'), "0", at(1), B, true},     // day 00
        {3, "5", at(1), ch('1'), "05.1", at(4), A, true},  // the digit goes on to the month
        {3, "5", at(1), ch('.'), "05.", at(3), A, true},
        {3, "31.", at(3), ch('1'), "31.1", at(4), A, true},
        {3, "31.", at(3), ch('7'), "31.07.", at(6), A, true},
        {3, "31.1", at(4), ch('3'), "31.1", at(4), B, true},      // month over 12
        {3, "31.0", at(4), ch('4'), "31.0", at(4), B, true},      // April has 30 days
        {3, "30.0", at(4), ch('4'), "30.04.", at(6), A, true},
        {3, "29.0", at(4), ch('2'), "29.02.", at(6), A, true},
        {3, "30.", at(3), ch('2'), "30.", at(3), B, true},        // February has 29 days at most
        {3, "29.02.9", at(7), ch('7'), "29.02.9", at(7), BB, true},
        {3, "29.02.9", at(7), ch('6'), "29.02.96", at(8), A, true},
        {3, "31.12.", at(6), ch('2'), "31.12.2", at(7), A, true},
        {3, "31.12.202", at(9), ch('6'), "31.12.2026", at(10), A, true},
    });
}

// The year is complete only at its fourth digit, which brings the separator: "202" and '6' give
// "2026-". Since the year is known before the day, 29 February is settled as the last day digit is
// typed. A digit typed inside a full date overwrites: '4' at position 3 turns 2026 into 2024, and
// the caret passes the hyphen to 5.
TEST(OVEditDateKeys, YearFirstTypesFourYearDigitsThenMonthAndDay) {
    // In this locale '-' is both the separator and the key that steps a day back, and the length
    // of the text decides between them. In "2026" or "2026-1" it ends the field; in "2026-12-3" it
    // steps, so the 3rd becomes "2026-12-02".
    const EditLocale sv = yearFirstLocale();
    runRows({
        {3, "", at(0), ch('2'), "2", at(1), A},
        {3, "", at(0), ch('-'), "", at(0), B},
        {3, "20", at(2), ch('-'), "20", at(2), B},                 // the year has four digits
        {3, "202", at(3), ch('6'), "2026-", at(5), A},
        {3, "2026", at(4), ch('-'), "2026-", at(5), A},
        {3, "2026", at(4), ch('1'), "2026-1", at(6), A},
        {3, "2026-", at(5), ch('7'), "2026-07-", at(8), A},
        {3, "2026-", at(5), ch('-'), "2026-", at(5), B},
        {3, "2026-1", at(6), ch('3'), "2026-1", at(6), B},        // month over 12
        {3, "2026-0", at(6), ch('0'), "2026-0", at(6), B},        // month 00
        {3, "2026-1", at(6), ch('2'), "2026-12-", at(8), A},
        {3, "2026-1", at(6), ch('-'), "2026-01-", at(8), A},
        {3, "2026-12", at(7), ch('3'), "2026-12-3", at(9), A},
        {3, "2026-12-", at(8), ch('3'), "2026-12-3", at(9), A},
        {3, "2026-12-", at(8), ch('7'), "2026-12-07", at(10), A},  // no day begins with 7
        {3, "2026-12-3", at(9), ch('1'), "2026-12-31", at(10), A},
        {3, "2026-12-3", at(9), ch('2'), "2026-12-3", at(9), B},   // day over 31
        {3, "2026-12-0", at(9), ch('0'), "2026-12-0", at(9), B},   // day 00
        {3, "2026-12-3", at(9), ch('-'), "2026-12-02", at(10), A},  // eight characters: the separator steps a day
        {3, "2026-12-3", at(9), ch('/'), "2026-12-3", at(9), B},
        {3, "2026-04-3", at(9), ch('1'), "2026-04-3", at(9), B},   // April has 30 days
        {3, "2026-02-3", at(9), ch('0'), "2026-02-3", at(9), B},
        {3, "2024-02-2", at(9), ch('9'), "2024-02-29", at(10), A},
        {3, "2026-02-2", at(9), ch('9'), "2026-02-2", at(9), BB},  // February 29 needs a leap year
        {3, "2026-02-29", at(3), ch('4'), "2024-02-29", at(5), A},
        {3, "2024-02-29", at(3), ch('5'), "2024-02-29", at(3), BB},
        {3, "2026-12-31", at(10), ch('1'), "2026-12-31", at(10), B},
        {3, "2026-12-31", {0, 10}, ch('1'), "1", at(1), A},
        {3, "2026-12-31", at(10), ch('+'), "2027-01-01", at(10), A},
        {3, "2024-03-01", at(10), ch('-'), "2024-02-29", at(10), A},
        {3, "2026-02-30", at(10), ch('+'), "2026-03-01", at(10), A},   // no date: stepped from its fields
    },
            &sv);
}

// The year is tested only when its second digit arrives, because a lone 9 may still become 96.
// Year 00 passes as divisible by four. The March row shows that the year matters to 29 February
// alone.
TEST(OVEditDateKeys, FebruaryTwentyNinthNeedsAYearDivisibleByFour) {
    runRows({
        {3, "02/29/9", at(7), ch('6'), "02/29/96", at(8), A},
        {3, "02/29/0", at(7), ch('0'), "02/29/00", at(8), A},
        {3, "02/29/9", at(7), ch('7'), "02/29/9", at(7), BB},
        {3, "02/29/0", at(7), ch('1'), "02/29/0", at(7), BB},
        {3, "02/28/9", at(7), ch('7'), "02/28/97", at(8), A},
        {3, "03/29/9", at(7), ch('7'), "03/29/97", at(8), A},
    });
}

// Stepping rewrites the date in the locale's format, so a four-digit year typed in en-US comes
// back with two digits, and the caret goes to the end. A date that does not exist is stepped from
// its fields: past the end of February, "02/30/97" goes to 03/01/97. A text too short to hold a
// date treats '+' as an ordinary character and beeps.
TEST(OVEditDateKeys, PlusAndMinusStepADayAcrossMonthAndYearEnds) {
    runRows({
        {3, "12/31/26", at(8), ch('+'), "01/01/27", at(8), A},
        {3, "01/01/27", at(8), ch('-'), "12/31/26", at(8), A},
        {3, "04/30/26", at(8), ch('+'), "05/01/26", at(8), A},
        {3, "05/01/26", at(8), ch('-'), "04/30/26", at(8), A},
        {3, "02/28/23", at(8), ch('+'), "03/01/23", at(8), A},
        {3, "02/28/24", at(8), ch('+'), "02/29/24", at(8), A},
        {3, "02/29/24", at(8), ch('+'), "03/01/24", at(8), A},
        {3, "03/01/24", at(8), ch('-'), "02/29/24", at(8), A},
        {3, "03/01/23", at(8), ch('-'), "02/28/23", at(8), A},
        {3, "07/14/26", {0, 8}, ch('+'), "07/15/26", at(8), A},   // the whole date steps, selected or not
        {3, "12/31/2026", at(10), ch('+'), "01/01/27", at(8), A},
        {3, "1/5", at(3), ch('+'), "1/5", at(3), B},              // too short to step: no digit
        {3, "02/30/97", at(8), ch('+'), "03/01/97", at(8), A},     // no date: stepped from its fields
        {3, "31.12.2026", at(10), ch('+'), "01.01.2027", at(10), A, true},
        {3, "01.03.2024", at(10), ch('-'), "29.02.2024", at(10), A, true},
    });
}

// A separator is judged by what would stand behind it. In "1234" at position 2 two digits follow,
// so "12.34" is allowed; at position 1 three would follow, so it is refused. Digits in front of
// the separator are not held back by full decimals, as "192.34" shows. Kinds 2 and 10 share these
// rules but differ in the sound for a third decimal.
TEST(OVEditNumberKeys, CurrencyTakesOneSeparatorWhereAtMostTheDecimalsFollow) {
    runRows({
        {2, "12", at(2), ch('.'), "12.", at(3), A},
        {2, "1234", at(2), ch('.'), "12.34", at(3), A},
        {2, "1234", at(1), ch('.'), "1234", at(1), S},   // three digits would follow
        {2, "12.5", at(4), ch('.'), "12.5", at(4), S},   // a second separator
        {2, "12.3", at(4), ch('4'), "12.34", at(5), A},
        {2, "12.34", at(5), ch('5'), "12.34", at(5), S},  // a third decimal
        {2, "12.34", at(1), ch('9'), "192.34", at(2), A},
        {2, "12", at(2), ch('x'), "12", at(2), B},
        {2, "", at(0), ch('-'), "-", at(1), A},
        {2, "5", at(1), ch('-'), "5", at(1), B},
        {10, "12.34", at(5), ch('5'), "12.34", at(5), B},  // decimals beep
        {10, "12.5", at(4), ch('.'), "12.5", at(4), S},
        {2, std::string(21, '8'), at(21), ch('.'), std::string(21, '8'), at(21), BB},   // full: not even a separator
        {2, "12", at(2), ch(','), "12,", at(3), A, true},
        {2, "12,5", at(4), ch(','), "12,5", at(4), S, true},
        {2, "12,34", at(5), ch('5'), "12,34", at(5), S, true},
    });
}

// The position is judged after the selection is removed. With all of "123" selected the minus ends
// up in front, where it is allowed, although the same key behind a digit beeps.
TEST(OVEditNumberKeys, WholeNumbersTakeDigitsAndAMinusOnlyInFront) {
    runRows({
        {1, "", at(0), ch('-'), "-", at(1), A},
        {1, "5", at(0), ch('-'), "-5", at(1), A},
        {1, "5", at(1), ch('-'), "5", at(1), B},
        {1, "5", at(1), ch('7'), "57", at(2), A},
        {1, "5", at(1), ch('a'), "5", at(1), B},
        {1, "5", at(1), ch(' '), "5", at(1), B},
        {1, "123", {0, 3}, ch('-'), "-", at(1), A},   // the selection goes first
    });
}

// The bounds also limit typing, before any range check. With 0 to 99 no negative number is
// possible, so the minus is refused, and two characters are enough, so a third digit is refused as
// well.
TEST(OVEditNumberKeys, BoundsSetTheLengthAndWhetherAMinusGoesIn) {
    OVEditEngine e(enUsLocale());
    e.setKind(1);
    e.format().setUpperBound("99");
    e.format().setLowerBound("0");
    EXPECT_EQ(e.format().maximumLength(), 2u);
    e.load("", at(0));
    EXPECT_EQ(e.typeChar('-'), Outcome::Beep);
    e.load("12", at(2));
    // A full field answers with the double beep, unlike the refused minus above, which beeps once.
    EXPECT_EQ(e.typeChar('3'), Outcome::DoubleBeep);
    EXPECT_EQ(e.text(), "12");
}

// Kind 9 changes the character as it goes in, so the stored text itself is in capitals. Kinds
// without rules of their own, such as 77, act as plain text. Kind 7 stops at ten characters, the
// length of "12345-6789", and beeps once there.
TEST(OVEditTextKeys, TextKindsKeepTheLengthAndKindNineShowsCapitals) {
    runRows({
        {0, "ab", at(2), ch('c'), "abc", at(3), A},
        {9, "AB", at(2), ch('c'), "ABC", at(3), A},
        {9, "", at(0), ch('q'), "Q", at(1), A},
        {9, "AB", {0, 2}, ch('z'), "Z", at(1), A},
        {5, "ab", at(1), ch('x'), "axb", at(2), A},
        {77, "ab", at(2), ch('c'), "abc", at(3), A},   // any other kind is text
        {7, "12345-678", at(9), ch('9'), "12345-6789", at(10), A},
        {7, "12345-6789", at(10), ch('0'), "12345-6789", at(10), B},
    });
}

// The place of the first hyphen picks the shape: after two digits it is 12-3456789, after three
// 123-45-6789. In the second shape a digit after "123-45" brings the missing hyphen along, so one
// key moves the caret by two, from 6 to 8. The limit depends on the shape: nine characters without
// hyphens, ten with one and eleven with two.
TEST(OVEditTextKeys, TaxNumbersTakeTheirTwoShapes) {
    runRows({
        {6, "", at(0), ch('1'), "1", at(1), A},
        {6, "12", at(2), ch('-'), "12-", at(3), A},          // a taxpayer number
        {6, "123", at(3), ch('-'), "123-", at(4), A},        // a social security number
        {6, "1", at(1), ch('-'), "1", at(1), B},
        {6, "1234", at(4), ch('-'), "1234", at(4), B},
        {6, "12-34", at(5), ch('-'), "12-34", at(5), B},
        {6, "123-45", at(6), ch('6'), "123-45-6", at(8), A},  // the second hyphen comes by itself
        {6, "123-45", at(6), ch('-'), "123-45-", at(7), A},
        {6, "123-45-678", at(10), ch('9'), "123-45-6789", at(11), A},
        {6, "123-45-6789", at(11), ch('0'), "123-45-6789", at(11), B},
        {6, "12-3456789", at(10), ch('0'), "12-3456789", at(10), B},
        {6, "123456789", at(9), ch('0'), "123456789", at(9), B},
        {6, "12", at(2), ch('x'), "12", at(2), B},
        {6, "12", at(1), ch('3'), "12", at(1), B},            // only at the end
        {6, "", at(0), ch('n'), "", at(0), B},                // "none" is off
    });
}

// Letters are matched against the word without regard to case but kept as typed, so "Non" and 'E'
// give "NonE". Each letter has to be the next one of the word, and digits and the word do not mix
// in either order.
TEST(OVEditTextKeys, TaxNumbersTakeTheWordNoneWhenAsked) {
    struct Case {
        std::string text;
        char c;
        std::string want;
        Outcome outcome;
    };
    for (const Case& c : {Case{"", 'N', "N", A}, Case{"N", 'o', "No", A}, Case{"No", 'n', "Non", A},
                          Case{"Non", 'E', "NonE", A}, Case{"no", 'x', "no", B}, Case{"none", 'e', "none", B},
                          Case{"n", '1', "n", B}, Case{"1", 'n', "1", B}}) {
        SCOPED_TRACE(c.text + " " + c.c);
        OVEditEngine e(enUsLocale());
        e.setKind(6);
        // The option exists only on the tax format, which the engine holds once kind 6 is set. The
        // assertion stops the test before a null pointer is used.
        auto* tax = dynamic_cast<COVTaxIdFormat*>(&e.format());
        ASSERT_NE(tax, nullptr);
        tax->setNoneOption(true);
        // The caret goes to the end, the only place where this kind accepts characters.
        e.load(c.text, at(c.text.size()));
        EXPECT_EQ(e.typeChar(c.c), c.outcome);
        EXPECT_EQ(e.text(), c.want);
    }
}

// A selection is just a start and an end, with no record of which side it was made from. Left
// therefore always moves the start and Right the end, and Shift decides whether the other side
// stays. From {2, 6} a plain Left goes to 1 and a plain Right to 7, one past the edge of the
// selection. Shift+Right after Shift+Left widens the selection further and does not take the first
// step back.
TEST(OVEditArrowKeys, LeftMovesTheStartAndRightTheEnd) {
    // At either end of the text an arrow changes nothing but still counts as handled, which
    // runRows requires of every key-down. Delete follows no decimal rule: in "12.34" it removes
    // the 3 behind the separator and leaves "12.4".
    runRows({
        {0, "hello world", at(5), key(plat::vk::Left, true), "hello world", {4, 5}, A},
        {0, "hello world", {2, 6}, key(plat::vk::Left), "hello world", at(1), A},
        {0, "hello world", {2, 6}, key(plat::vk::Left, true), "hello world", {1, 6}, A},
        {0, "hello world", {2, 6}, key(plat::vk::Right), "hello world", at(7), A},
        {0, "hello world", {2, 6}, key(plat::vk::Right, true), "hello world", {2, 7}, A},
        {0, "hello", at(0), key(plat::vk::Left), "hello", at(0), A},
        {0, "hello", at(5), key(plat::vk::Right, true), "hello", at(5), A},
        {0, "hello", at(3), key(plat::vk::Home, true), "hello", {0, 3}, A},
        {0, "hello", at(3), key(plat::vk::End), "hello", at(5), A},
        {0, "hello", at(3), key(plat::vk::Back), "helo", at(2), A},
        {0, "hello", {1, 4}, key(plat::vk::Delete), "ho", at(1), A},
        {2, "12.34", at(3), key(plat::vk::Delete), "12.4", at(3), A},
    });
}

}  // namespace
}  // namespace marten::ovedit
