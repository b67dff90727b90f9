// The BMP reader, on any bytes, and the image it reads drawn on a canvas.
//
// Checked:
// - an error says the bytes are not a usable BMP file and why;
// - a file that reads agrees with its layout: the size within the limits,
//   the pixel rows inside the input (the file header's size is not taken on
//   trust), a colour table no larger than its depth indexes;
// - the image holds exactly its pixels, and a palette image has no colour
//   its table does not;
// - written again as a plain 24-bit file, the image reads back the same;
// - drawn at a place the input picks, it inks only the clip it was given.
#include "fuzz_check.h"
#include "platform/paint/bmp_reader.h"
#include "platform/paint/canvas.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> asPlainBmp(const plat::Image& image) {
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> b(54 + rowBytes * static_cast<std::size_t>(image.height), 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(image.width));
    put32(22, static_cast<std::uint32_t>(-image.height));   // top-down: rows in the image's order
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const plat::Color c = image.pixel(x, y);
            const std::size_t at = 54 + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * 3;
            b[at] = c.b, b[at + 1] = c.g, b[at + 2] = c.r;
        }
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto image = plat::readBmp(bytes);
    if (!image) {
        CHECK(image.error().message.rfind("not a usable BMP file: ", 0) == 0, image.error().message);
        return 0;
    }
    const plat::Image& im = image.value();
    auto layout = plat::readBmpLayout(bytes);
    CHECK(layout.ok(), "the image read, its layout did not");
    const plat::BmpLayout& l = layout.value();
    CHECK(l.width == im.width && l.height == im.height);
    CHECK(im.width >= 1 && im.width <= plat::kMaxBmpSide && im.height >= 1 && im.height <= plat::kMaxBmpSide);
    CHECK(static_cast<long long>(im.width) * im.height <= plat::kMaxBmpPixels);
    CHECK(im.wellFormed(), "the pixels do not match the size");
    CHECK(l.rowBytes % 4 == 0 && l.rowBytes * 8 >= static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.bitCount));
    CHECK(l.pixelOffset + l.rowBytes * static_cast<std::size_t>(l.height) <= size, "pixel rows past the input");

    if (l.bitCount <= 8) {
        CHECK(!l.palette.empty() && l.palette.size() <= (1u << l.bitCount));
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                const plat::Color c = im.pixel(x, y);
                bool found = false;
                for (const plat::Color& p : l.palette) found = found || p == c;
                CHECK(found, "a colour that is not in the table");
            }
    } else {
        CHECK(l.palette.empty());
    }

    if (static_cast<long long>(im.width) * im.height <= 65536) {
        auto again = plat::readBmp(asPlainBmp(im));
        CHECK(again.ok(), again.ok() ? std::string() : again.error().message);
        CHECK(again.value().width == im.width && again.value().height == im.height && again.value().rgb == im.rgb,
              "the image written as a 24-bit file reads back differently");
    }

    // Drawn at a place the input picks, clipped to a child's rectangle.
    constexpr plat::Color paper{1, 2, 3};
    plat::Canvas canvas(24, 24, paper);
    const int x = static_cast<int>(data[size - 1] % 32) - 16 - im.width / 2;
    const int y = static_cast<int>(data[size / 2] % 32) - 16 - im.height / 2;
    const plat::Rect clip{5, 6, 17, 19};
    {
        plat::ClipScope child(canvas, clip);
        canvas.drawImage(x, y, im);
    }
    for (int cy = 0; cy < canvas.height(); ++cy)
        for (int cx = 0; cx < canvas.width(); ++cx) {
            const bool inClip = cx >= clip.left && cx < clip.right && cy >= clip.top && cy < clip.bottom;
            const int ix = cx - clip.left - x, iy = cy - clip.top - y;
            const bool onImage = ix >= 0 && iy >= 0 && ix < im.width && iy < im.height;
            CHECK(canvas.pixel(cx, cy) == (inClip && onImage ? im.pixel(ix, iy) : paper), "ink outside the clip or off the image");
        }
    return 0;
}
