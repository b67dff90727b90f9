#include "dib/dib_layout.h"

#include "platform/paint/bmp_reader.h"

namespace hostui::dib {

namespace {

std::size_t DepthColors(std::uint32_t bitCount) {
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

}  // namespace

std::size_t ColorCount(const std::uint8_t* info) {
    const std::uint32_t used = get32(info, kClrUsed);
    return used != 0 ? used : DepthColors(get16(info, kBitCount));
}

std::size_t RowBytes(const std::uint8_t* info) {
    const std::size_t width = get32(info, kWidth);
    return (width * get16(info, kBitCount) + 31) / 32 * 4;
}

bool DescribesUsableImage(const std::uint8_t* info) {
    // Signed in the header: a negative height would be a top-down image,
    // which this class's bottom-up rows cannot hold.
    const auto width = static_cast<std::int32_t>(get32(info, kWidth));
    const auto height = static_cast<std::int32_t>(get32(info, kHeight));
    if (width < 1 || height < 1 || width > plat::kMaxBmpSide || height > plat::kMaxBmpSide) return false;
    if (static_cast<long long>(width) * height > plat::kMaxBmpPixels) return false;
    const std::uint32_t bitCount = get16(info, kBitCount);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    // Run-length data has no fixed row size, so it could not be checked
    // against the rows the header needs.
    if (get32(info, kCompression) != plat::bmp::Rgb) return false;
    const std::size_t allowed = bitCount <= 8 ? DepthColors(bitCount) : 256;
    return get32(info, kClrUsed) <= allowed;
}

}  // namespace hostui::dib
