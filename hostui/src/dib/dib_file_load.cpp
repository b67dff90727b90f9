// Reading a bitmap file into a CDIB: the file header, an information or a
// core header, the colour table and the pixel data, all before anything of
// the old image is given up.
#include "hostui/dib.h"

#include "dib/dib_layout.h"

#include "platform/paint/bmp_reader.h"

#include <algorithm>
#include <cstring>

namespace hostui {

using namespace dib;

namespace {

// Reads up to n bytes; how many came.
std::size_t ReadSome(std::istream& file, std::uint8_t* to, std::size_t n) {
    file.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(file.gcount());
}

bool ReadExactly(std::istream& file, std::uint8_t* to, std::size_t n) { return ReadSome(file, to, n) == n; }

// The pixel data is read in pieces, so that a file header that claims more
// than the file holds costs no more memory than the file has.
bool ReadPixels(std::istream& file, std::size_t size, std::vector<std::uint8_t>& bits) {
    constexpr std::size_t kPiece = 1 << 20;
    while (bits.size() < size) {
        const std::size_t at = bits.size();
        const std::size_t n = std::min(kPiece, size - at);
        bits.resize(at + n);
        if (!ReadExactly(file, bits.data() + at, n)) return false;
    }
    return true;
}

}  // namespace

bool CDIB::Load(std::istream& file) {
    const std::streampos start = file.tellg();
    if (start == std::streampos(-1)) return false;

    std::uint8_t fileHeader[kFileHeaderSize];
    if (!ReadExactly(file, fileHeader, sizeof fileHeader) || get16(fileHeader, 0) != kFileType) return false;
    const std::uint32_t fileSize = get32(fileHeader, 2);
    const std::uint32_t pixelOffset = get32(fileHeader, 10);

    std::unique_ptr<std::uint8_t[]> header(new (std::nothrow) std::uint8_t[kDibHeaderBlockSize]());
    if (!header) return false;
    std::uint8_t* info = header.get();
    const std::size_t got = ReadSome(file, info, kDibInfoHeaderSize);
    if (got < 4) return false;
    bool core = false;
    const std::uint32_t headerSize = get32(info, kSize);
    if (headerSize == kDibInfoHeaderSize) {
        if (got < kDibInfoHeaderSize) return false;
    } else if (headerSize == kCoreHeaderSize) {
        // The older form: 16-bit width and height, then planes and depth.
        // Seeking clears the end-of-file state that a short read left.
        file.clear();
        file.seekg(start + std::streamoff(kFileHeaderSize));
        std::uint8_t coreHeader[kCoreHeaderSize];
        if (!file || !ReadExactly(file, coreHeader, sizeof coreHeader)) return false;
        std::memset(info, 0, kDibInfoHeaderSize);
        put32(info, kSize, kDibInfoHeaderSize);
        put32(info, kWidth, get16(coreHeader, 4));
        put32(info, kHeight, get16(coreHeader, 6));
        put16(info, kPlanes, get16(coreHeader, 8));
        put16(info, kBitCount, get16(coreHeader, 10));
        core = true;
    } else {
        return false;
    }
    if (!DescribesUsableImage(info)) return false;

    const std::size_t colors = dib::ColorCount(info);
    const std::size_t entryBytes = core ? 3 : 4;
    std::uint8_t table[4 * kDibColorEntries];
    if (!ReadExactly(file, table, colors * entryBytes)) return false;
    for (std::size_t i = 0; i < colors; ++i) {
        std::uint8_t* entry = info + kDibInfoHeaderSize + 4 * i;
        std::memcpy(entry, table + i * entryBytes, 3);   // blue, green, red; the fourth byte stays 0
    }

    // The file header's size is the writer's word only: the data it gives
    // must hold every row the header needs and be there to read.
    if (fileSize <= pixelOffset) return false;
    const std::size_t pixelBytes = fileSize - pixelOffset;
    const std::size_t rowsNeed = dib::RowBytes(info) * get32(info, kHeight);
    if (pixelBytes < rowsNeed || pixelBytes > plat::kMaxBmpFileBytes) return false;
    file.clear();
    file.seekg(start + std::streamoff(pixelOffset));
    if (!file) return false;
    std::vector<std::uint8_t> bits;
    try {
        if (!ReadPixels(file, pixelBytes, bits)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    Take(std::move(header), std::move(bits));
    return true;
}

}  // namespace hostui
