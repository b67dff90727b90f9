/*
 * Loads PSF console fonts, plain or gzip-compressed, and answers which glyph draws a character and
 * which of its pixels are set. loadPsfFile reads the file, readPsf unpacks it if needed, readPlain
 * decodes the PSF 1 or PSF 2 header, and build checks the sizes and reads the optional Unicode
 * table. The BitmapFont constructor then sorts that table for the binary searches in hasGlyph and
 * glyphFor. To draw, a caller passes the result of glyphFor to pixel.
 */
#include "platform/bitmap_font.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace plat {

namespace {

Error fontError(const std::string& what) { return Error::plain("not a usable PSF font: " + what); }

// Does no bounds check: the caller must know that at + 3 lies inside b.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool isGzip(std::span<const std::uint8_t> b) { return b.size() >= 2 && b[0] == 0x1f && b[1] == 0x8b; }

// Unpacks in 16 KiB chunks until the end of the gzip stream. The size limit is tested after each
// chunk, so out exceeds it by at most one chunk before the function gives up.
Result<std::vector<std::uint8_t>> gunzip(std::span<const std::uint8_t> in) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return Error::ofErrno(ENOMEM, "cannot start zlib");
    std::vector<std::uint8_t> out;
    z.next_in = const_cast<Bytef*>(in.data());   // zlib's API is not const-correct; it only reads
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(in.size(), UINT32_MAX));
    std::uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        // A bomb stops here rather than filling memory.
        if (out.size() > kMaxFontFileBytes) {
            inflateEnd(&z);
            return fontError("it unpacks to more than " + std::to_string(kMaxFontFileBytes) + " bytes");
        }
        // All input is used and the chunk was not filled, so zlib has no more to give although the
        // stream has not ended. That means a truncated file. With a full chunk there may still be
        // output pending, so the loop goes on.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_BUF_ERROR;
            break;
        }
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return fontError("its gzip data is damaged or cut short");
    return out;
}

// One UTF-8 code point from a PSF 2 table entry; false on a bad sequence.
bool nextUtf8(std::span<const std::uint8_t> b, std::size_t& at, std::size_t end, char32_t& cp) {
    const std::uint8_t lead = b[at];
    int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    // The last continuation byte sits at at + more and must lie before end, so a character cannot
    // run into the next glyph's entry.
    if (more < 0 || at + static_cast<std::size_t>(more) >= end) return false;
    // The shift leaves just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
    // three more bytes. E2 82 AC gives 2, then 2 << 6 | 2 = 130, then 130 << 6 | 0x2C = 0x20AC.
    cp = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
        const std::uint8_t c = b[at + static_cast<std::size_t>(i)];
        if ((c & 0xC0) != 0x80) return false;
        cp = cp << 6 | (c & 0x3F);
    }
    at += static_cast<std::size_t>(more) + 1;
    return cp <= 0x10FFFF;
}

using UnicodeMap = std::vector<std::pair<char32_t, std::uint32_t>>;

// PSF 1 table: per glyph, 16-bit code points up to 0xFFFF; 0xFFFE starts the
// glyph's sequences, which are not single characters and are skipped.
Result<UnicodeMap> psf1Table(std::span<const std::uint8_t> b, std::size_t at, std::size_t count) {
    UnicodeMap map;
    // Entries are added in rising glyph order. The constructor relies on this to let the lowest
    // glyph win when several claim the same code point.
    for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
        // Reset for each glyph, as a sequence marker holds only up to that glyph's terminator.
        bool inSequences = false;
        for (;;) {
            if (at + 2 > b.size()) return fontError("its Unicode table is cut short");
            const char32_t v = static_cast<char32_t>(b[at] | b[at + 1] << 8);
            at += 2;
            if (v == 0xFFFF) break;
            if (v == 0xFFFE) inSequences = true;
            else if (!inSequences) map.emplace_back(v, glyph);
        }
    }
    return map;
}

