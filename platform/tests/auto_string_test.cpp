#include "platform/auto_string.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using namespace std::string_literals;

// 0x80..0x9F of Windows-1252, written out independently of the code.
const char32_t kWindows1252High[32] = {
    U'€', 0x81, U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š', U'‹', U'Œ', 0x8D, U'Ž', 0x8F,
    0x90, U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'˜', U'™', U'š', U'›', U'œ', 0x9D, U'ž', U'Ÿ',
};

TEST(Windows1252Test, MapsTheHighControlsBothWays) {
    for (int i = 0; i < 32; ++i) {
        const auto byte = static_cast<unsigned char>(0x80 + i);
        SCOPED_TRACE(static_cast<int>(byte));
        EXPECT_EQ(windows1252ToUnicode(byte), kWindows1252High[i]);
        EXPECT_EQ(unicodeToWindows1252(kWindows1252High[i]), byte);
    }
}

TEST(Windows1252Test, OtherBytesAreLatin1) {
    for (const unsigned char byte : {0x00, 0x41, 0x7F, 0xA0, 0xE9, 0xFF}) {
        EXPECT_EQ(windows1252ToUnicode(byte), byte);
        EXPECT_EQ(unicodeToWindows1252(byte), byte);
    }
}

TEST(Windows1252Test, RefusesWhatItCannotHold) {
    // U+0080 and U+009F are C1 controls that 1252 puts other characters in place of.
    for (const char32_t c : {char32_t{0x80}, char32_t{0x9F}, U'Ā', U'中', U'😀', char32_t{0x110000}}) {
        EXPECT_EQ(unicodeToWindows1252(c), -1) << static_cast<unsigned>(c);
    }
}

TEST(AutoStringTest, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    const AutoString s = AutoString::fromAnsi(all);
    EXPECT_EQ(s.length(), 256u);
    EXPECT_EQ(s.toAnsi(), all);
}

TEST(AutoStringTest, UnmappableCharactersBecomeQuestionMarks) {
    const std::pair<std::u16string, std::string> cases[] = {
        {u"caf\u00e9 \u20ac5", "caf\xe9 \x80" "5"},
        {u"a\u4e2db", "a?b"},
        {u"a\U0001F600b", "a?b"},                 // one character, one '?'
        {u"a"s + char16_t{0xD800} + u"b", "a?b"},   // lone surrogate
        {u"a"s + char16_t{0xDC00}, "a?"},
        {std::u16string(1, char16_t{0x80}), "?"},
    };
    for (const auto& [units, ansi] : cases) EXPECT_EQ(AutoString(units).toAnsi(), ansi);
}

TEST(AutoStringTest, KeepsEmbeddedNuls) {
    const std::string withNul = "a\0b"s;
    const AutoString s = AutoString::fromAnsi(withNul);
    EXPECT_EQ(s.units(), u"a\0b"s);
    EXPECT_EQ(s.toAnsi(), withNul);
    EXPECT_EQ(s.toUtf8(), withNul);
    EXPECT_EQ(AutoString::fromUtf8(withNul), s);
}

TEST(AutoStringTest, DecodesUtf8) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"\xc3\xa9\xe2\x82\xac", u"\u00e9\u20ac"},
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
        {"\xc3", u"\uFFFD"},                                // cut short at the end
        {"\xe2\x82" "A", u"\uFFFD" "A"},                     // cut short by a letter
        {"\xc0\xaf", u"\uFFFD\uFFFD"},                      // overlong
        {"\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},             // overlong
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},             // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // past U+10FFFF
        {"\xff" "a\x80", u"\uFFFD" "a\uFFFD"},
    };
    for (const auto& [utf8, units] : cases) {
        SCOPED_TRACE(::testing::PrintToString(utf8));
        EXPECT_EQ(AutoString::fromUtf8(utf8).units(), units);
    }
}

TEST(AutoStringTest, EncodesUtf8) {
    const std::pair<std::u16string, std::string> cases[] = {
        {u"A\u00e9\u20ac", "A\xc3\xa9\xe2\x82\xac"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {u"a"s + char16_t{0xD83D}, "a\xef\xbf\xbd"},                  // high surrogate alone
        {std::u16string{char16_t{0xDE00}, u'b'}, "\xef\xbf\xbd" "b"},   // low surrogate first
    };
    for (const auto& [units, utf8] : cases) EXPECT_EQ(AutoString(units).toUtf8(), utf8);
}

TEST(AutoStringTest, AnsiThroughUtf8KeepsTheText) {
    const std::string ansi = "Kr\xf6ner \x80 12,50 \x93quoted\x94 \x81";
    const AutoString viaUtf8 = AutoString::fromUtf8(AutoString::fromAnsi(ansi).toUtf8());
    EXPECT_EQ(viaUtf8.toAnsi(), ansi);
}

}  // namespace
}  // namespace plat
