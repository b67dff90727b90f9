// The reply parser on replies made from text: kinds, the accept's balance,
// passbook pages (honest, short, hostile) and message texts.
#include "host_reply_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace marten {
namespace {

// A reply as the comm transport leaves it: cleared to '0', then the host's
// text over the start.
CHostReply ReplyOf(std::string_view text) {
    CHostReply reply;
    // The copy stops at kLength, so a text longer than the reply is cut instead of running past
    // the buffer.
    std::memcpy(reply.GetData(), text.data(), std::min<std::size_t>(text.size(), CHostReply::kLength));
    return reply;
}

// The match is case-sensitive, as 'a' is invalid although 'A' accepts. '0' is what a cleared reply
// holds in its status byte, so a reply that was never filled in also reads as Invalid.
TEST(HostReplyParser, EachStatusCharacterIsItsKind) {
    const struct { char status; ReplyKind kind; } cases[] = {
        {'A', ReplyKind::Accepted},       {'N', ReplyKind::Rejected},           {'R', ReplyKind::Rejected},
        {'T', ReplyKind::TellerOverride}, {'S', ReplyKind::SupervisorOverride}, {'P', ReplyKind::Passbook},
        {'Z', ReplyKind::ShutDown},       {'X', ReplyKind::Invalid},            {'a', ReplyKind::Invalid},
        {'\0', ReplyKind::Invalid},       {'0', ReplyKind::Invalid},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOf(c.status), c.kind) << int(c.status);
}

// The balance is the ten digits after the status and its sign is the character after them:
// "0000123456-" becomes "00001234.56" with '-'. A refused balance must leave both record fields as
// they were.
TEST(HostReplyParser, AnAcceptsBalanceGoesIntoTheRecordOnlyWhenItIsOne) {
    const struct { const char* reply; bool taken; const char* balance; char sign; } cases[] = {
        {"A0000123456-hhmmssL~E", true, "00001234.56", '-'},
        {"A0000423556 hhmmssL~E", true, "00004235.56", ' '},
        {"A9999999999 hhmmssL~E", false, "000000000.00", ' '},   // no balance
        {"A00001x3456 hhmmssL~E", false, "000000000.00", ' '},   // not digits: no balance either
    };
    for (const auto& c : cases) {
        TranRecord rec;
        // Thirteen bytes are the twelve characters and their terminator. Setting them before each
        // case is what lets a refused balance show as an untouched field.
        std::memcpy(rec.szBalance, "000000000.00", 13);   // as a posting starts
        rec.chBalanceSign = ' ';
        EXPECT_EQ(ParseAccept(ReplyOf(c.reply), rec), c.taken) << c.reply;
        EXPECT_EQ(FieldText(rec.szBalance), c.balance) << c.reply;
        EXPECT_EQ(rec.chBalanceSign, c.sign) << c.reply;
    }
}

TEST(HostReplyParser, APassbookPageGivesItsLines) {
    // After the 19 header bytes come a two-digit line count and then lines of 22 characters. The
    // first line splits into kind D, code 0111, month and day 1231, year 91, amount 0000654321 and
    // a blank sign. The amount is in hundredths and Currency units are ten-thousandths, so 6543.21
    // gives 65432100 units.
    const CHostReply page = ReplyOf("P1234567890 hhmmssL02D01111231910000654321 W02220104920000020000-~E");
    ASSERT_EQ(PassbookLineCount(page), 2);
    const auto first = ReadPassbookLine(PassbookLineText(page, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (PassbookLine{'D', 111, *plat::Date::fromCivil(1991, 12, 31),
                                    plat::Currency::fromUnits(65432100), false}));
    EXPECT_EQ(std::string(PassbookLineText(page, 0).data(), 22), "D01111231910000654321 ");
    const auto second = ReadPassbookLine(PassbookLineText(page, 1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->dtDate, *plat::Date::fromCivil(1992, 1, 4));
    EXPECT_EQ(second->curAmount, plat::Currency::fromUnits(2000000));
    EXPECT_TRUE(second->bNegative);
}

// Lines start at byte 21, so 54 of them end at 21 + 54 * 22 = 1209, and a higher count from the
// host is held to 54. If either character of the count is not a digit, the page has no lines.
TEST(HostReplyParser, TheLineCountIsTwoDigitsAndNeverReachesPastTheReply) {
    const struct { const char* count; int lines; } cases[] = {
        {"00", 0}, {"11", 11}, {"54", 54}, {"55", 54}, {"99", 54}, {"1 ", 0}, {" 9", 0}, {"-1", 0}, {"~E", 0},
    };
    for (const auto& c : cases) {
        const CHostReply page = ReplyOf(std::string("P0000000000 hhmmssL") + c.count);
        EXPECT_EQ(PassbookLineCount(page), c.lines) << c.count;
    }
    const CHostReply page = ReplyOf("P0000000000 hhmmssL99");
    const std::span<const char> last = PassbookLineText(page, kMaxPassbookLines - 1);
    ASSERT_EQ(last.size(), 22u);
    EXPECT_LE(last.data() + last.size(), page.GetData() + CHostReply::kLength);
    // An index outside 0 to kMaxPassbookLines - 1 gives an empty span, not a pointer outside the
    // reply.
    EXPECT_TRUE(PassbookLineText(page, kMaxPassbookLines).empty());
    EXPECT_TRUE(PassbookLineText(page, -1).empty());
}

// One bad field refuses the whole line, so a caller gets a full set of values or none. Dates are
// checked against the calendar and not just for digits.
TEST(HostReplyParser, ALineThatDoesNotReadGivesNoValues) {
    const struct { const char* line; bool reads; } cases[] = {
        {"D01111231910000654321 ", true},
        {"X99990101000000000000*", true},    // other kinds and signs are passed on
        {"D0111123191000065432x ", false},   // amount
        {"D01 11231910000654321 ", false},   // code
        {"D01111331910000654321 ", false},   // month 13
        {"D01110230000000654321 ", false},   // February 30
        {"D0111-23191000065432  ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadPassbookLine(std::span<const char>(c.line, 22)).has_value(), c.reads) << c.line;
    // Twenty characters are two short of a line, and a short span is refused whatever its digits
    // say.
    EXPECT_FALSE(ReadPassbookLine(std::span<const char>("D0111123191000065432", 20)));
}

TEST(HostReplyParser, TheTwoDigitYearTurnsAt90) {
    const struct { const char* yy; int year; } cases[] = {{"00", 2000}, {"89", 2089}, {"90", 1990}, {"99", 1999}};
    for (const auto& c : cases) {
        // The pieces add up to a full line: nine characters up to the day, two of year, ten of
        // amount and the blank sign make 22.
        const std::string line = std::string("D01110101") + c.yy + "0000000100 ";
        const auto read = ReadPassbookLine(line);
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(read->dtDate.toCivil().year, c.year) << line;
    }
}

// Starting from 100.00 with a line of 100.00, a withdrawal leaves 0 and a negative withdrawal
// leaves 200.00. Deposits and interest work the other way round. Kind 'C' adds its amount whatever
// the sign says.
TEST(HostReplyParser, TheRunningBalanceTakesOffWithdrawalsAndNegativeDepositsAndInterest) {
    const auto hundred = plat::Currency::fromUnits(1000000);
    const struct { char kind; bool negative; std::int64_t after; } cases[] = {
        {'W', false, 0},       {'W', true, 2000000}, {'D', false, 2000000}, {'D', true, 0},
        {'I', false, 2000000}, {'I', true, 0},       {'C', false, 2000000}, {'C', true, 2000000},
    };
    for (const auto& c : cases) {
        const PassbookLine line{c.kind, 1, {}, hundred, c.negative};
        EXPECT_EQ(NextPassbookBalance(hundred, line).units, c.after) << c.kind << c.negative;
    }
    const PassbookLine deposit{'D', 1, {}, hundred, false};
    const PassbookLine withdrawal{'W', 1, {}, hundred, false};
    const auto top = plat::Currency::fromUnits(std::numeric_limits<std::int64_t>::max() - 5);
    const auto bottom = plat::Currency::fromUnits(std::numeric_limits<std::int64_t>::min() + 5);
    // The sum would pass the 64-bit limit, as only 5 units of room are left for 1000000, so the
    // balance stops at the limit instead of wrapping to the other sign.
    EXPECT_EQ(NextPassbookBalance(top, deposit).units, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(NextPassbookBalance(bottom, withdrawal).units, std::numeric_limits<std::int64_t>::min());
}

// The two answers are separate. With the marker "~E", there is text to show only if something
// other than blanks stands before it. Without the marker the reply is not valid and always counts
// as having text to show in these cases, even when it is all blanks.
TEST(HostReplyParser, AMessageNeedsItsEndMarkerAndSomethingBesidesBlanks) {
    std::string blanks = "A0000000000 hhmmssL" + std::string(1200, ' ');
    const struct { std::string reply; bool valid; bool toShow; } cases[] = {
        {"A0000000000 hhmmssLSignon Complete ~E", true, true},
        {"A0000000000 hhmmssL    ~E", true, false},
        {"A0000000000 hhmmssL~E", true, false},
        {"A0000000000 hhmmssLno end marker", false, true},
        {blanks, false, true},
        {blanks.substr(0, CHostReply::kLength - 2) + "~E", true, false},
        {blanks.substr(0, CHostReply::kLength - 1) + "~", false, true},   // half a marker at the very end
    };
    for (const auto& c : cases) {
        const CHostReply reply = ReplyOf(c.reply);
        EXPECT_EQ(IsValidMessageText(reply), c.valid) << c.reply.substr(0, 40);
        EXPECT_EQ(HasTextToShow(reply), c.toShow) << c.reply.substr(0, 40);
    }
}

}  // namespace
}  // namespace marten
