/*
 * Checks the BMP reader on files built in memory, on files on disk and on the picture embedded in
 * the test program. Accepted files come from a BmpSpec through buildBmp, are read by readBmp, and
 * are compared pixel by pixel with the expected Picture. Refused files mostly start from one small
 * valid file with a single edit, and the test looks for the reason in the error message. Those
 * edits rely on the exact byte layout of that file, so changing its size, depth or palette moves
 * the offsets and the numbers in the expected messages.
 */
#include "platform/paint/bmp_reader.h"

#include "bmp_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

// Declared at global scope, outside plat, because the names must match the definitions that the
// linker finds.
extern const std::uint8_t corvid_test_product_bmp[];
extern const std::size_t corvid_test_product_bmp_size;

namespace plat {
namespace {

using testing::BmpSpec;
using testing::buildBmp;
using testing::putU16;
using testing::putU32;
using Rows = std::vector<std::vector<std::uint32_t>>;
using Picture = std::vector<std::vector<Color>>;

constexpr Color kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kYellow{255, 255, 0};

// Most cases hold this picture, 3 × 2, so that every depth has a padded row.
const Picture kPicture = {{kRed, kGreen, kBlue}, {kWhite, kBlack, kYellow}};
// The position in this table is the colour index: kSixIndices uses it to spell kPicture, so 2, 3,
// 4 are red, green and blue. Reordering the colours means changing the indices too.
const std::vector<Color> kSix = {kBlack, kWhite, kRed, kGreen, kBlue, kYellow};
const Rows kSixIndices = {{2, 3, 4}, {1, 0, 5}};
const Rows kRgb = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0xFFFF00}};

// Fills the table up to `to` entries with colours that carry their own index in red. None of them
// equals a colour of kSix, so a wrong index shows up in the comparison. A table already that long
// is returned unchanged.
std::vector<Color> padded(std::vector<Color> table, std::size_t to) {
    for (std::size_t i = table.size(); i < to; ++i) table.push_back({static_cast<std::uint8_t>(i), 0x10, 0x20});
    return table;
}

// Copies the image through its pixel accessor, top row first, so the comparison does not depend on
// how the image stores its rows.
Picture pictureOf(const Image& image) {
    Picture p(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) p[static_cast<std::size_t>(y)].push_back(image.pixel(x, y));
    return p;
}

// Writes a picture as hex triples with a slash after each row, for failure messages: a red pixel
// becomes " FF0000".
std::string describe(const Picture& p) {
    std::string out;
    char buf[16];
    for (const auto& row : p) {
        for (const Color c : row) {
            // Seven characters and the terminator need 8 of the 16 bytes.
            std::snprintf(buf, sizeof buf, " %02X%02X%02X", c.r, c.g, c.b);
            out += buf;
        }
        out += " /";
    }
    return out;
}