// PSF 2 table: per glyph, UTF-8 code points up to 0xFF; 0xFE starts sequences.
Result<UnicodeMap> psf2Table(std::span<const std::uint8_t> b, std::size_t at, std::size_t count) {
    UnicodeMap map;
    for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
        // 0xFF never occurs in valid UTF-8, so the entry's end can be found before decoding it.
        const auto endByte = std::find(b.begin() + static_cast<std::ptrdiff_t>(at), b.end(), std::uint8_t{0xFF});
        if (endByte == b.end()) return fontError("its Unicode table is cut short");
        const auto end = static_cast<std::size_t>(endByte - b.begin());
        bool inSequences = false;
        while (at < end) {
            if (b[at] == 0xFE) {
                inSequences = true;
                ++at;
                continue;
            }
            char32_t cp = 0;
            if (!nextUtf8(b, at, end, cp)) return fontError("its Unicode table has bad UTF-8 for glyph " + std::to_string(glyph));
            if (!inSequences) map.emplace_back(cp, glyph);
        }
        at = end + 1;
    }
    return map;
}

// Shared by both formats. Width, height and count are bounded before anything is multiplied, and
// the glyph size must match them: a 12 x 24 glyph takes 2 bytes per row, so 48 bytes.
Result<BitmapFont> build(int width, int height, std::span<const std::uint8_t> b, std::size_t glyphsAt, std::size_t count,
                         std::size_t charSize, bool hasTable, bool psf2) {
    if (width < 1 || width > kMaxGlyphWidth || height < 1 || height > kMaxGlyphHeight)
        return fontError("its glyphs are " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    if (count == 0 || count > kMaxGlyphCount) return fontError("it has " + std::to_string(count) + " glyphs");
    if (charSize != static_cast<std::size_t>(height) * static_cast<std::size_t>((width + 7) / 8))
        return fontError("its glyph size does not match its width and height");
    const std::size_t bytes = count * charSize;
    // Subtracting from the file size, rather than adding to glyphsAt, keeps a huge header size
    // from wrapping the sum.
    if (glyphsAt > b.size() || b.size() - glyphsAt < bytes) return fontError("its glyphs are cut short");
    std::vector<std::uint8_t> glyphs(b.begin() + static_cast<std::ptrdiff_t>(glyphsAt),
                                     b.begin() + static_cast<std::ptrdiff_t>(glyphsAt + bytes));
    UnicodeMap map;
    if (hasTable) {
        // The Unicode table starts right after the last glyph. Without one the map stays empty,
        // and code points then serve directly as glyph numbers.
        auto table = psf2 ? psf2Table(b, glyphsAt + bytes, count) : psf1Table(b, glyphsAt + bytes, count);
        if (!table) return table.error();
        map = std::move(table.value());
    }
    return BitmapFont(width, height, std::move(glyphs), count, std::move(map));
}

Result<BitmapFont> readPlain(std::span<const std::uint8_t> b) {
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        const std::uint8_t mode = b[2];
        // PSF 1 glyphs are 8 pixels wide, one byte per row, so the size byte is also the height.
        // Mode bit 0 selects 512 glyphs instead of 256, and either of the next two bits announces
        // a Unicode table.
        return build(8, b[3], b, 4, (mode & 0x01) ? 512 : 256, b[3], (mode & 0x06) != 0, false);
    }
    if (b.size() >= 32 && b[0] == 0x72 && b[1] == 0xb5 && b[2] == 0x4a && b[3] == 0x86) {
        const std::uint32_t headerSize = le32(b, 8), flags = le32(b, 12), count = le32(b, 16), charSize = le32(b, 20);
        const std::uint32_t height = le32(b, 24), width = le32(b, 28);
        if (le32(b, 4) != 0) return fontError("it is PSF version " + std::to_string(le32(b, 4)));
        if (headerSize < 32) return fontError("its header is too short");
        // Compared while still unsigned, since a value above INT_MAX could turn negative in the
        // casts below.
        if (width > static_cast<std::uint32_t>(kMaxGlyphWidth) || height > static_cast<std::uint32_t>(kMaxGlyphHeight))
            return fontError("its glyphs are " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
        // Glyphs start at the header size the file declares, not at 32, so a longer header is
        // skipped correctly.
        return build(static_cast<int>(width), static_cast<int>(height), b, headerSize, count, charSize, (flags & 1) != 0,
                     true);
    }
    return fontError("it starts with neither PSF 1 nor PSF 2 magic");
}

}  // namespace

