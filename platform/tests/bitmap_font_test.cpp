/*
 * Checks the PSF reader and the choice of console font against small fonts built in memory and
 * against the installed console fonts. The PSF tests build bytes with psf2 or psf1, sometimes
 * patch, cut or gzip them, and pass them to readPsf, then look at the glyph lookup, the pixels or
 * the error text. The patches address fixed byte offsets, so a change to the builders' layout must
 * be carried into the refusal cases. The ConsoleFont tests that load a face need the Terminus
 * files under /usr/share/consolefonts.
 */
#include "platform/bitmap_font.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends v lowest byte first whatever the host's byte order: 32 becomes 20 00 00 00.
void le32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A PSF 2 font of `count` 6 × 4 glyphs: glyph i has its top row filled when
// i is odd, and the table maps 'A' + i to glyph i (plus a sequence for glyph 0).
Bytes psf2(std::uint32_t count = 3, std::uint32_t width = 6, std::uint32_t height = 4) {
    Bytes b = {0x72, 0xb5, 0x4a, 0x86};
    // Rows are padded to whole bytes: 6 pixels take (6 + 7) / 8 = 1 byte, so a default glyph is 4
    // bytes long.
    const std::uint32_t rowBytes = (width + 7) / 8;
    // Seven 32-bit fields follow the magic: version at byte 4, header size at 8, flags at 12 (bit
    // 0 announces the Unicode table), glyph count at 16, bytes per glyph at 20, height at 24 and
    // width at 28. The tests below patch them by these offsets.
    le32(b, 0);
    le32(b, 32);
    le32(b, 1);
    le32(b, count);
    le32(b, height * rowBytes);
    le32(b, height);
    le32(b, width);
    // 0xFC is 11111100, the leftmost six pixels set and the two padding bits clear.
    for (std::uint32_t g = 0; g < count; ++g)
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < rowBytes; ++x) b.push_back(y == 0 && g % 2 ? 0xFC : 0x00);
    // With the defaults the table starts at byte 32 + 12 = 44. Glyph 0's entry takes 8 bytes and
    // the other two take 2 each, so the whole file has 56 bytes.
    for (std::uint32_t g = 0; g < count; ++g) {
        b.push_back(static_cast<std::uint8_t>('A' + g));
        // 0xFE opens a sequence inside an entry; what follows it belongs together and must not be
        // mapped character by character.
        if (g == 0) b.insert(b.end(), {0xC3, 0xA9, 0xFE, 'e', 0xCC, 0x81});   // é, then the sequence e + accent
        b.push_back(0xFF);
    }
    return b;
}

// A PSF 1 font of 256 8 × 2 glyphs, glyph i's first row being the byte i,
// with a table that maps U+0100 + i to glyph i.
Bytes psf1() {
    // After the two magic bytes come the mode, whose bit 0x02 announces a table, and the bytes per
    // glyph, which is also the height because a row is one byte.
    Bytes b = {0x36, 0x04, 0x02, 2};
    for (int g = 0; g < 256; ++g) {
        b.push_back(static_cast<std::uint8_t>(g));
        b.push_back(0);
    }
    // Each entry is four little-endian 16-bit units: U+0100 + g, the sequence mark 0xFFFE, U+0041
    // and the terminator 0xFFFF.
    for (int g = 0; g < 256; ++g) b.insert(b.end(), {static_cast<std::uint8_t>(g), 0x01, 0xFE, 0xFF, 0x41, 0x00, 0xFF, 0xFF});
    return b;
}

// Packs in a single deflate call, which works because the output buffer is sized for the worst
// case beforehand.
Bytes gzip(const Bytes& plain) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, static_cast<uLong>(plain.size())) + 64);
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was sized by the upper bound, so it is trimmed to the bytes really written;
    // leftover zeros would otherwise trail the gzip data.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(PsfFont, ReadsAVersion2FontWithItsUnicodeTable) {
    auto font = readPsf(psf2());
    ASSERT_TRUE(font) << font.error().message;
    EXPECT_EQ(font.value().width(), 6);
    EXPECT_EQ(font.value().height(), 4);
    EXPECT_EQ(font.value().glyphCount(), 3u);
    EXPECT_EQ(font.value().glyphFor(U'B'), 1u);
    EXPECT_EQ(font.value().glyphFor(U'\u00E9'), 0u);
    EXPECT_FALSE(font.value().hasGlyph(U'e')) << "a sequence is not a character of its own";
    EXPECT_TRUE(font.value().pixel(1, 5, 0));
    EXPECT_FALSE(font.value().pixel(1, 6, 0)) << "past the glyph's width";
    EXPECT_FALSE(font.value().pixel(1, 0, 1));
    EXPECT_FALSE(font.value().pixel(0, 0, 0));
}

