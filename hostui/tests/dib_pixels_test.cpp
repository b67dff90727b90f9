// CDIB made blank, drawn, tiled, addressed and copied by blocks.
#include "hostui/dib.h"

#include "bmp_fixtures.h"
#include "platform/paint/palette.h"
#include "support/trace_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace hostui {
namespace {

using plat::Color;

// An 8-bit image whose pixel (x, y) is index (x + 3y) mod 256, with a table
// whose entry i is (i, 255 - i, i / 2), so that each pixel's colour tells
// where it came from.
void makeMarked(CDIB& dib, int w, int h) {
    // The image is built as a BMP file in memory and read back through Load, so the colour table
    // and row order pass through the same code as a real file.
    plat::testing::BmpSpec s;
    s.bitCount = 8;
    for (int i = 0; i < 256; ++i)
        s.palette.push_back(
            {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2)});
    // The rows are sized before the loops because these write by index and append nothing.
    s.rows.assign(static_cast<std::size_t>(h), std::vector<std::uint32_t>(static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = static_cast<std::uint32_t>((x + 3 * y) % 256);
    const auto bytes = plat::testing::buildBmp(s);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    // A failed ASSERT returns from this helper alone and the calling test goes on, so later pixel
    // mismatches may come from an image that did not load. The assertion also requires a void
    // function, which is why the image comes back through a reference.
    ASSERT_TRUE(dib.Load(static_cast<std::istream&>(in)));
}

// Works out the same formula as makeMarked without touching the image, so that it can serve as the
// expected value. Pixel (89, 89) has 89 + 267 = 356, which wraps to index 100 and gives (100, 155,
// 50). Coordinates must not be negative, since % would then give a negative index.
Color marked(int x, int y) {
    const int i = (x + 3 * y) % 256;
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2)};
}

TEST(DibCreate, IsAGreyRampOfBlankPixels) {
    CDIB dib;
    EXPECT_EQ(dib.Width(), 16);
    EXPECT_EQ(dib.Height(), 16);
    EXPECT_EQ(dib.BitCount(), 8);
    ASSERT_TRUE(dib.Create(5, 3));
    EXPECT_EQ(dib.Width(), 5);
    EXPECT_EQ(dib.Height(), 3);
    EXPECT_EQ(dib.ColorCount(), 256);
    // Rows are padded to a multiple of four bytes: 5 pixels take 8 bytes, and 3 such rows take 24.
    EXPECT_EQ(dib.RowBytes(), 8u);
    EXPECT_EQ(dib.BitsSize(), 24u);
    EXPECT_TRUE(dib.OwnsBits());
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        EXPECT_EQ(dib.ColorAt(i), (Color{v, v, v}));
    }
    // Runs over the whole buffer and not pixel by pixel, so the three padding bytes at the end of
    // a row must be zero too.
    for (std::size_t i = 0; i < dib.BitsSize(); ++i) EXPECT_EQ(dib.Bits()[i], 0) << i;
}

// The trace log writes to the current directory: each test runs in one of
// its own.
class DibTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test programs running at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() / ("dib-trace-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The old directory has to be read before the switch, as TearDown needs it to go back.
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Leave the directory first: it is about to be deleted and should not be the current one
        // then.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_, old_;
};

TEST_F(DibTraceTest, ASizeNoMemoryIsAskedForIsTracedAndTheOldImageKept) {
    std::string traced;
    {
        // The log is declared before the image that is given its address, so it is destroyed after
        // it. The block ends before the file is read, so the log object is gone by then.
        support::CTraceLog trace;
        trace.SetFileName("1");
        trace.SetMode(2);
        CDIB dib;
        dib.SetTraceLog(&trace);
        ASSERT_TRUE(dib.Create(7, 7));
        // At one byte per pixel this is 10,000,000,000 bytes, more than a 32-bit size can hold.
        // The 7 x 7 image made just before must survive the refusal.
        EXPECT_FALSE(dib.Create(100000, 100000));
        EXPECT_EQ(dib.Width(), 7);
        EXPECT_EQ(dib.Height(), 7);
        trace.Flush();
    }
    std::ifstream in(dir_ / "1.log");
    std::stringstream all;
    all << in.rdbuf();
    // Looks for the entry anywhere in the file, so other text in the log does not matter.
    EXPECT_NE(all.str().find("----------\nOut of memory for DIB bits"), std::string::npos) << all.str();
}

