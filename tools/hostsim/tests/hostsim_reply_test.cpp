// Reply records laid out from fields.
#include "reply_builder.h"

#include <gtest/gtest.h>

namespace hostsim {
namespace {

// Checks the exact characters of reply records and passbook lines. Page makes a page with kind,
// balance and text, tests set further fields on it, and BuildReply turns it into a record: kind,
// ten digits of cents, sign, time and flag, 19 characters in all, then the text or the counted
// passbook lines, then "~E". FormatBalance and FormatPassbookLine are checked alone first.
ReplyPage Page(char kind, std::optional<long long> cents, std::string text = "") {
    ReplyPage p;
    p.kind = kind;
    p.balanceCents = cents;
    p.text = std::move(text);
    return p;
}

TEST(ReplyBuilder, FormatsBalancesAndTheirSign) {
    struct Case {
        std::optional<long long> cents;
        const char* field;
    };
    // All nines mean that there is no balance, so the largest real amount is one cent less. The
    // sign stands behind the digits, a blank for zero and above.
    for (const Case& c : {Case{std::nullopt, "9999999999 "}, Case{0, "0000000000 "}, Case{423556, "0000423556 "},
                          Case{-423556, "0000423556-"}, Case{kMaxBalanceCents, "9999999998 "},
                          Case{-kMaxBalanceCents, "9999999998-"}})
        EXPECT_EQ(FormatBalance(c.cents), c.field) << (c.cents ? *c.cents : -1);
}

TEST(ReplyBuilder, LaysOutTheRecordsTheClientKnows) {
    struct Case {
        const char* what;
        ReplyPage page;
        char flag;
        std::string reply;
    };
    ReplyPage timed = Page('R', 0, "nope");
    timed.time = "091435";
    ReplyPage filled = Page('A', std::nullopt, "x");
    filled.fill = true;
    const std::vector<Case> cases{
        {"accept without balance text", Page('A', 0, "Signon Complete "), 'L', "A0000000000 hhmmssLSignon Complete ~E"},
        {"teller override", Page('T', -423556, "Would overdraw"), 'L', "T0000423556-hhmmssLWould overdraw~E"},
        {"no balance", Page('Z', std::nullopt, "~C0210Teller Timeout"), 'L', "Z9999999999 hhmmssL~C0210Teller Timeout~E"},
        {"more pages", Page('A', 1234567890, "page one"), 'M', "A1234567890 hhmmssMpage one~E"},
        {"page's own time", timed, 'L', "R0000000000 091435Lnope~E"},
        {"empty text", Page('A', 12345, ""), 'L', "A0000012345 hhmmssL~E"},
        {"filled to the full record", filled, 'L', "A9999999999 hhmmssLx" + std::string(kMaxText - 1, ' ') + "~E"},
    };
    // The time is the letters "hhmmss" here, which shows that it is copied as given; a page with
    // its own time overrides it.
    for (const Case& c : cases) EXPECT_EQ(BuildReply(c.page, "hhmmss", c.flag), c.reply) << c.what;
    EXPECT_EQ(BuildReply(filled, "120000", 'L').size(), kReplyLength);
}

TEST(ReplyBuilder, CountsAndLaysOutPassbookLines) {
    // 22 characters: kind, code padded to four digits, date, ten digits of cents and the sign.
    EXPECT_EQ(FormatPassbookLine('D', 111, "123191", 654321), "D01111231910000654321 ");
    EXPECT_EQ(FormatPassbookLine('W', 2, "010292", -1500), "W00020102920000001500-");

    ReplyPage none = Page('P', 1234567890);
    // The two-digit count is there even with no lines.
    EXPECT_EQ(BuildReply(none, "hhmmss", 'L'), "P1234567890 hhmmssL00~E");

    ReplyPage page = Page('P', 1234567890);
    for (int i = 0; i < 11; ++i) page.passbookLines.push_back(FormatPassbookLine('D', 111, "123191", 654321));
    std::string reply = BuildReply(page, "hhmmss", 'M');
    EXPECT_TRUE(reply.starts_with("P1234567890 hhmmssM11D01111231910000654321 D0111")) << reply;
    // With 22 characters a line this is 19 + 2 + 242 + 2 = 265.
    EXPECT_EQ(reply.size(), kTextOffset + 2 + 11 * kPassbookLineLength + 2);

    ReplyPage full = Page('P', 0);
    full.passbookLines.assign(kMaxPassbookLines, std::string(kPassbookLineLength, 'D'));
    // Even the largest allowed number of lines must fit the record.
    EXPECT_LE(BuildReply(full, "hhmmss", 'L').size(), kReplyLength);
}

}  // namespace
}  // namespace hostsim
