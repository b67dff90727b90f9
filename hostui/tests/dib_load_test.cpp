// CDIB reading bitmap files: the colour counts, the core header, and the
// files it must refuse with the old image kept.
#include "hostui/dib.h"

#include "bmp_fixtures.h"
#include "dib/dib_layout.h"
#include "platform/paint/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace hostui {
namespace {

using plat::Color;
using plat::testing::BmpSpec;
using plat::testing::buildBmp;
using plat::testing::putU16;
using plat::testing::putU32;

std::istringstream asStream(const std::vector<std::uint8_t>& bytes) {
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

bool load(CDIB& dib, const std::vector<std::uint8_t>& bytes) {
    auto in = asStream(bytes);
    return dib.Load(static_cast<std::istream&>(in));
}

// A 3 x 2 image of the given depth, whose pixels are indices 0 to 5 (mod the
// depth's colours).
BmpSpec indexed(int bitCount, int colors, std::uint32_t colorsUsed = 0) {
    BmpSpec s;
    s.bitCount = bitCount;
    s.colorsUsed = colorsUsed;
    // No two entries are alike, so a table read one entry out of place shows up in the
    // comparisons. In a table of 256 the first component wraps: entry 245 has 255 and entry 246
    // has 0.
    for (int i = 0; i < colors; ++i)
        s.palette.push_back({static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(20 + i),
                             static_cast<std::uint8_t>(30 + i)});
    const std::uint32_t mod = static_cast<std::uint32_t>(colors);
    // The remainder keeps each index inside the palette: five colours give the rows 0 1 2 and 3 4
    // 0, two colours give 0 1 0 and 1 0 0.
    s.rows = {{0 % mod, 1 % mod, 2 % mod}, {3 % mod, 4 % mod, 0}};
    return s;
}

// A CDIB holding a known 2 x 2 24-bit image, to see that a refused file
// leaves it as it was.
struct KeptImage {
    CDIB dib;
    std::vector<std::uint8_t> header, bits;
    KeptImage() {
        BmpSpec s;
        // Two pixels wide where indexed() makes three, so the width alone already tells this image
        // from one loaded over it.
        s.rows = {{0x112233, 0x445566}, {0x778899, 0xAABBCC}};
        // EXPECT and not ASSERT, because a constructor cannot use the return that a failed ASSERT
        // makes.
        EXPECT_TRUE(load(dib, buildBmp(s)));
        header.assign(dib.Header(), dib.Header() + kDibHeaderBlockSize);
        bits.assign(dib.Bits(), dib.Bits() + dib.BitsSize());
    }
    void expectUnchanged() const {
        EXPECT_EQ(dib.Width(), 2);
        EXPECT_EQ(std::vector<std::uint8_t>(dib.Header(), dib.Header() + kDibHeaderBlockSize), header);
        EXPECT_EQ(std::vector<std::uint8_t>(dib.Bits(), dib.Bits() + dib.BitsSize()), bits);
    }
};

TEST(DibLoad, ColourCountFollowsTheDepthUnlessTheHeaderCountsThem) {
    struct Case {
        int bitCount, tableEntries;
        std::uint32_t colorsUsed;
        int expected;
    };
    // With biClrUsed 0 the depth decides: 2 colours for 1 bit, 16 for 4, 256 for 8 and none for
    // 24. Any other count is taken as given, even for a 24-bit image, whose pixels need no table.
    const Case cases[] = {
        {1, 2, 0, 2}, {4, 16, 0, 16}, {4, 5, 5, 5}, {8, 256, 0, 256}, {8, 3, 3, 3}, {24, 0, 0, 0}, {24, 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, biClrUsed " << c.colorsUsed);
        // indexed() takes its pixels modulo the number of colours, which would divide by zero for
        // the 24-bit case without a table. Those cases get a single direct-colour pixel instead.
        BmpSpec s = c.bitCount == 24 ? BmpSpec{} : indexed(c.bitCount, c.tableEntries, c.colorsUsed);
        if (c.bitCount == 24) {
            s.colorsUsed = c.colorsUsed;
            s.palette.assign(static_cast<std::size_t>(c.tableEntries), Color{1, 2, 3});
            s.rows = {{0x010203}};
        }
        CDIB dib;
        ASSERT_TRUE(load(dib, buildBmp(s)));
        EXPECT_EQ(dib.ColorCount(), c.expected);
        EXPECT_EQ(dib.BitCount(), c.bitCount);
        for (int i = 0; i < c.tableEntries; ++i) EXPECT_EQ(dib.ColorAt(i), s.palette[static_cast<std::size_t>(i)]);
        // Entries the file did not give stay black.
        if (c.tableEntries < 256) {
            EXPECT_EQ(dib.ColorAt(c.tableEntries), (Color{0, 0, 0}));
        }
    }
}

TEST(DibLoad, FourBitPixelsDrawThroughTheirTable) {
    CDIB dib;
    const BmpSpec s = indexed(4, 5, 5);
    ASSERT_TRUE(load(dib, buildBmp(s)));
    plat::Canvas canvas(3, 2);
    dib.Draw(canvas, 0, 0);
    // s.rows runs from the top while the image is held bottom row first, so this also checks that
    // Draw puts the rows the right way up. Two 4-bit pixels share a byte, and the odd width covers
    // a row that ends in half a byte.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(canvas.pixel(x, y), s.palette[s.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]])
                << x << "," << y;
}

TEST(DibLoad, CoreHeaderColoursAreWidened) {
    BmpSpec s = indexed(8, 256);
    // Twelve bytes is the core header, whose colour entries have three bytes each instead of four.
    s.headerSize = 12;
    CDIB dib;
    ASSERT_TRUE(load(dib, buildBmp(s)));
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.ColorCount(), 256);
    EXPECT_EQ(dib::get32(dib.Header(), 0), 40u) << "the image keeps an information header";
    for (int i = 0; i < 256; ++i) {
        // Widened entries are four bytes apart, so entry 5 starts 20 bytes after the information
        // header; the fourth byte is the unused one and must be zero.
        const std::uint8_t* entry = dib.Header() + kDibInfoHeaderSize + 4 * static_cast<std::size_t>(i);
        EXPECT_EQ(dib.ColorAt(i), s.palette[static_cast<std::size_t>(i)]);
        EXPECT_EQ(entry[3], 0) << "entry " << i;
    }
    // PixelAddress counts rows from the top: the 3 that begins the second row is at (0, 1),
    // although that row is stored first.
    EXPECT_EQ(*dib.PixelAddress(1, 0), 1);
    EXPECT_EQ(*dib.PixelAddress(0, 1), 3);
}

TEST(DibLoad, PixelsAreReadFromTheOffsetAndHeldBottomRowFirst) {
    BmpSpec s = indexed(8, 256);
    std::vector<std::uint8_t> bytes = buildBmp(s);
    CDIB dib;
    ASSERT_TRUE(load(dib, bytes));
    EXPECT_TRUE(dib.OwnsBits());
    const std::size_t offset = dib::get32(bytes.data(), 10);
    // Everything from the offset to the end is pixel data: three one-byte pixels padded to four
    // bytes a row, so two rows make 8 bytes.
    ASSERT_EQ(dib.BitsSize(), bytes.size() - offset);
    EXPECT_EQ(std::memcmp(dib.Bits(), bytes.data() + offset, dib.BitsSize()), 0);
    EXPECT_EQ(dib.Bits()[0], 3) << "the bottom row first";
}

// Each row a way the file lies or asks too much; each is refused and the
// image that was there stays.
TEST(DibLoad, RefusedFilesKeepTheOldImage) {
    // The cases patch this file by position: the file size is at byte 2, the pixel offset at 10,
    // the header size at 14, width at 18, height at 22, the depth at 28, the compression at 30 and
    // biClrUsed at 46.
    const std::vector<std::uint8_t> good = buildBmp(indexed(8, 256));
    const std::size_t offset = dib::get32(good.data(), 10);
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
    };
    // Several values are chosen to get past a simpler check. The offset past the end comes with a
    // larger claimed size, so the two agree with each other and only the real length contradicts
    // them. 0x40000000 squared is 2^60, whose low 32 bits are zero, so a product kept in 32 bits
    // would look like an empty image. Taking 4 from the size loses exactly one padded row, and 17
    // colours is one more than 4 bits can index.
    const Case cases[] = {
        {"not BM", [](auto& b) { b[0] = 'M', b[1] = 'B'; }},
        {"a file header cut short", [](auto& b) { b.resize(10); }},
        {"a header size of 52", [](auto& b) { putU32(b, 14, 52); }},
        {"an information header cut short", [](auto& b) { b.resize(30); }},
        {"a colour table cut short", [](auto& b) { b.resize(54 + 100); }},
        {"a size that claims more than the file", [](auto& b) { putU32(b, 2, static_cast<std::uint32_t>(b.size() + 1)); }},
        {"a size at the offset", [offset](auto& b) { putU32(b, 2, static_cast<std::uint32_t>(offset)); }},
        {"a size before the offset", [offset](auto& b) { putU32(b, 2, static_cast<std::uint32_t>(offset - 1)); }},
        {"pixel data shorter than the rows", [](auto& b) { putU32(b, 2, static_cast<std::uint32_t>(b.size() - 4)); }},
        {"an offset past the end", [](auto& b) { putU32(b, 10, 0x7FFFFFF0u), putU32(b, 2, 0x7FFFFFFFu); }},
        {"a huge claimed size", [](auto& b) { putU32(b, 2, 0xFFFFFFFFu); }},
        {"width 0", [](auto& b) { putU32(b, 18, 0); }},
        {"a negative width", [](auto& b) { putU32(b, 18, 0xFFFFFFFFu); }},
        {"height 0", [](auto& b) { putU32(b, 22, 0); }},
        {"a top-down image", [](auto& b) { putU32(b, 22, static_cast<std::uint32_t>(-2)); }},
        {"a side past the limit", [](auto& b) { putU32(b, 18, plat::kMaxBmpSide + 1); }},
        {"too many pixels", [](auto& b) { putU32(b, 18, 16384), putU32(b, 22, 16384); }},
        {"a width x height that overflows", [](auto& b) { putU32(b, 18, 0x40000000u), putU32(b, 22, 0x40000000u); }},
        {"2 bits a pixel", [](auto& b) { putU16(b, 28, 2); }},
        {"0 bits a pixel", [](auto& b) { putU16(b, 28, 0); }},
        {"run-length data", [](auto& b) { putU32(b, 30, 1); }},
        {"biClrUsed above 256", [](auto& b) { putU32(b, 46, 257); }},
        {"biClrUsed above the depth", [](auto& b) { putU16(b, 28, 4), putU32(b, 46, 17); }},
        {"a core header cut short", [](auto& b) { putU32(b, 14, 12), b.resize(20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        c.spoil(bytes);
        // A new image for each case, so that one wrongly replaced does not fail the cases after
        // it.
        KeptImage kept;
        EXPECT_FALSE(load(kept.dib, bytes));
        kept.expectUnchanged();
    }
}

TEST(DibLoad, ACoreHeaderTooLargeForTheDepthIsRefused) {
    BmpSpec s = indexed(8, 256);
    s.headerSize = 12;
    std::vector<std::uint8_t> bytes = buildBmp(s);
    // A core header holds width and height in two bytes each, so its depth is at byte 24 and not
    // at 28.
    putU16(bytes, 24, 3);   // a depth no bitmap has
    KeptImage kept;
    EXPECT_FALSE(load(kept.dib, bytes));
    kept.expectUnchanged();
}

TEST(DibLoad, AFileAfterOtherBytesIsReadFromWhereTheStreamStands) {
    const std::vector<std::uint8_t> image = buildBmp(indexed(8, 256));
    std::string bytes = "junk" + std::string(image.begin(), image.end());
    std::istringstream in(bytes);
    in.seekg(4);
    CDIB dib;
    ASSERT_TRUE(dib.Load(static_cast<std::istream&>(in)));
    // The pixel offset counts from the start of the bitmap, not of the stream. Taken from the
    // stream's start it would land four bytes early, one whole row here, and this pixel would come
    // from the bottom row as 0 instead of 2.
    EXPECT_EQ(*dib.PixelAddress(2, 0), 2);
}

}  // namespace
}  // namespace hostui