TEST(PsfFont, ReadsAVersion1FontWithItsUnicodeTable) {
    auto font = readPsf(psf1());
    ASSERT_TRUE(font) << font.error().message;
    EXPECT_EQ(font.value().width(), 8);
    EXPECT_EQ(font.value().glyphCount(), 256u);
    EXPECT_EQ(font.value().glyphFor(U'\u0105'), 5u);
    EXPECT_FALSE(font.value().hasGlyph(U'A')) << "'A' is in the sequences only";
    // Glyph 5's first row is 00000101.
    EXPECT_TRUE(font.value().pixel(5, 7, 0));
    EXPECT_TRUE(font.value().pixel(5, 5, 0));
    EXPECT_FALSE(font.value().pixel(5, 6, 0));
}

TEST(PsfFont, AGzippedFontReadsAsThePlainOne) {
    auto plain = readPsf(psf2());
    auto packed = readPsf(gzip(psf2()));
    ASSERT_TRUE(packed) << packed.error().message;
    EXPECT_EQ(packed.value().glyphFor(U'C'), plain.value().glyphFor(U'C'));
    EXPECT_EQ(packed.value().pixel(1, 0, 0), plain.value().pixel(1, 0, 0));
}

TEST(PsfFont, AMissingCharacterShowsAsTheQuestionMarkElseTheFirstGlyph) {
    // This font has no '?' either, so the lookup of 'z' falls through to glyph 0.
    Bytes b = psf2(3);
    auto font = readPsf(b);
    EXPECT_EQ(font.value().glyphFor(U'z'), 0u);
    // Without a table, glyph i is code point i.
    b[12] = 0;
    // Clearing the flags leaves the 12 table bytes at the end of the file, and the reader must
    // accept them as surplus. '?' is code point 63, beyond the 3 glyphs, so it too ends at glyph
    // 0.
    auto plain = readPsf(b);
    ASSERT_TRUE(plain) << plain.error().message;
    EXPECT_EQ(plain.value().glyphFor(2), 2u);
    EXPECT_EQ(plain.value().glyphFor(U'?'), 0u);
}

TEST(PsfFont, RefusesFontsThatDoNotHoldTogether) {
    // Both helpers take the font by value, so each case damages a copy of its own.
    auto withByte = [](Bytes b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    auto cut = [](Bytes b, std::size_t size) {
        b.resize(size);
        return b;
    };
    Bytes bigCount = psf2();
    // The count becomes 0x7FFFFFFF. At 4 bytes a glyph the total no longer fits in 32 bits, so a
    // size check done in that width would wrap.
    bigCount[16] = 0xFF, bigCount[17] = 0xFF, bigCount[18] = 0xFF, bigCount[19] = 0x7F;
    // A run of zeros packs very small, so the limit has to be applied to the unpacked size.
    Bytes packedBomb = gzip(Bytes(kMaxFontFileBytes + 1024, 0));
    Bytes packedCut = gzip(psf2());
    packedCut.resize(packedCut.size() / 2);
    const struct {
        const char* name;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"empty", {}, "magic"},
        {"no magic", Bytes(64, 0x20), "magic"},
        {"version 2 header cut", cut(psf2(), 20), "magic"},
        {"version 1 glyphs cut", cut(psf1(), 100), "glyphs are cut short"},
        {"version 2 glyphs cut", cut(psf2(), 40), "glyphs are cut short"},
        {"table cut", cut(psf2(), psf2().size() - 1), "Unicode table is cut short"},
        {"version 1 table cut", cut(psf1(), psf1().size() - 3), "Unicode table is cut short"},
        {"bad UTF-8", withByte(psf2(), 32 + 12, 0xC3), "bad UTF-8"},
        {"glyph size mismatch", withByte(psf2(), 20, 5), "glyph size"},
        {"zero height", withByte(psf2(), 24, 0), "glyphs are 6 x 0"},
        {"too wide", withByte(psf2(), 28, 200), "200 x 4"},
        {"later version", withByte(psf2(), 4, 1), "version 1"},
        {"short header", withByte(psf2(), 8, 16), "header is too short"},
        {"header past the end", withByte(psf2(), 10, 1), "cut short"},
        {"no glyphs", withByte(psf2(), 16, 0), "0 glyphs"},
        {"too many glyphs", bigCount, "glyphs"},
        {"gzip bomb", packedBomb, "unpacks to more than"},
        {"gzip cut", packedCut, "gzip data"},
    };
    for (const auto& c : cases) {
        auto font = readPsf(c.bytes);
        ASSERT_FALSE(font) << c.name;
        // Matching a fragment of the message shows that the font was refused for the intended
        // reason and not by some other check.
        EXPECT_NE(font.error().message.find(c.says), std::string::npos) << c.name << ": " << font.error().message;
    }
}

