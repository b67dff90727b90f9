// Request lines from the client's data stream.
#include "line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hostsim {
namespace {

// Each chunk stands for one read from the connection. The splitter keeps its state between chunks
// and between calls, so a line begun in one Feed can end in the next.
std::vector<std::string> Feed(LineSplitter& splitter, const std::vector<std::string>& chunks) {
    std::vector<std::string> texts;
    for (const std::string& chunk : chunks)
        for (const Line& line : splitter.feed(chunk)) texts.push_back(line.text);
    return texts;
}

TEST(LineSplitter, AcceptsEveryLineEndAClientOrPtyUses) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    };
    // Texts with a NUL need the s suffix: built from a plain literal, the string would stop at the
    // first NUL.
    const std::vector<Case> cases{
        {"CR LF", {"one\r\ntwo\r\n"}, {"one", "two"}},
        {"bare LF", {"one\ntwo\n"}, {"one", "two"}},
        {"CR NUL", {"one\r\0two\r\0"s}, {"one", "two"}},
        {"bare CR", {"one\rtwo\r"}, {"one", "two"}},
        {"CR LF across segments", {"one\r", "\ntwo\r", "\n"}, {"one", "two"}},
        {"CR NUL across segments", {"one\r", "\0two\n"s}, {"one", "two"}},
        {"LF CR is two ends", {"one\n\rtwo\n"}, {"one", "", "two"}},
        {"blank lines are lines", {"\r\n\r\none\r\n"}, {"", "", "one"}},
        {"a NUL inside a line stays", {"o\0e\n"s}, {"o\0e"s}},
        {"unfinished line waits", {"one\r\ntw", "o"}, {"one"}},
    };
    for (const Case& c : cases) {
        // A new splitter for each case, so that an unfinished line or a trailing CR can't reach
        // into the next one.
        LineSplitter splitter(8192);
        EXPECT_EQ(Feed(splitter, c.chunks), c.lines) << c.what;
    }
}

TEST(LineSplitter, CutsAnOverlongLineAndSaysHowLongItWas) {
    // The limit cuts the stored text, not the count: of eight characters four are kept, yet length
    // says 8. The excess is dropped up to the line end, so "xy" starts clean.
    LineSplitter splitter(4);
    std::vector<Line> lines = splitter.feed("abcdefgh\r\nxy\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "abcd");
    EXPECT_EQ(lines[0].length, 8u);
    EXPECT_EQ(lines[1].text, "xy");
    EXPECT_EQ(lines[1].length, 2u);
}

TEST(LineSplitter, HandsOverAnUnfinishedLine) {
    LineSplitter splitter(8192);
    EXPECT_TRUE(splitter.feed("one\npar").size() == 1);
    EXPECT_EQ(splitter.pending(), 3u);
    EXPECT_EQ(splitter.takePending().text, "par");
    EXPECT_EQ(splitter.pending(), 0u);
    // Taking the pending part empties the buffer, so the rest of that line arrives as "t" and not
    // as "part".
    EXPECT_EQ(Feed(splitter, {"t\n"}), std::vector<std::string>{"t"});
}

}  // namespace
}  // namespace hostsim