TEST(BmpReader, ReadsEachDepthHeaderAndOrientation) {
    const Picture twoTone = {{kWhite, kBlack, kWhite}, {kBlack, kWhite, kWhite}};
    const Rows twoToneBits = {{1, 0, 1}, {0, 1, 1}};
    const struct {
        const char* name;
        // The initialisers follow the field order of BmpSpec: header size, bits a pixel,
        // compression, top-down, colours used, palette, masks, rows.
        BmpSpec spec;
        // Channels narrower than 8 bits are stretched to the full range. In the 5-6-5 case between
        // the ends, 16 of 31 gives 16 × 255 / 31 = 131.6, so 132; 32 of 63 gives 130 and 8 of 31
        // gives 66. A plain shift would give 128, 128 and 64.
        Picture picture;
        // A colours-used field of 0 stands for the full table, 2 to the power of the depth, so the
        // 4-bit file with 0 has 16 entries. Files above 8 bits here carry no table and expect 0.
        std::size_t paletteSize;
    } cases[] = {
        {"1 bit, bottom-up", {40, 1, 0, false, 0, {kBlack, kWhite}, {}, twoToneBits}, twoTone, 2},
        {"1 bit, top-down", {40, 1, 0, true, 0, {kBlack, kWhite}, {}, twoToneBits}, twoTone, 2},
        {"4 bits, a full table of 16", {40, 4, 0, false, 0, padded(kSix, 16), {}, kSixIndices}, kPicture, 16},
        {"4 bits, 6 colours used", {40, 4, 0, false, 6, kSix, {}, kSixIndices}, kPicture, 6},
        {"8 bits, a full table of 256", {40, 8, 0, false, 0, padded(kSix, 256), {}, kSixIndices}, kPicture, 256},
        {"8 bits, core header, three-byte colours", {12, 8, 0, false, 0, padded(kSix, 256), {}, kSixIndices}, kPicture, 256},
        {"8 bits, V5 header, top-down, 6 used", {124, 8, 0, true, 6, kSix, {}, kSixIndices}, kPicture, 6},
        {"16 bits, 5-5-5", {40, 16, 0, false, 0, {}, {}, {{0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0, 0x7FE0}}}, kPicture, 0},
        {"16 bits, 5-6-5 masks", {40, 16, 3, false, 0, {}, {0xF800, 0x07E0, 0x001F}, {{0xF800, 0x07E0, 0x001F}, {0xFFFF, 0, 0xFFE0}}},
         kPicture, 0},
        {"16 bits, 5-6-5, between the ends", {40, 16, 3, false, 0, {}, {0xF800, 0x07E0, 0x001F}, {{16u << 11 | 32u << 5 | 8u}}},
         {{{132, 130, 66}}}, 0},
        {"24 bits, bottom-up", {40, 24, 0, false, 0, {}, {}, kRgb}, kPicture, 0},
        {"24 bits, V4 header, top-down", {108, 24, 0, true, 0, {}, {}, kRgb}, kPicture, 0},
        {"24 bits, core header", {12, 24, 0, false, 0, {}, {}, kRgb}, kPicture, 0},
        {"32 bits, the fourth byte ignored",
         {40, 32, 0, false, 0, {}, {}, {{0x77FF0000, 0x7700FF00, 0x770000FF}, {0x77FFFFFF, 0x77000000, 0x77FFFF00}}},
         kPicture, 0},
        {"32 bits, masks after the header, red lowest",
         {40, 32, 3, false, 0, {}, {0x000000FF, 0x0000FF00, 0x00FF0000},
          {{0x0000FF, 0x00FF00, 0xFF0000}, {0xFFFFFF, 0, 0x00FFFF}}},
         kPicture, 0},
        {"32 bits, masks in a V4 header",
         {108, 32, 3, true, 0, {}, {0xFF000000, 0x00FF0000, 0x0000FF00},
          {{0xFF000000, 0x00FF0000, 0x0000FF00}, {0xFFFFFF00, 0, 0xFFFF0000}}},
         kPicture, 0},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> file = buildBmp(c.spec);
        auto image = readBmp(file);
        ASSERT_TRUE(image) << c.name << ": " << image.error().message;
        EXPECT_EQ(image.value().width, static_cast<int>(c.picture[0].size())) << c.name;
        EXPECT_EQ(image.value().height, static_cast<int>(c.picture.size())) << c.name;
        EXPECT_TRUE(image.value().wellFormed()) << c.name;
        EXPECT_EQ(pictureOf(image.value()), c.picture)
            << c.name << ": read" << describe(pictureOf(image.value())) << " expected" << describe(c.picture);
        // The decoded picture is top row first either way, so the stored orientation and the table
        // size are checked through the layout.
        auto layout = readBmpLayout(file);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_EQ(layout.value().palette.size(), c.paletteSize) << c.name;
        EXPECT_EQ(layout.value().topDown, c.spec.topDown) << c.name;
        // Deep images have an empty palette, and indexing element 0 of an empty vector would be
        // undefined.
        if (c.paletteSize) {
            EXPECT_EQ(layout.value().palette[0], c.spec.palette[0]) << c.name;
        }
    }
}

// A 3 × 2, 4-bit file with 5 colours, changed by each case.
std::vector<std::uint8_t> fourBitFile() {
    // The headers end at byte 54, the five colours at 74, and two rows of 4 bytes make 82. The
    // bottom row is stored first: byte 74 holds pixels (0, 1) and (1, 1), byte 78 holds (0, 0) and
    // (1, 0), the left pixel in the high half.
    return buildBmp({40, 4, 0, false, 5, {kBlack, kWhite, kRed, kGreen, kBlue}, {}, {{2, 3, 4}, {1, 0, 4}}});
}

