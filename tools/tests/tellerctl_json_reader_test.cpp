// The JSON reader tellerctl follows the desktop's transcript with.
#include "json_reader.h"
#include "json_writer.h"

#include <gtest/gtest.h>

namespace tellerctl {
namespace {

// Covers each kind of value in one line: numbers with a sign, text with escapes, booleans, null,
// and an object inside an array.
TEST(JsonReader, ReadsATranscriptLine) {
    auto v = ParseJson(R"({"t":1,"event":"open","window":257,"class":"dialog","caption":"A \"B\"",)"
                       R"("controls":[{"id":-1,"class":"static","text":"x\u00A0y\n","visible":false,"enabled":true}],"n":null})");
    ASSERT_TRUE(v) << v.error().message;
    EXPECT_EQ(v.value().textOf("caption"), "A \"B\"");
    EXPECT_EQ(v.value().field("window")->number, 257);
    const JsonNode& control = v.value().field("controls")->items.at(0);
    EXPECT_EQ(control.textOf("text"), "x\xC2\xA0y\n");
    EXPECT_FALSE(control.field("visible")->boolean);
    EXPECT_TRUE(control.field("enabled")->boolean);
    EXPECT_EQ(control.field("id")->number, -1);
    EXPECT_EQ(v.value().field("n")->kind, JsonNode::Kind::Null);
    // A field that is absent reads as empty text, so textOf alone cannot tell it from a field
    // holding "".
    EXPECT_EQ(v.value().textOf("missing"), "");
}

TEST(JsonReader, ReadsBackWhatTheWriterWrites) {
    for (const char* text : {"", "plain", "quote \" and \\ back", "\n\r\t\x01\x1F", "caf\xC3\xA9 \xE2\x82\xAC"}) {
        auto v = ParseJson(JsonString(text));
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(v.value().text, text);
    }
    // The pair D83D DE00 joins into one character: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, four
    // bytes in UTF-8. D800 has no partner and becomes the replacement character U+FFFD.
    auto surrogates = ParseJson(R"("\uD83D\uDE00 \uD800")");
    ASSERT_TRUE(surrogates);
    EXPECT_EQ(surrogates.value().text, "\xF0\x9F\x98\x80 \xEF\xBF\xBD");
}

TEST(JsonReader, RefusesWhatIsNotJson) {
    for (const char* bad : {"", "{", "{\"a\"}", "{\"a\":1,}", "[1 2]", "\"open", "\"\\q\"", "\"\\u12\"", "tru", "1 2",
                            "\"a\nb\"", "-", "{1:2}"}) {
        EXPECT_FALSE(ParseJson(bad)) << bad;
    }
    // Both texts are balanced, so depth alone decides: 100 levels are refused and 60 accepted. The
    // limit lies somewhere between.
    EXPECT_FALSE(ParseJson(std::string(100, '[') + std::string(100, ']')));
    EXPECT_TRUE(ParseJson(std::string(60, '[') + std::string(60, ']')));
}

}  // namespace
}  // namespace tellerctl
