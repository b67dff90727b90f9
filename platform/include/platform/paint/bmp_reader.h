// Reading Windows bitmap (BMP) files into images.
//
// Takes the file header with an information header of 40 bytes, its longer
// forms (52, 56, and the V4 and V5 headers of 108 and 124 bytes) and the old
// 12-byte core header; pixels of 1, 4 and 8 bits through a colour table, and
// of 16, 24 and 32 bits, uncompressed (BI_RGB) or, for 16 and 32 bits, with
// colour masks (BI_BITFIELDS); rows bottom-up or, with a negative height,
// top-down. Run-length, JPEG and PNG compression are refused.
//
// A bitmap file is outside input: every field is checked against the bytes
// there are, and the sizes are bounded. The file header's size field is not
// trusted (writers get it wrong); the pixel rows are counted from the width,
// the height and the depth, and must lie inside the bytes. Every error reads
// "not a usable BMP file: <why>".
#pragma once

#include "platform/paint/color.h"
#include "platform/paint/image.h"
#include "platform/base/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

inline constexpr int kMaxBmpSide = 16384;                          // pixels, width and height each
inline constexpr long long kMaxBmpPixels = 16LL * 1024 * 1024;     // width × height
inline constexpr std::size_t kMaxBmpFileBytes = 80u * 1024 * 1024; // the largest image at 32 bits, with room

// Compression values of the information header.
namespace bmp {
inline constexpr std::uint32_t Rgb = 0;
inline constexpr std::uint32_t Rle8 = 1;
inline constexpr std::uint32_t Rle4 = 2;
inline constexpr std::uint32_t Bitfields = 3;
}  // namespace bmp

// What the headers say, once checked: enough to reach the pixels themselves
// (the colour table and the row indices of a palette image, say).
struct BmpLayout {
    int headerSize = 0;       // 12 (core), 40, 52, 56, 108 or 124
    int width = 0, height = 0;
    bool topDown = false;     // the first row in the file is the top one
    int bitCount = 0;         // 1, 4, 8, 16, 24 or 32
    std::uint32_t compression = bmp::Rgb;
    std::vector<Color> palette;   // 1, 4 and 8 bits: the colour table (a core file's widened)
    // 16 and 32 bits: where each colour sits in a pixel (BI_RGB's fixed
    // masks when the file gives none).
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    std::size_t pixelOffset = 0;  // of the first row in the file, from the file's start
    std::size_t rowBytes = 0;     // a row's bytes, padded to a multiple of 4
};

Result<BmpLayout> readBmpLayout(std::span<const std::uint8_t> bytes);
Result<Image> readBmp(std::span<const std::uint8_t> bytes);
// At most kMaxBmpFileBytes; an error names the file.
Result<Image> readBmpFile(const std::string& path);

}  // namespace plat
