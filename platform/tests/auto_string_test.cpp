#include "platform/automation/auto_string.h"
#include "platform/base/windows1252.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace plat {
namespace {

using namespace std::string_literals;

// 0x80..0x9F of Windows-1252, written out independently of the code.
const char32_t kWindows1252High[32] = {
    U'€', 0x81, U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š', U'‹', U'Œ', 0x8D, U'Ž', 0x8F,
    0x90, U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'˜', U'™', U'š', U'›', U'œ', 0x9D, U'ž', U'Ÿ',
};

// The conversions one character at a time, as they were first written: the
// model that the bulk conversions must agree with for every input.
namespace model {

std::u16string fromAnsi(std::string_view bytes) {
    std::u16string units;
    for (const char c : bytes) units += static_cast<char16_t>(windows1252ToUnicode(static_cast<unsigned char>(c)));
    return units;
}

std::string toAnsi(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size();) {
        char32_t c = units[i++];
        if (c >= 0xD800 && c <= 0xDBFF && i < units.size() && units[i] >= 0xDC00 && units[i] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00);
        const int byte = unicodeToWindows1252(c);
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

}  // namespace model

// Every UTF-16 unit on its own, and between ASCII letters (where a bulk
// conversion changes pace), converts as the model converts it.
TEST(AutoStringModelTest, EveryUnitConvertsAsOneCharacterAtATime) {
    for (std::uint32_t u = 0; u <= 0xFFFF; ++u) {
        const std::u16string alone(1, static_cast<char16_t>(u));
        const std::u16string framed = u"abcdefghijklmnop"s + static_cast<char16_t>(u) + u"qrstuvwxyz0123456789"s;
        ASSERT_EQ(AutoString(alone).toAnsi(), model::toAnsi(alone)) << std::hex << u;
        ASSERT_EQ(AutoString(framed).toAnsi(), model::toAnsi(framed)) << std::hex << u;
    }
}

TEST(AutoStringModelTest, EveryByteConvertsAsOneCharacterAtATime) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string alone(1, static_cast<char>(b));
        const std::string framed = "abcdefghijklmnop" + alone + "qrstuvwxyz0123456789";
        ASSERT_EQ(AutoString::fromAnsi(alone).units(), model::fromAnsi(alone)) << b;
        ASSERT_EQ(AutoString::fromAnsi(framed).units(), model::fromAnsi(framed)) << b;
        all += alone;
    }
    EXPECT_EQ(AutoString::fromAnsi(all).units(), model::fromAnsi(all));
}

// Surrogates in every arrangement: a pair is one character (one '?'), a
// lone half is one '?' of its own, and a pair cut by the end of the string
// is a lone half.
TEST(AutoStringModelTest, SurrogatesConvertAsOneCharacterAtATime) {
    const char16_t high[] = {0xD800, 0xDBFF, 0xD83D};
    const char16_t low[] = {0xDC00, 0xDFFF, 0xDE00};
    for (const char16_t h : high) {
        for (const char16_t l : low) {
            const std::u16string cases[] = {
                {h, l},       {l, h},          {h},        {l},           {u'a', h, l, u'b'},
                {h, h, l},    {h, l, l},       {u'a', h},  {l, u'a', h},  {h, l, h, l, u'é'},
            };
            for (const std::u16string& units : cases)
                ASSERT_EQ(AutoString(units).toAnsi(), model::toAnsi(units)) << std::hex << unsigned{h} << " " << unsigned{l};
        }
    }
}

// Long mixed text, built from a fixed seed, in all the lengths around the
// sizes a bulk conversion may step by.
TEST(AutoStringModelTest, MixedTextConvertsAsOneCharacterAtATime) {
    std::mt19937 random(1252);
    const char16_t pool[] = {u'A', u'z', u'0', u' ', 0x7F, 0x80, 0x9F, 0xA0, 0xE9, 0xFF, 0x100,
                             0x20AC, 0x2122, 0x0178, 0xD83D, 0xDE00, 0xFFFD, 0xFFFF, 0};
    for (std::size_t length = 0; length < 70; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::u16string units;
            std::string bytes;
            for (std::size_t i = 0; i < length; ++i) {
                units += pool[random() % std::size(pool)];
                bytes += static_cast<char>(random() % 256);
            }
            ASSERT_EQ(AutoString(units).toAnsi(), model::toAnsi(units));
            ASSERT_EQ(AutoString::fromAnsi(bytes).units(), model::fromAnsi(bytes));
        }
    }
}

// Into a caller's buffer, every text converts as the model converts it, and
// a buffer shorter than the text holds the start of the model's text, never
// more than its size.
TEST(AutoStringModelTest, IntoABufferConvertsAsOneCharacterAtATime) {
    std::mt19937 random(1252);
    const char16_t pool[] = {u'A', u'9', u' ', 0x7F, 0x80, 0x9F, 0xE9, 0x20AC, 0x4E2D, 0xD83D, 0xDE00, 0};
    for (std::size_t length = 0; length < 40; ++length) {
        for (int round = 0; round < 10; ++round) {
            std::u16string units;
            for (std::size_t i = 0; i < length; ++i) units += pool[random() % std::size(pool)];
            const std::string expected = model::toAnsi(units);
            for (std::size_t room = 0; room <= length + 1; ++room) {
                std::string buffer(room + 1, '#');
                const std::string_view written = AutoString(units).toAnsi(std::span<char>(buffer.data(), room));
                ASSERT_EQ(written, std::string_view(expected).substr(0, room)) << length << " " << room;
                ASSERT_EQ(written.data(), buffer.data());
                ASSERT_EQ(buffer[room], '#') << length << " " << room;
            }
        }
    }
}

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
