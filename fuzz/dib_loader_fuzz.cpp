// CDIB's bitmap file loader, on any bytes, and the image it loads drawn,
// tiled, addressed and copied.
//
// Checked:
// - a refused file leaves the image there was exactly as it was, header
//   block and pixels;
// - a loaded file agrees with a plain reading of its headers: width,
//   height, depth and colour count, the colour table (a core file's entries
//   widened), and the pixels the file header's size and offset give, which
//   hold every row;
// - the pixel address of each corner of an 8-bit image lies in its rows,
//   and nothing just outside has one;
// - drawn, tiled and block-copied at places the input picks, it reads and
//   writes nothing outside either image (ASan) and inks only its rectangle.
#include "fuzz_check.h"
#include "hostui/dib.h"
#include "platform/paint/bmp_reader.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::uint32_t u16(const std::uint8_t* p) { return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8; }
std::uint32_t u32(const std::uint8_t* p) { return u16(p) | u16(p + 2) << 16; }

// A 3 x 2 image of known pixels, to see what a refusal leaves.
void makeBefore(hostui::CDIB& dib) {
    CHECK(dib.Create(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) *dib.PixelAddress(x, y) = static_cast<std::uint8_t>(7 + x + 3 * y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hostui::CDIB dib;
    makeBefore(dib);
    const std::vector<std::uint8_t> headerBefore(dib.Header(), dib.Header() + hostui::kDibHeaderBlockSize);
    const std::vector<std::uint8_t> bitsBefore(dib.Bits(), dib.Bits() + dib.BitsSize());

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    if (!dib.Load(static_cast<std::istream&>(in))) {
        CHECK(std::memcmp(dib.Header(), headerBefore.data(), headerBefore.size()) == 0, "a refusal changed the header");
        CHECK(dib.BitsSize() == bitsBefore.size() && std::memcmp(dib.Bits(), bitsBefore.data(), bitsBefore.size()) == 0,
              "a refusal changed the pixels");
        return 0;
    }

    // What the file's own headers say.
    CHECK(size >= 14 + 12 && data[0] == 'B' && data[1] == 'M');
    const std::uint32_t fileSize = u32(data + 2), offset = u32(data + 10);
    const bool core = u32(data + 14) == 12;
    CHECK(core || u32(data + 14) == 40);
    const std::uint8_t* h = data + 14;
    const long long width = core ? u16(h + 4) : static_cast<std::int32_t>(u32(h + 4));
    const long long height = core ? u16(h + 6) : static_cast<std::int32_t>(u32(h + 8));
    const std::uint32_t bitCount = core ? u16(h + 10) : u16(h + 14);
    const std::uint32_t used = core ? 0 : u32(h + 32);
    const std::uint32_t colors = used != 0 ? used : bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    CHECK(dib.Width() == width && dib.Height() == height && static_cast<std::uint32_t>(dib.BitCount()) == bitCount);
    CHECK(static_cast<std::uint32_t>(dib.ColorCount()) == colors, "the colour count");
    CHECK(width >= 1 && height >= 1 && width <= plat::kMaxBmpSide && height <= plat::kMaxBmpSide);
    CHECK(width * height <= plat::kMaxBmpPixels);
    CHECK(colors <= 256 && (bitCount > 8 || colors <= (1u << bitCount)));
    const std::size_t entry = core ? 3 : 4;
    const std::size_t table = 14 + (core ? 12 : 40);
    CHECK(table + entry * colors <= size, "a colour table past the input");
    for (std::uint32_t i = 0; i < colors; ++i) {
        const std::uint8_t* e = data + table + entry * i;
        const plat::Color c = dib.ColorAt(static_cast<int>(i));
        CHECK(c.b == e[0] && c.g == e[1] && c.r == e[2], "a colour entry");
        CHECK(dib.Header()[hostui::kDibInfoHeaderSize + 4 * i + 3] == 0);
    }
    CHECK(fileSize > offset && dib.BitsSize() == fileSize - offset, "the pixel data's size");
    CHECK(offset + dib.BitsSize() <= size, "pixels past the input");
    CHECK(std::memcmp(dib.Bits(), data + offset, dib.BitsSize()) == 0, "the pixels read from elsewhere");
    CHECK(dib.RowBytes() % 4 == 0 && dib.RowBytes() * static_cast<std::size_t>(height) <= dib.BitsSize(),
          "fewer pixels than rows");
    CHECK(dib.OwnsBits());

    if (bitCount == 8) {
        const std::uint8_t* first = dib.Bits();
        const std::uint8_t* end = dib.Bits() + dib.BitsSize();
        for (const int x : {0, dib.Width() - 1})
            for (const int y : {0, dib.Height() - 1}) {
                const std::uint8_t* p = dib.PixelAddress(x, y);
                CHECK(p && p >= first && p < end, "a corner's address outside the rows");
            }
        CHECK(!dib.PixelAddress(dib.Width(), 0) && !dib.PixelAddress(0, dib.Height()) && !dib.PixelAddress(-1, 0));

        // A block copy each way, at places the input picks.
        hostui::CDIB other;
        CHECK(other.Create(5, 4));
        const int pick = data[size - 1];
        dib.CopyBlock(other, pick % 7 - 3, pick / 7 % 7 - 3, dib.Width(), dib.Height(), pick % 3 - 1, 0, pick % 2 ? -1 : 0);
        other.CopyBlock(dib, pick % 5 - 2, pick % 4 - 2, 5, 4, 0, pick % 3 - 1, -1);
    }

    // Drawn and tiled on a canvas a little larger than the rectangle: ink
    // only inside it.
    if (width * height <= 65536) {
        constexpr plat::Color paper{1, 2, 3};
        plat::Canvas canvas(40, 30, paper);
        const plat::Rect rect{3, 4, 37, 27};
        const int frames = data[size / 2] % 4;
        dib.Fill(canvas, rect, frames);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (!rect.contains({x, y})) CHECK(canvas.pixel(x, y) == paper, "ink outside the filled rectangle");
        dib.Draw(canvas, -dib.Width() / 2, -dib.Height() / 2);
    }
    return 0;
}
