/*
 * Saves a canvas as an uncompressed 24-bit BMP file. encodeBmp24 builds the whole file in memory:
 * a 14-byte file header, a 40-byte info header, then padded rows from the bottom up. writeBmp24
 * writes those bytes to a ".part" file and renames it once it is complete, so a failed write
 * leaves a file already at the path as it was.
 */
#include "platform/paint/bmp_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

// Low byte first. The vector is not grown, so both bytes must already exist.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
// 96 / 0.0254 is 3779.5, rounded up.
constexpr std::uint32_t kPixelsPerMetre = 3780;   // 96 dots an inch, as a screen

}  // namespace

std::vector<std::uint8_t> encodeBmp24(const Canvas& canvas) {
    const auto width = static_cast<std::size_t>(canvas.width());
    const auto height = static_cast<std::size_t>(canvas.height());
    // Rounds the row up to a multiple of 4: five pixels are 15 bytes, and 18 with the low two bits
    // cleared is 16.
    const std::size_t rowBytes = (width * 3 + 3) & ~std::size_t{3};
    const std::size_t offset = kFileHeader + kInfoHeader;
    // The zero fill supplies the row padding and the header fields that are not set below.
    std::vector<std::uint8_t> out(offset + rowBytes * height, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(out.size()));
    put32(out, 10, static_cast<std::uint32_t>(offset));
    put32(out, 14, kInfoHeader);
    put32(out, 18, static_cast<std::uint32_t>(width));
    put32(out, 22, static_cast<std::uint32_t>(height));   // positive: bottom-up
    put16(out, 26, 1);                                      // planes
    put16(out, 28, 24);                                     // bits per pixel
    put32(out, 30, 0);                                      // BI_RGB
    put32(out, 34, static_cast<std::uint32_t>(rowBytes * height));
    put32(out, 38, kPixelsPerMetre);
    put32(out, 42, kPixelsPerMetre);
    const std::vector<std::uint8_t>& rgb = canvas.rgb();
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* from = rgb.data() + (height - 1 - y) * width * 3;
        std::uint8_t* to = out.data() + offset + y * rowBytes;
        for (std::size_t x = 0; x < width; ++x, from += 3, to += 3) {
            to[0] = from[2];   // a BMP keeps blue, green, red
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return out;
}

Result<void> writeBmp24(const Canvas& canvas, const std::string& path) {
    if (canvas.width() == 0 || canvas.height() == 0)
        return Error::ofErrno(EINVAL, "cannot write " + path + ": the image is empty");
    const std::vector<std::uint8_t> bytes = encodeBmp24(canvas);
    const std::string partial = path + ".part";
    std::FILE* f = std::fopen(partial.c_str(), "wb");
    if (!f) return Error::ofErrno(errno, "cannot write " + path + ": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Saved at once, because fclose may change errno.
    const int writeError = errno;
    // The close comes first in the test so that it happens even after a failed write. Buffered
    // bytes may reach the disk only here, so its result counts as part of the write.
    if (std::fclose(f) != 0 || !written) {
        // The code comes from the step that failed first: the write's saved one, or else the
        // close's.
        const int code = written ? errno : writeError;
        std::remove(partial.c_str());
        return Error::ofErrno(code ? code : EIO, "cannot write " + path + ": " + std::strerror(code ? code : EIO));
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        const int code = errno;
        std::remove(partial.c_str());
        return Error::ofErrno(code, "cannot write " + path + ": " + std::strerror(code));
    }
    return success();
}

}  // namespace plat
