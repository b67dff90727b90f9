// The fields of a DIB's information header, read and written where they
// lie, and the check that a header describes an image this class can hold.
//
// Rule: every header that comes from outside (a file, a resource) passes
// DescribesUsableImage before its sizes are used for anything.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hostui::dib {

// Offsets in the 40-byte information header.
inline constexpr std::size_t kSize = 0, kWidth = 4, kHeight = 8, kPlanes = 12, kBitCount = 14,
                             kCompression = 16, kClrUsed = 32;
// The file header: "BM", the file's size, and where the pixels start.
inline constexpr std::size_t kFileHeaderSize = 14;
inline constexpr std::uint16_t kFileType = 19778;   // "BM"
inline constexpr std::size_t kCoreHeaderSize = 12;

inline std::uint32_t get16(const std::uint8_t* p, std::size_t at) {
    return std::uint32_t{p[at]} | std::uint32_t{p[at + 1]} << 8;
}
inline std::uint32_t get32(const std::uint8_t* p, std::size_t at) {
    return get16(p, at) | get16(p, at + 2) << 16;
}
inline void put16(std::uint8_t* p, std::size_t at, std::uint32_t v) {
    p[at] = static_cast<std::uint8_t>(v);
    p[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(std::uint8_t* p, std::size_t at, std::uint32_t v) {
    put16(p, at, v);
    put16(p, at + 2, v >> 16);
}

// Colour entries by depth (2, 16, 256; 0 above 8 bits), a nonzero
// biClrUsed taking precedence.
std::size_t ColorCount(const std::uint8_t* info);
// Bytes of one row, padded to a multiple of 4.
std::size_t RowBytes(const std::uint8_t* info);
// Width and height from 1 to the reader's limits, a depth of 1, 4, 8, 16, 24
// or 32, no compression, and a biClrUsed no larger than the depth indexes
// (256 above 8 bits).
bool DescribesUsableImage(const std::uint8_t* info);

}  // namespace hostui::dib
