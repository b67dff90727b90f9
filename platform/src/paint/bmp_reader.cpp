/*
 * Decodes the bytes of a BMP file into red, green, blue triples with the top row first.
 * readBmpFile loads the file and passes its bytes to readBmp, which has readBmpLayout check the
 * headers, masks, colour table and row sizes before it touches a pixel. The byte readers do no
 * bounds checks, so readBmpLayout compares the size with the end of a part before reading it. It
 * also proves that the pixel rows lie inside the bytes, so the decoding loop tests nothing but
 * palette indices. Failures travel back as an Error in the Result.
 */
#include "platform/paint/bmp_reader.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace plat {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;

Error bmpError(const std::string& what) { return Error::plain("not a usable BMP file: " + what); }

// Low byte first. The caller must already know that at + 1 lies inside the span.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// The bytes are widened before the shifts, since a byte of 0x80 or more moved up by 24 would not
// fit a signed int. The bytes 28 00 00 00 (hex) give 40.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::string compressionName(std::uint32_t c) {
    switch (c) {
    case bmp::Rle8: return "1 (RLE8)";
    case bmp::Rle4: return "2 (RLE4)";
    case 4: return "4 (JPEG)";
    case 5: return "5 (PNG)";
    case 6: return "6 (BI_ALPHABITFIELDS)";
    default: return std::to_string(c);
    }
}

// The end is the offset just past the part, so it is also the smallest file size that would hold
// it.
std::string truncated(const char* what, std::size_t end, std::size_t size) {
    return "truncated: " + std::string(what) + " ends at byte " + std::to_string(end) + ", the file has " +
           std::to_string(size);
}

// A colour mask must be one run of bits inside the pixel, apart from the others.
bool maskUsable(std::uint32_t mask, int bitCount) {
    // Zero must go first: its count of trailing zeros is 32, and shifting a 32-bit value by 32 is
    // undefined.
    if (mask == 0) return false;
    // The test for less than 32 keeps the shift defined; a 32-bit pixel has room for every mask.
    if (bitCount < 32 && (mask >> bitCount) != 0) return false;
    // Without its trailing zeros a single run is all ones, and adding 1 clears them: 0x7C00
    // becomes 0x1F, and 0x1F & 0x20 is 0. A gap leaves a bit standing: 101 & 110 in binary is 100.
    const std::uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

// Cuts one channel out of a pixel and scales it to 0..255. The mask must be one non-empty run of
// bits: with a mask of 0 the shift would be 32 and the divisor 0.
struct Channel {
    std::uint32_t mask;
    int shift, bits;
    explicit Channel(std::uint32_t m) : mask(m), shift(std::countr_zero(m)), bits(std::popcount(m)) {}
    std::uint8_t operator()(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & mask) >> shift;
        // Wider channels keep their top eight bits, so a 10-bit 1023 becomes 255.
        if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
        const std::uint32_t max = (1u << bits) - 1;   // 5 bits of 31 is full white, not 248
        // Half the divisor is added to round to the nearest value: 16 of 31 gives (4080 + 15) / 31
        // = 132, where plain division would give 131.
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
};

}  // namespace