TEST(PsfFont, AFileThatCannotBeReadIsNamed) {
    auto font = loadPsfFile("/nonexistent/font.psf");
    ASSERT_FALSE(font);
    EXPECT_NE(font.error().message.find("/nonexistent/font.psf"), std::string::npos);
}

// The console font of the dialogs: console-setup-linux's Terminus.
TEST(ConsoleFont, ACellGetsTheLargestFaceThatFitsIt) {
    // File names give height before width, as in 12x6. An 8 x 15 cell gets the 14-pixel face
    // because 16 rows would not fit.
    const struct {
        Size cell;
        const char* file;
    } cases[] = {
        {{6, 13}, "Lat15-Terminus12x6.psf.gz"},   // "MS Sans Serif" 8 pt
        {{8, 16}, "Lat15-Terminus16.psf.gz"},     // Courier 10 pt
        {{8, 15}, "Lat15-Terminus14.psf.gz"},
        {{7, 20}, "Lat15-Terminus12x6.psf.gz"},   // too narrow for the 8-pixel faces
        {{2, 2}, "Lat15-Terminus12x6.psf.gz"},    // nothing fits: the smallest
        {{40, 40}, "Lat15-Terminus32x16.psf.gz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(consoleFontPath(c.cell), std::string("/usr/share/consolefonts/") + c.file)
            << c.cell.cx << " x " << c.cell.cy;
        auto font = consoleFont(c.cell);
        ASSERT_TRUE(font) << font.error().message;
        // The 6 allows for the 2 x 2 cell, which gets the smallest face although that is wider
        // than the cell.
        EXPECT_LE(font.value()->width(), std::max(c.cell.cx, 6));
    }
}

TEST(ConsoleFont, EveryCharacterOfWindows1252HasAGlyph) {
    auto font = consoleFont({6, 13});
    ASSERT_TRUE(font) << font.error().message;
    for (int b = 0x20; b <= 0xFF; ++b) {
        const char32_t cp = codePointOf1252(static_cast<unsigned char>(b));
        if (b == 0x7F || cp == 0xFFFD) continue;   // DEL, and the five bytes Windows-1252 leaves undefined
        EXPECT_TRUE(font.value()->hasGlyph(cp)) << "byte 0x" << std::hex << b << " (U+" << static_cast<unsigned>(cp) << ")";
    }
}

// The cases sit at the edges of 0x80 to 0x9F, where Windows-1252 departs from Latin-1: 0x80 is the
// euro sign and 0x81 is undefined, reported as U+FFFD. From 0xA0 on, byte and code point agree
// again.
TEST(ConsoleFont, Windows1252BytesAreTheirCodePoints) {
    const struct {
        unsigned char byte;
        char32_t cp;
    } cases[] = {{'A', U'A'}, {0x80, 0x20AC}, {0x81, 0xFFFD}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}};
    for (const auto& c : cases) EXPECT_EQ(codePointOf1252(c.byte), c.cp) << static_cast<int>(c.byte);
}

}  // namespace
}  // namespace plat
