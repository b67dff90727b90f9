// Test fixture piece: small BMP files built by hand, field by field, so that
// each test says exactly what its file holds. Shared by the reader's tests
// and the seeds of its fuzz target.
#pragma once

#include "platform/paint/color.h"

#include <cstdint>
#include <vector>

namespace plat::testing {

inline void putU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct BmpSpec {
    int headerSize = 40;   // 12, 40, 52, 56, 108, 124
    int bitCount = 24;
    std::uint32_t compression = 0;
    bool topDown = false;
    std::uint32_t colorsUsed = 0;
    std::vector<Color> palette;                    // written as the colour table
    std::uint32_t masks[3] = {0, 0, 0};            // written when given (after a 40-byte header, or inside a longer one)
    // Pixel values, top row first: colour indices, 0xRRGGBB at 24 bits, the
    // raw pixel at 16 and 32.
    std::vector<std::vector<std::uint32_t>> rows;
};

// The file's bytes; row padding is filled with 0xAA, which a reader must skip.
inline std::vector<std::uint8_t> buildBmp(const BmpSpec& s) {
    const int width = s.rows.empty() ? 0 : static_cast<int>(s.rows[0].size());
    const int height = static_cast<int>(s.rows.size());
    const bool core = s.headerSize == 12;
    const bool masksAfter = s.headerSize == 40 && (s.masks[0] | s.masks[1] | s.masks[2]) != 0;
    const std::size_t tableAt = 14 + static_cast<std::size_t>(s.headerSize) + (masksAfter ? 12 : 0);
    const std::size_t dataAt = tableAt + s.palette.size() * (core ? 3 : 4);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(s.bitCount) + 31) / 32 * 4;
    std::vector<std::uint8_t> b(dataAt + rowBytes * static_cast<std::size_t>(height), 0);
    b[0] = 'B', b[1] = 'M';
    putU32(b, 2, static_cast<std::uint32_t>(b.size()));
    putU32(b, 10, static_cast<std::uint32_t>(dataAt));
    putU32(b, 14, static_cast<std::uint32_t>(s.headerSize));
    if (core) {
        putU16(b, 18, static_cast<std::uint32_t>(width));
        putU16(b, 20, static_cast<std::uint32_t>(height));
        putU16(b, 22, 1);
        putU16(b, 24, static_cast<std::uint32_t>(s.bitCount));
    } else {
        putU32(b, 18, static_cast<std::uint32_t>(width));
        putU32(b, 22, static_cast<std::uint32_t>(s.topDown ? -height : height));
        putU16(b, 26, 1);
        putU16(b, 28, static_cast<std::uint32_t>(s.bitCount));
        putU32(b, 30, s.compression);
        putU32(b, 34, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height)));
        putU32(b, 46, s.colorsUsed);
        if (s.headerSize >= 52 || masksAfter)
            for (std::size_t i = 0; i < 3; ++i) putU32(b, 54 + 4 * i, s.masks[i]);
    }
    for (std::size_t i = 0; i < s.palette.size(); ++i) {
        const std::size_t at = tableAt + i * (core ? 3 : 4);
        b[at] = s.palette[i].b, b[at + 1] = s.palette[i].g, b[at + 2] = s.palette[i].r;
    }
    for (int y = 0; y < height; ++y) {
        const int fileRow = s.topDown ? y : height - 1 - y;
        const std::size_t row = dataAt + static_cast<std::size_t>(fileRow) * rowBytes;
        const std::size_t used = (static_cast<std::size_t>(width) * static_cast<std::size_t>(s.bitCount) + 7) / 8;
        for (std::size_t i = used; i < rowBytes; ++i) b[row + i] = 0xAA;
        if (s.bitCount < 8 && width * s.bitCount % 8) b[row + used - 1] = 0xFF;   // and the unused bits of the last byte
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = s.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(s.bitCount);
            if (s.bitCount < 8) {
                std::uint8_t& byte = b[row + bit / 8];
                const int shift = 8 - s.bitCount - static_cast<int>(bit % 8);
                const std::uint32_t mask = ((1u << s.bitCount) - 1) << shift;
                byte = static_cast<std::uint8_t>((byte & ~mask) | ((v << shift) & mask));
            } else {
                // Little-endian: 0xRRGGBB goes as blue, green, red.
                for (int i = 0; i < s.bitCount / 8; ++i)
                    b[row + bit / 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        }
    }
    return b;
}

}  // namespace plat::testing