// A layout that is returned keeps the promises readBmp builds on: both sides are at least 1 and
// within the limits, the bit count is 1, 4, 8, 16, 24 or 32, the masks are usable at 16 and 32
// bits, and all rows lie inside the bytes.
Result<BmpLayout> readBmpLayout(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    if (size < kFileHeaderBytes) return bmpError(truncated("the file header", kFileHeaderBytes, size));
    if (bytes[0] != 'B' || bytes[1] != 'M') return bmpError("it does not start with \"BM\"");
    const std::uint32_t dataOffset = u32(bytes, 10);
    if (size < kFileHeaderBytes + 4) return bmpError(truncated("the bitmap header's size", kFileHeaderBytes + 4, size));

    BmpLayout l;
    const std::uint32_t headerSize = u32(bytes, kFileHeaderBytes);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return bmpError("a bitmap header of " + std::to_string(headerSize) + " bytes is none this reader knows");
    l.headerSize = static_cast<int>(headerSize);
    // The header's size counts from byte 14, so a 40-byte header ends at byte 54.
    const std::size_t headerEnd = kFileHeaderBytes + headerSize;
    if (size < headerEnd) return bmpError(truncated("the bitmap header", headerEnd, size));

    const std::size_t h = kFileHeaderBytes;
    long long width = 0, height = 0;
    std::uint16_t planes = 0;
    std::uint32_t colorsUsed = 0;
    // The 12-byte header has unsigned 16-bit sides, so its rows cannot be marked top-down, and
    // neither a compression nor a colour count is read from it.
    if (headerSize == 12) {
        width = u16(bytes, h + 4);
        height = u16(bytes, h + 6);
        planes = u16(bytes, h + 8);
        l.bitCount = u16(bytes, h + 10);
    } else {
        // The casts bring back the sign, which the height uses for the row order. Held in a long
        // long, even -2147483648 can be negated below without overflow.
        width = static_cast<std::int32_t>(u32(bytes, h + 4));
        height = static_cast<std::int32_t>(u32(bytes, h + 8));
        planes = u16(bytes, h + 12);
        l.bitCount = u16(bytes, h + 14);
        l.compression = u32(bytes, h + 16);
        colorsUsed = u32(bytes, h + 32);
    }
    if (planes != 1) return bmpError(std::to_string(planes) + " colour planes (a bitmap has 1)");
    if (height < 0) {
        l.topDown = true;
        height = -height;
    }
    // A negative width ends here; only the height may carry a sign.
    if (width <= 0 || height == 0) return bmpError("no pixels: " + std::to_string(width) + " x " + std::to_string(height));
    if (width > kMaxBmpSide || height > kMaxBmpSide || width * height > kMaxBmpPixels)
        return bmpError(std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than the limit (" +
                        std::to_string(kMaxBmpSide) + " a side, " + std::to_string(kMaxBmpPixels) + " in all)");
    l.width = static_cast<int>(width);
    l.height = static_cast<int>(height);

    const int bits = l.bitCount;
    const bool core = headerSize == 12;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && (core || (bits != 16 && bits != 32)))
        return bmpError(std::to_string(bits) + " bits a pixel are not supported");
    if (l.compression == bmp::Bitfields) {
        if (bits != 16 && bits != 32) return bmpError("colour masks (BI_BITFIELDS) with " + std::to_string(bits) + " bits a pixel");
    } else if (l.compression != bmp::Rgb) {
        return bmpError("compression " + compressionName(l.compression) + " is not supported");
    }

    // The masks follow a 40-byte header; the longer headers hold them.
    std::size_t tableAt = headerEnd;
    if (bits == 16 || bits == 32) {
        if (l.compression == bmp::Bitfields) {
            // The masks start at byte 54 in both cases. After a 40-byte header they need a size
            // check of their own and push the table on to byte 66; the longer headers were already
            // checked as a whole.
            std::size_t masksAt = h + 40;
            if (headerSize == 40) {
                masksAt = headerEnd;
                tableAt = headerEnd + 12;
                if (size < tableAt) return bmpError(truncated("the colour masks", tableAt, size));
            }
            l.redMask = u32(bytes, masksAt);
            l.greenMask = u32(bytes, masksAt + 4);
            l.blueMask = u32(bytes, masksAt + 8);
            for (const std::uint32_t m : {l.redMask, l.greenMask, l.blueMask})
                if (!maskUsable(m, bits)) return bmpError("a colour mask that is not one run of bits in the pixel");
            if ((l.redMask & l.greenMask) || (l.redMask & l.blueMask) || (l.greenMask & l.blueMask))
                return bmpError("colour masks that overlap");
        } else if (bits == 16) {
            // Five bits a channel, with the top bit of the pixel unused.
            l.redMask = 0x7C00, l.greenMask = 0x03E0, l.blueMask = 0x001F;
        } else {
            l.redMask = 0x00FF0000, l.greenMask = 0x0000FF00, l.blueMask = 0x000000FF;
        }
    }

    // A deeper image may carry a colour table to help a palette display; its
    // pixels need none, so it is left where it is.
    if (bits <= 8) {
        const std::uint32_t full = 1u << bits;
        // This bound also keeps the table's size small before anything is reserved for it.
        if (colorsUsed > full)
            return bmpError("a colour table of " + std::to_string(colorsUsed) + " entries for " + std::to_string(bits) +
                            " bits a pixel");
        // A count of 0 means a full table: at 8 bits, 256 entries of 4 bytes, or 1024 bytes. A
        // shorter table is accepted, which is why readBmp has to check the indices.
        const std::uint32_t entries = colorsUsed ? colorsUsed : full;
        const std::size_t entryBytes = core ? 3 : 4;
        const std::size_t tableEnd = tableAt + entries * entryBytes;
        if (size < tableEnd) return bmpError(truncated("the colour table", tableEnd, size));
        l.palette.reserve(entries);
        // Entries are stored blue, green, red; the fourth byte of the longer form is skipped.
        for (std::size_t at = tableAt; at < tableEnd; at += entryBytes) l.palette.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});
        tableAt = tableEnd;
    }

    // A gap between the headers and the pixels is allowed, an overlap is not.
    if (dataOffset < tableAt)
        return bmpError("the pixels start at byte " + std::to_string(dataOffset) + ", inside the headers, which end at " +
                        std::to_string(tableAt));
    l.pixelOffset = dataOffset;
    // At most 16384 × 32 bits a row and 16 M pixels: no overflow in 64 bits.
    l.rowBytes = (static_cast<std::size_t>(l.width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
    const std::size_t end = l.pixelOffset + l.rowBytes * static_cast<std::size_t>(l.height);
    if (size < end) return bmpError(truncated("the pixel rows", end, size));
    return l;
}

Result<Image> readBmp(std::span<const std::uint8_t> bytes) {
    auto layout = readBmpLayout(bytes);
    if (!layout) return layout.error();
    const BmpLayout& l = layout.value();
    Image image;
    image.width = l.width;
    image.height = l.height;
    image.rgb.resize(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height) * 3);
    // Channel needs at least one bit, so 1 takes the place of an empty mask. The three are used
    // just for 16 and 32 bits, where the layout has set every mask.
    const Channel red(l.redMask ? l.redMask : 1), green(l.greenMask ? l.greenMask : 1), blue(l.blueMask ? l.blueMask : 1);
    std::uint8_t* out = image.rgb.data();
    for (int y = 0; y < l.height; ++y) {
        // Unless the file is top-down, its first row is the lowest of the picture: with a height
        // of 3, y = 0 reads file row 2.
        const std::size_t fileRow = static_cast<std::size_t>(l.topDown ? y : l.height - 1 - y);
        const std::uint8_t* row = bytes.data() + l.pixelOffset + fileRow * l.rowBytes;
        for (int x = 0; x < l.width; ++x, out += 3) {
            const auto ux = static_cast<std::size_t>(x);
            switch (l.bitCount) {
            case 1:
            case 4:
            case 8: {
                const std::size_t bit = ux * static_cast<std::size_t>(l.bitCount);
                // The leftmost pixel sits in a byte's highest bits. At 4 bits, x = 3 starts at bit
                // 12, so it is in byte 1 with a shift of 8 - 4 - 4 = 0, the low half.
                const int shift = 8 - l.bitCount - static_cast<int>(bit % 8);
                const std::size_t index = (row[bit / 8] >> shift) & ((1u << l.bitCount) - 1);
                if (index >= l.palette.size())
                    return bmpError("the pixel at (" + std::to_string(x) + ", " + std::to_string(y) + ") is colour " +
                                    std::to_string(index) + ", outside the colour table of " +
                                    std::to_string(l.palette.size()));
                const Color c = l.palette[index];
                out[0] = c.r, out[1] = c.g, out[2] = c.b;
                break;
            }
            case 24: {
                const std::uint8_t* p = row + ux * 3;
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
                break;
            }
            default: {
                const std::uint8_t* p = row + ux * static_cast<std::size_t>(l.bitCount / 8);
                std::uint32_t v = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
                // The upper two bytes are read only at 32 bits; for the last pixel of a 16-bit
                // image they could lie past the end of the data.
                if (l.bitCount == 32) v |= static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
                out[0] = red(v), out[1] = green(v), out[2] = blue(v);
            }
            }
        }
    }
    return image;
}

Result<Image> readBmpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error::ofErrno(errno, "cannot read the bitmap " + path + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    // The last read comes up short and fails, yet gcount still tells how much arrived. A file of
    // 100000 bytes gives 65536, then 34464, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        // Checked after each block, so an oversized file is given up at most one buffer past the
        // limit.
        if (bytes.size() > kMaxBmpFileBytes) return Error::ofErrno(EFBIG, "the bitmap " + path + " is too large");
    }
    // Reaching the end sets the fail bit as well, so only the bad bit tells of a real read error.
    if (in.bad()) return Error::ofErrno(errno, "cannot read the bitmap " + path + ": " + std::strerror(errno));
    auto image = readBmp(bytes);
    if (!image) return image.error().within(path);
    return image;
}

}  // namespace plat
