// The canned replies read back through the reply parser as what each event
// stands for.
#include "simulation_replies.h"

#include "host_reply_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace marten {
namespace {

// Lays the text over the start of a new reply, and the bytes behind it stay as the constructor
// left them. The copy does not check the length, so the text must fit in kLength.
CHostReply ReplyOf(std::string_view text) {
    CHostReply reply;
    std::memcpy(reply.GetData(), text.data(), text.size());
    return reply;
}

// Keeps views and not copies, so the registered texts must outlive the map. A repeated event would
// silently replace the earlier one.
std::map<int, std::string_view> ByEvent() {
    std::map<int, std::string_view> out;
    for (const SimReply& r : SimulationReplies()) out[r.nEvent] = r.strText;
    return out;
}

TEST(SimulationReplies, AreRegisteredInTheirOrderEachOnce) {
    // A vector, unlike the map above, shows a repeated event or a changed order.
    std::vector<int> events;
    for (const SimReply& r : SimulationReplies()) events.push_back(r.nEvent);
    EXPECT_EQ(events, (std::vector<int>{1, 11, 14, 15, 16, 4, 5, 3, 6, 7, 8, 9, 10, 17, 13, 22, 23}));
}

TEST(SimulationReplies, EachIsAWholeReplyOfItsKindWithItsHeader) {
    // The header is nineteen characters: the kind, ten balance digits, the sign, six for the time
    // and the page flag, L for the last page or M when more follow.
    const struct { int event; ReplyKind kind; const char* header; } cases[] = {
        {1, ReplyKind::Accepted, "A0000000000 hhmmssL"},
        {11, ReplyKind::Accepted, "A0000031300 hhmmssL"},
        {14, ReplyKind::Accepted, "A0000012345 hhmmssL"},
        {15, ReplyKind::Accepted, "A0000054321 hhmmssL"},
        {16, ReplyKind::Accepted, "A0000000198 hhmmssL"},
        {4, ReplyKind::TellerOverride, "T0000423556-hhmmssL"},
        {5, ReplyKind::SupervisorOverride, "S0000067890-hhmmssL"},
        {3, ReplyKind::Rejected, "R0000000000 091435L"},
        {6, ReplyKind::ShutDown, "Z0000000000 hhmmssL"},
        {7, ReplyKind::Accepted, "A1234567890 hhmmssL"},
        {8, ReplyKind::Accepted, "A1234567890 hhmmssL"},
        {9, ReplyKind::Accepted, "A1234567890 hhmmssL"},
        {10, ReplyKind::Accepted, "A1234567890 hhmmssM"},
        {17, ReplyKind::Accepted, "A1234567890 hhmmssL"},
        {13, ReplyKind::Accepted, "A0034565230 hhmmssL"},
        {22, ReplyKind::Passbook, "P0000087498 124341M"},
        {23, ReplyKind::Passbook, "P1234567890 hhmmssL"},
    };
    const auto replies = ByEvent();
    for (const auto& c : cases) {
        const std::string_view text = replies.at(c.event);
        // Stops the test here if the text is too long, before ReplyOf copies it.
        ASSERT_LE(text.size(), static_cast<std::size_t>(CHostReply::kLength)) << c.event;
        EXPECT_EQ(text.substr(0, 19), c.header) << c.event;
        EXPECT_TRUE(text.ends_with("~E")) << c.event;
        // The comm transport ends the reply at its first marker.
        EXPECT_EQ(text.find("~E"), text.size() - 2) << c.event;
        const CHostReply reply = ReplyOf(text);
        EXPECT_EQ(KindOf(reply), c.kind) << c.event;
        // A passbook page carries printed lines in place of a message, so the message check does
        // not apply to it.
        if (c.kind != ReplyKind::Passbook) {
            EXPECT_TRUE(IsValidMessageText(reply)) << c.event;
        }
    }
}

TEST(SimulationReplies, TheAcceptsGiveTheirBalances) {
    const auto replies = ByEvent();
    // The ten digits count hundredths and the parser puts in the point: 0000031300 in reply 11
    // becomes 00000313.00.
    const struct { int event; const char* balance; } cases[] = {{11, "00000313.00"}, {13, "00345652.30"}, {7, "12345678.90"}};
    for (const auto& c : cases) {
        TranRecord rec;
        EXPECT_TRUE(ParseAccept(ReplyOf(replies.at(c.event)), rec)) << c.event;
        EXPECT_EQ(FieldText(rec.szBalance), c.balance) << c.event;
    }
}

TEST(SimulationReplies, TheScreensAreWholeRowsOfSixtyColumns) {
    const auto replies = ByEvent();
    for (int event : {3, 7, 8, 9, 10, 13, 17}) {
        // The nineteen header characters and the closing "~E" are taken off first, since only the
        // text between them is laid out in rows.
        const std::string_view text = replies.at(event).substr(19);
        const std::string_view screen = text.substr(0, text.size() - 2);
        // One character too few or too many would shift every later row on the screen, so the
        // length must be a multiple of 60.
        EXPECT_EQ(screen.size() % 60, 0u) << event;
        EXPECT_GE(screen.size(), 120u) << event;
        EXPECT_EQ(screen.find('~'), std::string_view::npos) << event;
    }
    EXPECT_NE(replies.at(3).find("***  Account Not Found  ***"), std::string_view::npos);
}

TEST(SimulationReplies, ThePassbookPagesCarryFiftyAndElevenLinesThatRead) {
    const auto replies = ByEvent();
    const struct { int event; int lines; bool last; } cases[] = {{22, 50, false}, {23, 11, true}};
    for (const auto& c : cases) {
        const CHostReply page = ReplyOf(replies.at(c.event));
        ASSERT_EQ(PassbookLineCount(page), c.lines) << c.event;
        EXPECT_EQ(page.IsLastPage(), c.last) << c.event;
        // The header, two more characters, 22 for each line and the two of the marker: 1123 in all
        // for fifty lines, 265 for eleven.
        EXPECT_EQ(replies.at(c.event).size(), 19u + 2 + 22u * c.lines + 2) << c.event;
        int negative = 0;
        for (int i = 0; i < c.lines; ++i) {
            const auto line = ReadPassbookLine(PassbookLineText(page, i));
            // Ends the test on a line that cannot be read, because the checks below look inside
            // the result.
            ASSERT_TRUE(line) << c.event << " line " << i;
            EXPECT_TRUE(line->chKind == 'D' || line->chKind == 'W' || line->chKind == 'I') << c.event << " line " << i;
            negative += line->bNegative;
        }
        // The last page must hold at least one negative line, so that the simulation exercises
        // that case too.
        if (c.event == 23) {
            EXPECT_GT(negative, 0);
        }
    }
}

}  // namespace
}  // namespace marten
