// The masked edit's formats: what a field shows when it is left and bares
// again when it is entered, its values in and out, and its range checks.
#include "ovedit/ov_date_format.h"
#include "ovedit/ov_number_format.h"
#include "ovedit/ov_tax_id_format.h"
#include "ovedit/ovedit_engine.h"
#include "ovedit_locales.h"

#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marten::ovedit {
namespace {

using testing::dayFirstLocale;
using testing::enUsLocale;
using testing::yearFirstLocale;

// Today is fixed, so that a date completed from it can be checked.
class OVEditFormatTest : public ::testing::Test {
protected:
    // The engine completes dates and times from the platform clock, which keeps a pointer to this
    // member. The destructor takes the pointer back before the member is destroyed.
    OVEditFormatTest() { plat::setClock(&clock); }
    ~OVEditFormatTest() override { plat::setClock(nullptr); }
    plat::ManualClock clock{plat::LocalDateTime{2026, 7, 25, 14, 30, 5, 0, 7}};
};

// One field typed and then left. Rows that omit the last member use the en-US locale.
struct LeaveRow {
    int kind;
    std::string typed;
    std::string shown;
    bool dayFirst = false;
};

TEST_F(OVEditFormatTest, LeavingTheFieldShowsItInTheLocalesFormat) {
    // A text that gives no valid value falls back whole: "02/29/97" names no day, as 1997 is no
    // leap year, so all of today's date appears and not just a corrected day. Numbers keep the
    // part that can be read, so "12abc" gives 12, and a whole number too large stops at
    // 2147483647, the top of 32 bits.
    const std::vector<LeaveRow> rows = {
        {2, "1234.5", "1,234.50"},
        {2, "1.995", "2.00"},
        {2, "999.999", "1,000.00"},
        {2, "0.004", "0.00"},
        {2, "-1234.5", "(1,234.50)"},   // negative style 1
        {2, "-0.004", "0.00"},          // rounds to zero: no sign
        {10, "-0.001", "0.00"},
        {2, "1234567", "1,234,567.00"},
        {2, "", "0.00"},
        {2, "abc", "0.00"},
        {2, "1234,5", "1.234,50", true},
        {2, "1,995", "2,00", true},
        {2, "-1234,5", "-1.234,50", true},
        {10, "1234.5", "1,234.50"},
        {10, "2.675", "2.67"},   // printed as a double, which holds 2.67499...
        {10, "-3.5", "(3.50)"},
        {10, "", "0.00"},
        {10, "1234,5", "1.234,50", true},
        {1, "-5", "-5"},
        {1, "12abc", "12"},
        {1, "99999999999", "2147483647"},
        {1, "", "0"},
        {0, "as typed ", "as typed "},
        {6, "123456789", "12-3456789"},
        {6, "123-45-6789", "123-45-6789"},
        {7, "12345", "12345"},
        {3, "7", "07/25/26"},   // month first: today's day and year
        {3, "07/", "07/25/26"},
        {3, "12/3", "12/03/26"},   // the year of today
        {3, "12/31/026", "12/31/26"},   // a three-digit year
        {3, "12/31/1999", "12/31/99"},
        {3, "", "07/25/26"},
        {3, "garbage", "07/25/26"},
        {3, "02/29/97", "07/25/26"},
        {3, "5", "05.07.2026", true},   // day first: today's month and year
        {3, "05.12", "05.12.2026", true},
        {3, "06.06.0626", "06.06.0626", true},   // four digits, or it would read as a three-digit year
        {4, "1:05 pm", "01:05:00 PM"},
        {4, "13:05:09", "01:05:09 PM"},
        {4, "no time", "02:30:05 PM"},
        {4, "7:08", "07:08:00", true},
    };
    for (const LeaveRow& r : rows) {
        SCOPED_TRACE("kind " + std::to_string(r.kind) + " \"" + r.typed + "\"");
        // A new engine for each row keeps a kind, bound or text from reaching the next one.
        OVEditEngine e(r.dayFirst ? dayFirstLocale() : enUsLocale());
        e.setKind(r.kind);
        // The text goes in after the kind, because setting a kind resets the text to that kind's
        // empty value.
        e.load(r.typed, {});
        e.leave();
        EXPECT_EQ(e.text(), r.shown);
    }
}

// The missing parts are taken from 25 July 2026 one by one. "2025-12" has a year and a month, so
// only the day is borrowed, which gives 2025-12-25; "2025" borrows both month and day.
TEST_F(OVEditFormatTest, AYearFirstDateGetsItsLostFirstYearDigitInFrontAndItsMissingFieldsFromToday) {
    for (const auto& [typed, shown] : std::vector<std::pair<std::string, std::string>>{
             {"026-12-31", "2026-12-31"},   // a three-digit year
             {"1999-12-31", "1999-12-31"},
             {"", "2026-07-25"},
             // Fields left out come from today, counted as fields: a year of
             // four digits typed alone is a year, not a lost date.
             {"2025", "2025-07-25"},
             {"2025-", "2025-07-25"},
             {"2025-12", "2025-12-25"},
             {"2025-12-", "2025-12-25"},
             {"2025-02-09", "2025-02-09"},
         }) {
        SCOPED_TRACE(typed);
        OVEditEngine e(yearFirstLocale());
        e.setKind(kind::Date);
        e.load(typed, {});
        e.leave();
        EXPECT_EQ(e.text(), shown);
    }
}

TEST_F(OVEditFormatTest, EnteringTheFieldBaresTheNumberAndLeavingShowsItAgain) {
    struct Row {
        int kind;
        std::string shown;
        std::string bare;
        bool dayFirst = false;
    };
    // Entering drops the grouping and turns the parentheses into a leading minus, so "(1,234.50)"
    // becomes "-1234.50", which the keystroke rules can edit. The day-first row keeps its decimal
    // comma and loses only the grouping points.
    for (const Row& r : {Row{1, "-5", "-5"}, Row{2, "(1,234.50)", "-1234.50"}, Row{2, "1,234,567.00", "1234567.00"},
                         Row{2, "-1.234,50", "-1234,50", true}, Row{10, "(3.50)", "-3.50"}, Row{1, "", "0"}}) {
        SCOPED_TRACE(r.shown);
        OVEditEngine e(r.dayFirst ? dayFirstLocale() : enUsLocale());
        e.setKind(r.kind);
        e.load(r.shown, {});
        e.enter();
        EXPECT_EQ(e.text(), r.bare);
        // The whole text is selected on entry, so the first character typed can replace it.
        EXPECT_EQ(e.selection(), (Selection{0, r.bare.size()}));
        // An empty number becomes "0" on entry and does not turn empty again on leaving, so the
        // round trip below cannot hold for it.
        if (r.shown.empty()) continue;
        e.leave();
        EXPECT_EQ(e.text(), r.shown);
    }
}

// Here the text is loaded before the kind on purpose, to show that nothing of it survives. A new
// date field is empty; today's date comes in only when the field is left.
TEST_F(OVEditFormatTest, ANewKindResetsTheTextToItsEmptyValue) {
    struct Row {
        int kind;
        std::string empty;
        bool dayFirst = false;
    };
    for (const Row& r : {Row{0, ""}, Row{1, "0"}, Row{2, "0.00"}, Row{10, "0.00"}, Row{10, "0,00", true},
                         Row{3, ""}, Row{6, ""}}) {
        SCOPED_TRACE(r.kind);
        OVEditEngine e(r.dayFirst ? dayFirstLocale() : enUsLocale());
        e.load("left over", {});
        e.setKind(r.kind);
        EXPECT_EQ(e.text(), r.empty);
        EXPECT_EQ(e.kind(), r.kind);
    }
}

TEST_F(OVEditFormatTest, ValuesGoInAndComeOutAsVariants) {
    const plat::Date christmas = *plat::Date::fromCivil(2026, 12, 25);
    // 30 December 1899 is day zero of an automation date, so this value is a bare time of day.
    // Kind 4 gives the same day back with the time.
    const plat::Date fiveAfterOne = *plat::Date::fromCivil(1899, 12, 30, 13, 5, 9);
    struct Row {
        int kind;
        plat::Variant in;
        std::string shown;
        plat::Variant out;
        bool dayFirst = false;
    };
    // The value that comes out has the precision and type of the field, not of the value put in.
    // Currency units are ten-thousandths, so 12345000 is 1,234.50. A double of 3.14159 shows as
    // 3.14 and returns as 3.14, a 16-bit integer returns as 32 bits, and the 0.75 added to the
    // date, which is 18:00, is dropped.
    const std::vector<Row> rows = {
        {1, plat::Variant(std::int32_t{-42}), "-42", plat::Variant(std::int32_t{-42})},
        {1, plat::Variant(std::int16_t{7}), "7", plat::Variant(std::int32_t{7})},
        {2, plat::Variant(plat::Currency::fromUnits(12345000)), "1,234.50",
         plat::Variant(plat::Currency::fromUnits(12345000))},
        {2, plat::Variant(plat::Currency::fromUnits(-12345000)), "(1,234.50)",
         plat::Variant(plat::Currency::fromUnits(-12345000))},
        {2, plat::Variant(plat::Currency::fromUnits(12345000)), "1.234,50",
         plat::Variant(plat::Currency::fromUnits(12345000)), true},
        {3, plat::Variant(plat::Date{christmas.value + 0.75}), "12/25/26", plat::Variant(christmas)},
        {3, plat::Variant(christmas), "25.12.2026", plat::Variant(christmas), true},
        {4, plat::Variant(fiveAfterOne), "01:05:09 PM", plat::Variant(fiveAfterOne)},
        {10, plat::Variant(3.14159), "3.14", plat::Variant(3.14)},
        {10, plat::Variant(-2.5), "-2,50", plat::Variant(-2.5), true},
        {0, plat::Variant::fromAnsi("as is"), "as is", plat::Variant::fromAnsi("as is")},
        {9, plat::Variant::fromAnsi("abc"), "abc", plat::Variant::fromAnsi("abc")},
        {6, plat::Variant::fromAnsi("123-45-6789"), "123-45-6789", plat::Variant::fromAnsi("123-45-6789")},
        {0, plat::Variant(std::int32_t{12}), "12", plat::Variant::fromAnsi("12")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("kind " + std::to_string(r.kind) + " " + r.in.describe());
        OVEditEngine e(r.dayFirst ? dayFirstLocale() : enUsLocale());
        e.setKind(r.kind);
        // Asserted, since after a refused value the text and value below would say nothing about
        // the conversion.
        ASSERT_TRUE(e.setValue(r.in));
        EXPECT_EQ(e.text(), r.shown);
        EXPECT_EQ(e.value(), r.out);
    }
}

// A refused value is reported by the return value alone, and the field keeps its earlier text
// instead of falling back to zero.
TEST_F(OVEditFormatTest, AValueThatDoesNotConvertChangesNothing) {
    OVEditEngine e(enUsLocale());
    e.setKind(1);
    e.load("17", {});
    EXPECT_FALSE(e.setValue(plat::Variant::fromAnsi("seventeen")));
    EXPECT_EQ(e.text(), "17");
}

// Parentheses are understood on reading although this kind shows its own negatives with a minus
// sign.
TEST_F(OVEditFormatTest, WholeNumbersInParenthesesAreNegative) {
    OVEditEngine e(enUsLocale());
    e.setKind(1);
    e.load("(12)", {});
    EXPECT_EQ(e.value(), plat::Variant(std::int32_t{-12}));
}

TEST_F(OVEditFormatTest, RangeChecksAnswerTheirCodes) {
    struct Row {
        int kind;
        std::string text;
        int code;
        std::string upper = {}, lower = {};
    };
    // Bounds are text and each kind reads them its own way. For numbers they are inclusive limits:
    // 100 passes an upper bound of 100, and "(5)" is -5, below 1. For plain text a lower bound of
    // "N" forbids an empty field, and an upper bound of three characters makes the four of "abcd"
    // too long. Malformed text gets a code of its own, apart from the one for out of range.
    const std::vector<Row> rows = {
        {1, "50", range::Valid, "100", "1"},
        {1, "100", range::Valid, "100", "1"},
        {1, "101", range::OutOfRange, "100", "1"},
        {1, "0", range::OutOfRange, "100", "1"},
        {1, "(5)", range::OutOfRange, "100", "1"},
        {2, "1,234.50", range::Valid},
        {2, "1,234.50", range::OutOfRange, "1000"},
        {2, "abc", range::NotCurrency},
        {10, "5.5", range::OutOfRange, "5.25"},
        {3, "12/25/26", range::Valid},
        {3, "13/25/26", range::NotDate},
        {4, "1:05 PM", range::Valid},
        {4, "half past", range::NotTime},
        {0, "", range::EmptyNotAllowed, {}, "N"},
        {0, "", range::Valid},
        {0, "abcd", range::TooLong, "XXX"},
        {6, "123-45-678", range::TooLong},
        {6, "12-3456789", range::Valid},
        {6, "123-45-6789", range::Valid},
        {6, "none", range::Valid},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("kind " + std::to_string(r.kind) + " \"" + r.text + "\"");
        OVEditEngine e(enUsLocale());
        e.setKind(r.kind);
        // Bounds belong to the format of the current kind, so they are set after setKind. An empty
        // string in a row means that the bound is left unset.
        if (!r.upper.empty()) e.format().setUpperBound(r.upper);
        if (!r.lower.empty()) e.format().setLowerBound(r.lower);
        e.load(r.text, {});
        EXPECT_EQ(e.format().validate(), r.code);
    }
}

TEST_F(OVEditFormatTest, TheRangeMessagesNameTheBounds) {
    struct Row {
        int kind;
        std::string message;
    };
    // Kind 10 prints its bounds with six decimals, right-aligned in 15 places: seven spaces before
    // 1.000000 and five before 100.000000. That is where the wide gaps in its message come from.
    for (const Row& r : {Row{1, "Range Error!\nEnter a number from 1 to 100."},
                         Row{2, "Range Error!\nEnter a value from 1 to 100."},
                         Row{10, "Range Error!\nEnter a number from        1.000000 to      100.000000."}}) {
        OVEditEngine e(enUsLocale());
        e.setKind(r.kind);
        e.format().setUpperBound("100");
        e.format().setLowerBound("1");
        EXPECT_EQ(e.format().rangeMessageText(), r.message);
    }
    // An engine that was given no kind has no range message.
    OVEditEngine text(enUsLocale());
    EXPECT_EQ(text.format().rangeMessageText(), "");
}

}  // namespace
}  // namespace marten::ovedit