TEST(BmpReader, RefusesWhatItCannotReadWithTheReason) {
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    // The edits capture by value because they run after the helper has returned and its parameters
    // are gone.
    auto field32 = [](std::size_t at, std::uint32_t v) -> Edit { return [=](auto& b) { putU32(b, at, v); }; };
    auto field16 = [](std::size_t at, std::uint32_t v) -> Edit { return [=](auto& b) { putU16(b, at, v); }; };
    auto cutTo = [](std::size_t n) -> Edit { return [=](auto& b) { b.resize(n); }; };
    // Offsets used below: 10 is the start of the pixels, 14 the header size, 18 the width, 22 the
    // height, 26 the planes, 28 the bits a pixel, 30 the compression and 46 the colours used. A
    // negative height means top-down, and 0x80000000 is the one whose negation does not fit in 32
    // signed bits.
    const struct {
        const char* name;
        Edit edit;
        std::string message;
    } cases[] = {
        {"empty", cutTo(0), "truncated: the file header ends at byte 14, the file has 0"},
        {"a file header only", cutTo(14), "truncated: the bitmap header's size"},
        {"not BM", [](auto& b) { b[1] = 'A'; }, "it does not start with \"BM\""},
        {"an unknown header size", field32(14, 64), "a bitmap header of 64 bytes is none this reader knows"},
        {"the header cut", cutTo(40), "truncated: the bitmap header ends at byte 54, the file has 40"},
        {"two planes", field16(26, 2), "2 colour planes (a bitmap has 1)"},
        {"2 bits a pixel", field16(28, 2), "2 bits a pixel are not supported"},
        {"RLE4", field32(30, 2), "compression 2 (RLE4) is not supported"},
        {"JPEG", field32(30, 4), "compression 4 (JPEG) is not supported"},
        {"masks on a palette image", field32(30, 3), "colour masks (BI_BITFIELDS) with 4 bits a pixel"},
        {"more colours than 4 bits index", field32(46, 17), "a colour table of 17 entries for 4 bits a pixel"},
        {"the colour table cut", cutTo(14 + 40 + 4 * 5 - 1), "truncated: the colour table ends at byte 74"},
        {"the last row cut", [](auto& b) { b.pop_back(); }, "truncated: the pixel rows ends at byte 82, the file has 81"},
        {"pixels inside the colour table", field32(10, 60), "the pixels start at byte 60, inside the headers, which end at 74"},
        {"the first colour past the table", [](auto& b) { b[78] = 0x52; }, "the pixel at (0, 0) is colour 5, outside the colour table of 5"},
        {"an index past 5 colours", [](auto& b) { b[74] = 0x17; }, "the pixel at (1, 1) is colour 7, outside the colour table of 5"},
        {"no width", field32(18, 0), "no pixels: 0 x 2"},
        {"a negative width", field32(18, static_cast<std::uint32_t>(-3)), "no pixels: -3 x 2"},
        {"no height", field32(22, 0), "no pixels: 3 x 0"},
        {"too wide", field32(18, 16385), "16385 x 2 pixels is larger than the limit"},
        {"too tall, top-down", field32(22, static_cast<std::uint32_t>(-16385)), "3 x 16385 pixels is larger than the limit"},
        {"the lowest height there is", field32(22, 0x80000000u), "3 x 2147483648 pixels is larger than the limit"},
        {"too many pixels in all",
         [](auto& b) {
             // Both sides are below 16384, but the product is 16781312, just over 16777216, so
             // only the limit on the total can refuse it.
             putU32(b, 18, 4096);
             putU32(b, 22, 4097);
         },
         "4096 x 4097 pixels is larger than the limit (16384 a side, 16777216 in all)"},
        {"a side at the limit, the rows not there", field32(18, 16384), "truncated: the pixel rows ends at byte 16458"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh file, so edits do not add up.
        std::vector<std::uint8_t> file = fourBitFile();
        c.edit(file);
        auto image = readBmp(file);
        ASSERT_FALSE(image) << c.name;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(image.error().message.rfind("not a usable BMP file: ", 0), 0u) << c.name << ": " << image.error().message;
        EXPECT_NE(image.error().message.find(c.message), std::string::npos) << c.name << ": " << image.error().message;
    }
}

// A mask must be one unbroken run of bits within the pixel, and no two may share a bit. 0x0F0F has
// a gap between bits 3 and 8, 0x1F0000 lies above a 16-bit pixel, and 0xF800 and 0x0FE0 both claim
// bit 11.
TEST(BmpReader, RefusesMasksThatDoNotSayWhereAColourIs) {
    const struct {
        const char* name;
        int bits;
        std::uint32_t masks[3];
        std::string message;
    } cases[] = {
        {"a mask of no bits", 32, {0xFF0000, 0, 0xFF}, "not one run of bits"},
        {"a mask in two runs", 32, {0xFF0000, 0x0F0F, 0xF0000000}, "not one run of bits"},
        {"a mask past 16 bits", 16, {0x1F0000, 0x07E0, 0x001F}, "not one run of bits"},
        {"masks that overlap", 16, {0xF800, 0x0FE0, 0x001F}, "colour masks that overlap"},
    };
    for (const auto& c : cases) {
        // Compression 3 announces masks, which buildBmp places after the 40-byte header because at
        // least one is not zero.
        BmpSpec spec{40, c.bits, 3, false, 0, {}, {c.masks[0], c.masks[1], c.masks[2]}, {{1, 2}}};
        auto image = readBmp(buildBmp(spec));
        ASSERT_FALSE(image) << c.name;
        EXPECT_NE(image.error().message.find(c.message), std::string::npos) << c.name << ": " << image.error().message;
    }
    BmpSpec coreDeep{12, 32, 0, false, 0, {}, {}, {{1, 2}}};
    auto deep = readBmp(buildBmp(coreDeep));
    ASSERT_FALSE(deep) << "a core header has no 32-bit form";
    EXPECT_NE(deep.error().message.find("32 bits a pixel are not supported"), std::string::npos) << deep.error().message;
}

TEST(BmpReader, AFileIsReadWholeAndItsErrorsNameIt) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("corvid-bmp-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.bmp").string(), bad = (dir / "bad.bmp").string();
    const std::vector<std::uint8_t> bytes = buildBmp({40, 24, 0, false, 0, {}, {}, kRgb});
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the file is read back.
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(bad, std::ios::binary) << "BZ and then some more bytes";

    auto read = readBmpFile(good);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(pictureOf(read.value()), kPicture);
    auto refused = readBmpFile(bad);
    ASSERT_FALSE(refused);
    // The whole message is compared: the path comes first, then the same text that the in-memory
    // reader gives.
    EXPECT_EQ(refused.error().message, bad + ": not a usable BMP file: it does not start with \"BM\"");
    auto missing = readBmpFile((dir / "missing.bmp").string());
    ASSERT_FALSE(missing);
    // A file that cannot be opened keeps its system error code, so a caller can tell it from a
    // file with bad contents.
    EXPECT_TRUE(missing.error().is(ErrorDomain::Errno, ENOENT)) << missing.error().message;
    EXPECT_NE(missing.error().message.find("missing.bmp"), std::string::npos) << missing.error().message;
    std::filesystem::remove_all(dir);
}

// The product picture Setup shows, as the build embeds it.
TEST(BmpReader, TheEmbeddedProductPictureReads) {
    const std::span<const std::uint8_t> embedded(corvid_test_product_bmp, corvid_test_product_bmp_size);
    std::ifstream in(CORVID_PRODUCT_BMP, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A path that cannot be opened yields an empty vector, which is caught here with the path in
    // the message.
    ASSERT_FALSE(file.empty()) << CORVID_PRODUCT_BMP;
    // With both end iterators given, a difference in length counts as unequal too.
    EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), file.begin(), file.end())) << "the embedded bytes are the file's";

    auto image = readBmp(embedded);
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image.value().width, 240);
    EXPECT_EQ(image.value().height, 120);
    // The colours go in as tuples because std::set needs an ordering, which tuples provide.
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < image.value().height; ++y)
        for (int x = 0; x < image.value().width; ++x) {
            const Color c = image.value().pixel(x, y);
            colours.insert({c.r, c.g, c.b});
        }
    EXPECT_GE(colours.size(), 6u) << "a picture, not a blank";
    EXPECT_EQ(image.value().pixel(0, 0), image.value().pixel(image.value().width - 1, 0)) << "one background along the top";
}

}  // namespace
}  // namespace plat