TEST(DibPixels, AddressesOnlyInsideTheImageCountingFromTheTop) {
    CDIB dib;
    ASSERT_TRUE(dib.Create(5, 3));
    EXPECT_EQ(dib.PixelAddress(0, 2), dib.Bits()) << "the bottom row is first in memory";
    // Row y starts at (height - 1 - y) * RowBytes. The top row of three is thus two rows of 8
    // bytes in, and its last pixel is at byte 20.
    EXPECT_EQ(dib.PixelAddress(4, 0), dib.Bits() + 2 * dib.RowBytes() + 4);
    struct Outside {
        int x, y;
    };
    // (5, 0) would land in the padding of its row, still inside the buffer, so a check against the
    // buffer's size alone would let it through.
    for (const Outside& o : {Outside{5, 0}, Outside{0, 3}, Outside{-1, 0}, Outside{0, -1}, Outside{5, 3}})
        EXPECT_EQ(dib.PixelAddress(o.x, o.y), nullptr) << o.x << "," << o.y;
}

TEST(DibPixels, CopyBlockSkipsTheTransparentIndexAndStaysInsideBothImages) {
    CDIB source, target;
    ASSERT_TRUE(source.Create(4, 4));
    // The diagonal holds 9 and the other pixels hold 11 to 24. No source pixel is 1, the target's
    // filling, so an untouched target pixel can be told from a copied one.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) *source.PixelAddress(x, y) = static_cast<std::uint8_t>(x == y ? 9 : 10 + x + 4 * y);
    struct Case {
        // The block's place in the target, its size, its start in the source, and the index to
        // skip. With -1 nothing is skipped, because a pixel is between 0 and 255.
        const char* what;
        int tx, ty, w, h, sx, sy, transparent;
    };
    const Case cases[] = {
        {"whole, opaque", 1, 1, 4, 4, 0, 0, -1},
        {"whole, 9 transparent", 1, 1, 4, 4, 0, 0, 9},
        {"hanging off the target's corner", 4, 4, 4, 4, 0, 0, -1},
        {"from before the source", 0, 0, 4, 4, -2, -1, -1},
        {"past the source's end", 0, 0, 6, 6, 2, 2, -1},
        {"huge and far", -1000000000, -1000000000, 2000000000, 2000000000, 0, 0, -1},
        {"nothing", 0, 0, 0, 3, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target is made and filled anew for each case, so nothing copied by the case before
        // can pass for a result.
        ASSERT_TRUE(target.Create(6, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) *target.PixelAddress(x, y) = 1;
        source.CopyBlock(target, c.tx, c.ty, c.w, c.h, c.sx, c.sy, c.transparent);
        // What a block copy of single pixels would leave.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                // (bx, by) is the place within the block and (fx, fy) the source pixel it comes
                // from. In the "huge and far" case target pixel (0, 0) has bx = 1000000000, inside
                // the block but far outside the 4 x 4 source, so it keeps its 1.
                const long long bx = static_cast<long long>(x) - c.tx, by = static_cast<long long>(y) - c.ty;
                const long long fx = c.sx + bx, fy = c.sy + by;
                std::uint8_t expected = 1;
                if (bx >= 0 && by >= 0 && bx < c.w && by < c.h && fx >= 0 && fy >= 0 && fx < 4 && fy < 4) {
                    const std::uint8_t v = *source.PixelAddress(static_cast<int>(fx), static_cast<int>(fy));
                    if (c.transparent == -1 || v != c.transparent) expected = v;
                }
                EXPECT_EQ(*target.PixelAddress(x, y), expected) << x << "," << y;
            }
    }
}

TEST(DibDraw, FillTilesStripsACornerAndFrames) {
    CDIB dib;
    makeMarked(dib, 90, 90);
    constexpr Color paper{1, 2, 3};
    // The canvas is larger than the rectangle by 5 pixels on each side, so that drawing outside it
    // would show.
    plat::Canvas canvas(210, 110, paper);
    const plat::Rect rect{5, 5, 205, 105};   // 200 x 100
    dib.Fill(canvas, rect, 2);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            Color expected = paper;
            if (rect.contains({x, y})) {
                // Two whole tiles, a 20-pixel strip at the right, a 10-pixel
                // strip below and a 20 x 10 corner, each from the image's
                // top-left corner.
                expected = marked((x - rect.left) % 90, (y - rect.top) % 90);
                // The distance to the nearest edge, 0 on the outermost ring. Right and bottom are
                // exclusive, hence the - 1. Insets 0 and 1 make up the frame of width 2.
                const int inset = std::min({x - rect.left, y - rect.top, rect.right - 1 - x, rect.bottom - 1 - y});
                if (inset < 2) {
                    const bool topLeft = y - rect.top == inset || x - rect.left == inset;
                    const bool bottomRight = rect.bottom - 1 - y == inset || rect.right - 1 - x == inset;
                    // Black wins where both sides meet: the top right pixel (204, 5) is at inset 0
                    // from the top and from the right, and must be black.
                    expected = bottomRight ? Color{0, 0, 0} : topLeft ? Color{255, 255, 255} : expected;
                }
            }
            ASSERT_EQ(canvas.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(DibDraw, DrawsTheWholeImageAtItsPlace) {
    CDIB dib;
    makeMarked(dib, 7, 5);
    plat::Canvas canvas(12, 9, {1, 2, 3});
    dib.Draw(canvas, 3, 2);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            // The image covers x 3 to 9 and y 2 to 6; the paper around it must keep its colour.
            const bool on = x >= 3 && x < 10 && y >= 2 && y < 7;
            EXPECT_EQ(canvas.pixel(x, y), on ? marked(x - 3, y - 2) : (Color{1, 2, 3})) << x << "," << y;
        }
    EXPECT_EQ(dib.Bounds(), (plat::Rect{0, 0, 7, 5}));
}

TEST(DibPalette, MappingToAPaletteTakesItsNearestEntries) {
    CDIB dib;
    ASSERT_TRUE(dib.Create(3, 1));
    *dib.PixelAddress(0, 0) = 10;
    *dib.PixelAddress(1, 0) = 200;
    *dib.PixelAddress(2, 0) = 130;
    plat::LogicalPalette logical;
    logical.entries = {{255, 255, 255, 0}, {0, 0, 0, 0}, {120, 120, 120, 0}};
    plat::Palette palette;
    ASSERT_TRUE(palette.createPalette(logical));
    ASSERT_TRUE(dib.MapColorsToPalette(palette));
    // The new image has a grey ramp for its table, so index 10 is grey 10 and goes to black. Grey
    // 200 is 55 from white and 80 from 120, so it goes to entry 0; grey 130 goes to entry 2.
    EXPECT_EQ(*dib.PixelAddress(0, 0), 1);
    EXPECT_EQ(*dib.PixelAddress(1, 0), 0);
    EXPECT_EQ(*dib.PixelAddress(2, 0), 2);
    // The image takes over the palette's entries as its table, or the new indices would point at
    // the old greys.
    EXPECT_EQ(dib.ColorCount(), 3);
    EXPECT_EQ(dib.ColorAt(2), (Color{120, 120, 120}));
    EXPECT_FALSE(dib.MapColorsToPalette(plat::Palette{})) << "an empty palette maps nothing";
}

TEST(DibPalette, IsTheColourTableWithNoFlags) {
    CDIB dib;
    makeMarked(dib, 2, 2);
    const auto palette = PaletteOf(dib);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->version, 0x300);
    ASSERT_EQ(palette->count(), 256u);
    // Entry 7 is used by no pixel of this 2 x 2 image, so the whole table must be carried over.
    // Its value is (7, 255 - 7, 7 / 2).
    EXPECT_EQ(palette->entries[7], (plat::PaletteEntry{7, 248, 3, 0}));
}

TEST(DibPalette, AnImageWithoutAColourTableHasNone) {
    const std::uint8_t file[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,   // file header
                                 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,  // 1 x 1, 24 bits
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,
                                 1, 2, 3, 0, 0, 0, 0, 0};
    std::istringstream in(std::string(std::begin(file), std::end(file)));
    CDIB dib;
    ASSERT_TRUE(dib.Load(static_cast<std::istream&>(in)));
    // Pixels of 24 bits carry their colour themselves: the file loads, yet there is no table to
    // make a palette from.
    EXPECT_FALSE(PaletteOf(dib));
}

}  // namespace
}  // namespace hostui
