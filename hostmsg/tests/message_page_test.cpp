/*
 * Lays short host messages out with FormatMessagePage and compares the page and the reported size
 * with what the grid should hold. Message pads a text to the host's length, Lay supplies a blank
 * page and keeps the result, and RowWith builds an expected row. The tests go from ordinary text
 * and control sequences to the page's bottom edge, sequences cut short, texts that are no message,
 * and the limit on how much is read.
 */
#include "hostmsg/message_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace marten {
namespace {

// The host's text as the reply carries it: 1,200 characters, blank-filled.
std::string Message(std::string text) {
    // Longer text is cut to the same length, so a test that needs more than 1,200 characters
    // appends them afterwards.
    text.resize(kMessageTextChars, ' ');
    return text;
}

// Rows and columns count from 0 here but from 1 in "~C": text placed by "~C0305" is found at At(2,
// 4).
struct Laid {
    MessagePageSize size;
    std::string page;   // the 2,100 bytes
    char At(int row, int column) const { return page[static_cast<std::size_t>(row * kMessagePageColumns + column)]; }
    std::string Row(int row) const { return page.substr(static_cast<std::size_t>(row * kMessagePageColumns), kMessagePageColumns); }
};

Laid Lay(std::string_view text) {
    // The caller must blank the page and end it with NUL: for a valid message the layout writes
    // just the characters it places and leaves all other bytes as they were.
    std::vector<char> page(kMessagePageBytes, ' ');
    page.back() = '\0';
    Laid l;
    l.size = FormatMessagePage(text, page.data());
    l.page.assign(page.data(), page.size());
    return l;
}

// The column counts from 0, and ordinary text starts at 1. The text must fit in the 62 columns
// from there, or the row grows and shifts the rest of the expected page.
std::string RowWith(int column, std::string_view text) {
    std::string row(kMessagePageColumns, ' ');
    row.replace(static_cast<std::size_t>(column), text.size(), text);
    return row;
}

TEST(MessagePage, LaysOutTheHostsTextOnRowsOfTheGrid) {
    const std::string sixty(60, 'x');
    struct Case {
        const char* name;
        std::string text;
        // The highest row that received a character, plus one; it is 1 even when nothing was
        // written, and moving the position alone does not raise it.
        int lines;
        std::vector<std::pair<int, std::string>> rows;   // rows as they must be; all others blank
    };
    // Wrapping happens only on leaving column 60. After 59 letters the position is column 60, so
    // "~B02" steps to row 1 column 1, then column 2, where "B" lands. "~C0162ab" puts "a" in
    // column 61, and "b" at 62 is off the page instead of wrapping.
    const std::vector<Case> cases = {
        {"five letters", "HELLO~E", 1, {{0, RowWith(1, "HELLO")}}},
        {"sixty fill a row", sixty + "~E", 1, {{0, RowWith(1, sixty)}}},
        {"the 61st starts the next row", sixty + "y~E", 2, {{0, RowWith(1, sixty)}, {1, RowWith(1, "y")}}},
        {"leading blanks are text", "   A~E", 1, {{0, RowWith(4, "A")}}},
        {"~C row 3 column 5", "~C0305Z~E", 3, {{2, RowWith(4, "Z")}}},
        {"~C 01 01 is column 0", "~C0101AB~E", 1, {{0, RowWith(0, "AB")}}},
        {"~C with blank-led numbers", "~C 2 3Q~E", 2, {{1, RowWith(2, "Q")}}},
        {"~C back up keeps the highest row", "~C0401A~C0101B~E", 4, {{0, RowWith(0, "B")}, {3, RowWith(0, "A")}}},
        {"only ~E", "~E", 1, {}},
        {"moving alone adds no line", "~C1010~E", 1, {}},
        {"~B 0 and negative do nothing", "A~B00B~B-5C~E", 1, {{0, RowWith(1, "ABC")}}},
        {"~B skips columns", "A~B03B~E", 1, {{0, RowWith(1, "A   B")}}},
        {"~B wraps as text does", sixty.substr(0, 59) + "~B02B~E", 2,
         {{0, RowWith(1, sixty.substr(0, 59))}, {1, RowWith(2, "B")}}},
        {"other ~ sequences are text", "a~xb~~E", 1, {{0, RowWith(1, "a~xb~")}}},
        {"~C row 00 writes nothing", "~C0005Z~E", 1, {}},
        {"~C column 00 writes nothing", "~C0200Z~E", 1, {}},
        {"~C past column 62 writes nothing until moved back", "~C0163ab~C0202c~E", 2, {{1, RowWith(1, "c")}}},
        {"column 62 is the row's last", "~C0162ab~E", 1, {{0, RowWith(61, "a")}}},
        // The reply's record is '0'-filled after what the host sent: an
        // operand the end marker cuts ends the text, as the 1,200th
        // character does, and the fill is never read as digits or text.
        {"~C cut by the end marker", "HELLO~C~E" + std::string(40, '0'), 1, {{0, RowWith(1, "HELLO")}}},
        {"~C cut inside its digits", "HELLO~C02~E" + std::string(40, '0'), 1, {{0, RowWith(1, "HELLO")}}},
        {"~C whose last digit starts the marker", "HELLO~C021~E" + std::string(40, '0'), 1,
         {{0, RowWith(1, "HELLO")}}},
        {"~B cut by the end marker", "HELLO~B~E" + std::string(40, '0'), 1, {{0, RowWith(1, "HELLO")}}},
        {"~B whose last digit starts the marker", "HELLO~B0~E" + std::string(40, '0'), 1,
         {{0, RowWith(1, "HELLO")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Laid l = Lay(Message(c.text));
        EXPECT_EQ(l.size.width, 62);
        EXPECT_EQ(l.size.lines, c.lines);
        // Starts all blank, so a stray character anywhere on the page fails the case, not just one
        // in the listed rows.
        std::string expected(kMessagePageBytes - 1, ' ');
        for (const auto& [row, text] : c.rows) expected.replace(static_cast<std::size_t>(row * 62), 62, text);
        EXPECT_EQ(l.page.substr(0, kMessagePageBytes - 1), expected);
        EXPECT_EQ(l.page.back(), '\0');
    }
}

TEST(MessagePage, TheLastRowsAreClippedAtTheTerminator) {
    // Row 34 has 54 bytes, the last one the terminator: columns 0 to 52 only.
    const Laid l = Lay(Message("~C3453ab~C3501c~E"));
    // "a" goes to 33 * 62 + 52 = 2098, the last writable byte; "b" would hit the terminator at
    // 2099 and "c" lies beyond it. Dropped characters do not count as a row, so the result is 34
    // and not 35.
    EXPECT_EQ(l.size.lines, 34);
    EXPECT_EQ(l.At(33, 52), 'a');
    EXPECT_EQ(l.page[kMessagePageBytes - 1], '\0');
    // A full-length string shows that no NUL was written before the last byte.
    EXPECT_EQ(std::strlen(l.page.c_str()), static_cast<std::size_t>(kMessagePageBytes - 1));
    EXPECT_EQ(l.page.find('c'), std::string::npos);
    EXPECT_EQ(l.page.find('b'), std::string::npos);
}

TEST(MessagePage, ASequenceCutOffByTheEndMarkerEndsTheWalk) {
    // "~B~E" once hid its "~E" from the walk, which so ran on to whatever
    // the rest of the text held, here a sequence cut by its very end. The
    // marker inside the operand ends the walk instead.
    for (const std::string tail : {"~C123", "~C1", "~B0", "~"}) {
        SCOPED_TRACE(tail);
        std::string text = Message("x~B~Eab");
        // The tail overwrites the last characters, so the text stays 1,200 long and the sequence
        // is cut by its end: "~C123" has 5 of the 6 characters it needs.
        text.replace(text.size() - tail.size(), tail.size(), tail);
        const Laid l = Lay(text);
        EXPECT_EQ(l.size.width, 62);
        EXPECT_EQ(l.size.lines, 1);
        EXPECT_EQ(l.Row(0), RowWith(1, "x"));
        // Covers bytes 2 to 2098, everything after the "x" up to the terminator.
        EXPECT_EQ(l.page.substr(2, kMessagePageBytes - 3).find_first_not_of(' '), std::string::npos);
    }
}

// A message needs both a non-blank character and "~E" with a capital E in that order; each text
// here lacks at least one.
TEST(MessagePage, TextThatIsNoMessageShowsTheUnknownFormatPage) {
    const std::string expected = std::string(kUnknownMessageFormat) + std::string(21, ' ');
    for (const std::string& text : {Message(""), Message("HELLO"), Message("~e lower case"), Message("E~")}) {
        SCOPED_TRACE(text.substr(0, 12));
        const Laid l = Lay(text);
        EXPECT_EQ(l.size.width, 60);
        EXPECT_EQ(l.size.lines, 6);
        // Reading as a C string stops at the NUL written after the 21 blanks; the bytes behind it
        // are not compared.
        EXPECT_EQ(std::string(l.page.c_str()), expected);
        EXPECT_EQ(l.page.back(), '\0');
    }
}

TEST(MessagePage, OnlyTheFirst1200CharactersAreRead) {
    std::string text = Message("A");
    text += "~E";
    // The marker sits at positions 1200 and 1201, just past the part that is read. Width 60
    // identifies the unknown-format page, as a laid-out message reports 62.
    EXPECT_EQ(Lay(text).size.width, 60) << "an end marker past the text does not count";
}

}  // namespace
}  // namespace marten
