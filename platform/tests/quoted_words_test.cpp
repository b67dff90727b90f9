// The one lexer of typed lines and the one JSON string writer, and the UI
// script reader taking the lexer's escapes.
#include "platform/base/json_string.h"
#include "platform/base/quoted_words.h"
#include "platform/headless/ui_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

TEST(QuotedWords, ResolvesEveryEscape) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Raw strings hand the backslashes to the lexer as typed. The last line isn't raw: its real
    // tab, CR and LF are blanks between words, and "" still counts as a word. The "\x00" case
    // gives its length of 4, since a plain C string would end at the zero byte.
    for (const Case& c : {
             Case{R"(a "b c" d)", {"a", "b c", "d"}},
             Case{R"("\"\\\n\r\t")", {"\"\\\n\r\t"}},
             Case{R"("\x41\x7e\xFF\x00")", {std::string("A~\xFF\0", 4)}},
             Case{"\t\"\" x\r\n", {"", "x"}},
         }) {
        auto words = splitQuotedWords(c.line);
        ASSERT_TRUE(words) << c.line << ": " << words.error().message;
        EXPECT_EQ(words.value(), c.words) << c.line;
    }
}

TEST(QuotedWords, NamesTheColumnOfAFault) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Columns count from 1. An open string is reported at its opening quote (3), a bad escape at
    // its backslash (4), and a missing blank at the closing quote (5).
    for (const Case& c : {
             Case{R"(x "open)", "unterminated string starting at column 3"},
             Case{R"(x "\q")", "unknown escape \\q (column 4)"},
             Case{R"(x "\x4")", "\\x needs two hex digits (column 4)"},
             Case{R"(x "a"b)", "a blank must follow the string ending at column 5"},
         }) {
        auto words = splitQuotedWords(c.line);
        ASSERT_FALSE(words) << c.line;
        EXPECT_EQ(words.error().message, c.message);
    }
}

TEST(QuotedWords, AQuotedWordReadsBackAsItsText) {
    for (std::string text : {std::string(""), std::string("plain"), std::string("q\"b\\n\n\r\t"),
                             std::string("\x01\x7F\x80\xFF", 4), std::string("nul\0in", 6)}) {
        std::string quoted = quoteWord(text);
        // Starts on the opening quote and must end just past the closing one, where a caller would
        // go on reading.
        std::size_t pos = 0;
        auto back = readQuotedString(quoted, pos);
        ASSERT_TRUE(back) << quoted;
        EXPECT_EQ(back.value(), text) << quoted;
        EXPECT_EQ(pos, quoted.size());
    }
}

TEST(JsonString, WritesEachKindOfText) {
    struct Case {
        const char* name;
        std::string text;
        JsonText kind;
        const char* json;
    };
    for (const Case& c : {
             Case{"utf8", "a\"b\\c\nd\x01\xC3\xA9", JsonText::Utf8, R"("a\"b\\c\nd\u0001)" "\xC3\xA9\""},
             Case{"bytes", "A~\n\xE9\x7F\"", JsonText::Bytes, R"("A~\u000A\u00E9\u007F\"")"},
             Case{"window text", "\x80\xA0\t\x01", JsonText::Windows1252, R"("\u20AC\u00A0\t\u0001")"},
         }) {
        EXPECT_EQ(jsonString(c.text, c.kind), c.json) << c.name;
    }
}

TEST(UiScript, StringsTakeTheSameEscapesAsTellerctl) {
    // The doubled backslashes leave the escapes for the script reader: \x41 becomes "A", and
    // \x31\x32 becomes "12".
    auto rules = parseUiScript("on caption \"A\\rB\\x41\"\n  type \"\\x31\\x32\\r\"\n");
    ASSERT_TRUE(rules) << rules.error().message;
    // Asserted before indexing, as rule 0 must exist for the lines below.
    ASSERT_EQ(rules.value().size(), 1u);
    EXPECT_EQ(*rules.value()[0].caption, "A\rBA");
    ASSERT_EQ(rules.value()[0].actions.size(), 1u);
    EXPECT_EQ(rules.value()[0].actions[0].text, "12\r");
}

}  // namespace
}  // namespace plat