BitmapFont::BitmapFont(int width, int height, std::vector<std::uint8_t> glyphs, std::size_t count, UnicodeMap unicode)
    : width_(width), height_(height), rowBytes_((width + 7) / 8), count_(count), glyphs_(std::move(glyphs)),
      unicode_(std::move(unicode)) {
    // Only whole glyphs count, whatever the caller said.
    const std::size_t glyphBytes = static_cast<std::size_t>(std::max(height_, 0)) * static_cast<std::size_t>(std::max(rowBytes_, 0));
    // pixel relies on this bound to stay inside glyphs_. With 8 x 16 glyphs and 4000 bytes, a
    // claimed count of 256 becomes 250.
    count_ = glyphBytes == 0 ? 0 : std::min(count_, glyphs_.size() / glyphBytes);
    // The first glyph named for a code point wins, as the console takes it.
    std::stable_sort(unicode_.begin(), unicode_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // unique keeps the first of each run, which the stable sort left in table order. The binary
    // searches need the result sorted.
    unicode_.erase(std::unique(unicode_.begin(), unicode_.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                   unicode_.end());
}

// Tells whether the font itself covers cp; the question-mark fallback of glyphFor does not count.
bool BitmapFont::hasGlyph(char32_t cp) const {
    if (unicode_.empty()) return cp < count_;
    auto it = std::lower_bound(unicode_.begin(), unicode_.end(), cp, [](const auto& e, char32_t v) { return e.first < v; });
    return it != unicode_.end() && it->first == cp;
}

// Tries the character, then a question mark, and settles for glyph 0 when the font has neither, so
// the caller always gets a number to draw.
std::uint32_t BitmapFont::glyphFor(char32_t cp) const {
    for (char32_t want : {cp, U'?'}) {
        if (unicode_.empty()) {
            if (want < count_) return static_cast<std::uint32_t>(want);
            continue;
        }
        auto it = std::lower_bound(unicode_.begin(), unicode_.end(), want, [](const auto& e, char32_t v) { return e.first < v; });
        if (it != unicode_.end() && it->first == want) return it->second;
    }
    return 0;
}

// Anything outside the font or the glyph's box reads as unset, so callers may draw without
// clipping first.
bool BitmapFont::pixel(std::uint32_t glyph, int x, int y) const {
    if (glyph >= count_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    // Rows are padded to whole bytes and the leftmost pixel is the highest bit. In a 12 x 24 font,
    // glyph 2 at y = 5 starts at byte (48 + 5) * 2 = 106, and x = 9 is bit 6 of byte 107.
    const std::size_t row = (glyph * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y)) *
                            static_cast<std::size_t>(rowBytes_);
    return (glyphs_[row + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
}

Result<BitmapFont> readPsf(std::span<const std::uint8_t> bytes) {
    if (!isGzip(bytes)) {
        // Checked here for plain data only; for compressed data the limit applies to the unpacked
        // size, inside gunzip.
        if (bytes.size() > kMaxFontFileBytes) return fontError("it is larger than " + std::to_string(kMaxFontFileBytes) + " bytes");
        return readPlain(bytes);
    }
    auto plain = gunzip(bytes);
    if (!plain) return plain.error();
    return readPlain(plain.value());
}

Result<BitmapFont> loadPsfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error::ofErrno(errno, "cannot read the font " + path + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    // The last read usually comes up short and sets the fail state although it delivered bytes, so
    // gcount is checked too or the file's tail would be lost.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > kMaxFontFileBytes) return Error::ofErrno(EFBIG, "the font " + path + " is too large");
    }
    auto font = readPsf(bytes);
    if (!font) return font.error().within(path);
    return font;
}

char32_t codePointOf1252(unsigned char byte) {
    // Covers 0x80 to 0x9F, where Windows-1252 departs from Latin-1. Bytes it leaves unassigned
    // become U+FFFD, the replacement character.
    static constexpr char32_t k80[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                         0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? k80[byte - 0x80] : static_cast<char32_t>(byte);
}

}  // namespace plat
