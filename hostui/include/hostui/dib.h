// CDIB: the module's device-independent bitmap, as the host presentation
// draws it.
//
// An image is a 1,064-byte header block (a 40-byte information header and
// 256 colour entries of blue, green, red and 0) and its pixel rows, bottom
// row first, each padded to a multiple of 4 bytes. It is made blank, read
// from a bitmap file (one the caller opened, one named, or one the teller
// picks in a file-open dialog) or taken from a bitmap resource of the
// module, whose pixels it then points into instead of owning them. It draws
// itself on a canvas once, or tiled over a rectangle with 3-D frames.
//
// A bitmap file is outside input: every load checks the file's sizes
// against the bytes there are and against the reader's limits
// (plat::kMaxBmpSide, plat::kMaxBmpPixels), and keeps the old image on any
// failure. Rules: PixelAddress and CopyBlock work on 8-bit images only;
// single user-interface thread.
#pragma once

#include "platform/paint/canvas.h"
#include "platform/paint/geometry.h"
#include "platform/paint/palette.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {
class CTraceLog;
}

namespace hostui {

inline constexpr std::size_t kDibInfoHeaderSize = 40;
inline constexpr std::size_t kDibColorEntries = 256;
inline constexpr std::size_t kDibHeaderBlockSize = kDibInfoHeaderSize + 4 * kDibColorEntries;   // 1,064

// The file-open dialog's filter when the teller picks the image.
inline constexpr std::string_view kDibFileFilter = "Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||";

class CDIB {
public:
    // An 8-bit, 16 x 16 blank image.
    CDIB();
    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    // The trace log that Create's out-of-memory lines go to; none by default.
    void SetTraceLog(support::CTraceLog* trace) { trace_ = trace; }

    // An 8-bit blank image of the size: a grey ramp for colour entries (i, i,
    // i) and every pixel 0. A size that cannot be allocated (or exceeds the
    // reader's limits) fails, with a trace line, and keeps the old image.
    bool Create(int width, int height);

    // Reads a bitmap file from where the stream stands and replaces the
    // image when all of it was read.
    bool Load(std::istream& file);
    // Opens the named file and loads it; an empty name asks the teller with
    // the file-open dialog (cancelling fails). Shows "Failed to open file" or
    // "Failed to load file" when that is why it failed.
    bool Load(std::string_view name = {});
    // The module's bitmap resource of that number: the header copied, the
    // pixels pointing into the resource (not owned).
    bool LoadResource(std::string_view module, int id);

    // The whole image at its own size with its top-left corner at (x, y).
    void Draw(plat::Canvas& canvas, int x, int y) const;
    // The image tiled over the rectangle from its top-left corner, then
    // `frames` 3-D frames (white top-left, black bottom-right) just inside it.
    void Fill(plat::Canvas& canvas, const plat::Rect& rect, int frames) const;

    int Width() const;
    int Height() const;
    int BitCount() const;
    // Colour entries in use: 2, 16 or 256 by depth (0 above 8 bits), or the
    // header's nonzero biClrUsed.
    int ColorCount() const;
    plat::Color ColorAt(int index) const;   // black outside the table
    plat::Rect Bounds() const { return {0, 0, Width(), Height()}; }

    // Maps an 8-bit image's pixels to the palette's nearest entries and takes
    // the palette as its colour table; false for another depth or an empty
    // palette.
    bool MapColorsToPalette(const plat::Palette& palette);

    // The pixel of an 8-bit image, y counted from the top; nullptr outside
    // the image or at another depth.
    std::uint8_t* PixelAddress(int x, int y);
    const std::uint8_t* PixelAddress(int x, int y) const;

    // Copies height rows of width pixels from (sx, sy) of this image to (tx,
    // ty) of the target, skipping source pixels equal to transparentIndex
    // unless it is -1. Both 8-bit; pixels outside either image are left out.
    void CopyBlock(CDIB& target, int tx, int ty, int width, int height, int sx, int sy,
                   int transparentIndex = -1) const;

    const std::uint8_t* Header() const { return header_.get(); }   // kDibHeaderBlockSize bytes
    const std::uint8_t* Bits() const { return bits_; }
    std::size_t BitsSize() const { return bitsSize_; }
    std::size_t RowBytes() const;
    bool OwnsBits() const { return ownsBits_; }

private:
    void Take(std::unique_ptr<std::uint8_t[]> header, std::vector<std::uint8_t> bits);
    plat::Color PixelColor(int x, int yFromTop) const;
    void DrawPart(plat::Canvas& canvas, int x, int y, int width, int height) const;

    std::unique_ptr<std::uint8_t[]> header_;
    std::uint8_t* bits_ = nullptr;
    std::vector<std::uint8_t> ownedBits_;          // the pixels when ownsBits_
    std::size_t bitsSize_ = 0;
    bool ownsBits_ = false;
    // The loaded resource: a writable copy of its bytes, which bits_ points
    // into; released when another image takes its place.
    std::shared_ptr<std::vector<std::uint8_t>> resource_;
    support::CTraceLog* trace_ = nullptr;
};

// The palette of an image's colour table (version 0x300, no flags), or
// nothing when the image has no colour table.
std::optional<plat::LogicalPalette> PaletteOf(const CDIB& dib);

}  // namespace hostui
