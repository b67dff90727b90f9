// The pixels of an 8-bit CDIB as bytes: their addresses, block copies
// between images and mapping them to a palette.
#include "hostui/dib.h"

#include "dib/dib_layout.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace hostui {

using namespace dib;

// Rows are stored bottom-up, so y counts from the top of the picture while memory starts at its
// last row. In an image 10 rows high, y = 0 lies 9 rows past bits_ and y = 9 lies at bits_ itself.
// The result is null for an image that isn't 8-bit and for a point outside it.
const std::uint8_t* CDIB::PixelAddress(int x, int y) const {
    if (BitCount() != 8 || x < 0 || y < 0 || x >= Width() || y >= Height()) return nullptr;
    return bits_ + static_cast<std::size_t>(Height() - 1 - y) * RowBytes() + static_cast<std::size_t>(x);
}

// Casting const away is sound here, as this overload runs only on a non-const image.
std::uint8_t* CDIB::PixelAddress(int x, int y) {
    return const_cast<std::uint8_t*>(static_cast<const CDIB&>(*this).PixelAddress(x, y));
}

void CDIB::CopyBlock(CDIB& target, int tx, int ty, int width, int height, int sx, int sy,
                     int transparentIndex) const {
    if (BitCount() != 8 || target.BitCount() != 8) return;
    // Only the part of the block that lies inside both images is copied.
    const long long c0 = std::max({0LL, -static_cast<long long>(sx), -static_cast<long long>(tx)});
    const long long c1 = std::min({static_cast<long long>(width), static_cast<long long>(Width()) - sx,
                                   static_cast<long long>(target.Width()) - tx});
    const long long r0 = std::max({0LL, -static_cast<long long>(sy), -static_cast<long long>(ty)});
    const long long r1 = std::min({static_cast<long long>(height), static_cast<long long>(Height()) - sy,
                                   static_cast<long long>(target.Height()) - ty});
    for (long long row = r0; row < r1; ++row) {
        // When no column is left both addresses may be null, but then the inner loop doesn't run
        // and they aren't used.
        const std::uint8_t* from = PixelAddress(static_cast<int>(sx + c0), static_cast<int>(sy + row));
        std::uint8_t* to = target.PixelAddress(static_cast<int>(tx + c0), static_cast<int>(ty + row));
        for (long long column = c0; column < c1; ++column, ++from, ++to)
            if (transparentIndex == -1 || *from != transparentIndex) *to = *from;
    }
}

bool CDIB::MapColorsToPalette(const plat::Palette& palette) {
    if (BitCount() != 8 || palette.empty()) return false;
    // The palette is searched once for each table entry and the pixels then go through this
    // lookup. It must be filled before the colour table is overwritten below, because ColorAt
    // gives the old colours.
    std::array<std::uint8_t, kDibColorEntries> nearest{};
    for (std::size_t i = 0; i < kDibColorEntries; ++i)
        nearest[i] = static_cast<std::uint8_t>(palette.nearestIndex(ColorAt(static_cast<int>(i))));
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            std::uint8_t* p = PixelAddress(x, y);
            *p = nearest[*p];
        }
    std::uint8_t* info = header_.get();
    // Clearing the whole table first leaves black entries after a palette shorter than the table,
    // and a zero fourth byte in each entry.
    std::memset(info + kDibInfoHeaderSize, 0, 4 * kDibColorEntries);
    const auto& entries = palette.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t* entry = info + kDibInfoHeaderSize + 4 * i;
        entry[0] = entries[i].blue, entry[1] = entries[i].green, entry[2] = entries[i].red;
    }
    put32(info, kClrUsed, static_cast<std::uint32_t>(entries.size()));
    return true;
}

}  // namespace hostui
