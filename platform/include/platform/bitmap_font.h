// Bitmap fonts: the glyphs that text is painted with.
//
// The font model (font_metrics.h) gives every face a grid of fixed cells;
// the glyphs that fill those cells come from a PC Screen Font (PSF, the Linux
// console's format, versions 1 and 2, plain or gzip'd), read by readPsf().
// consoleFont() picks, for a cell size, the Terminus face of Debian's
// console-setup-linux package whose glyphs fit it best, and keeps it for the
// life of the process.
//
// Rules: a font file is outside input, read with bounds on every count;
// user-interface thread only for consoleFont() (its cache is not locked).
#pragma once

#include "platform/font_metrics.h"
#include "platform/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

class BitmapFont {
public:
    // glyphs: count × height rows of (width + 7) / 8 bytes, high bit leftmost.
    // unicode: the code points of each glyph (empty: glyph i is code point i).
    BitmapFont(int width, int height, std::vector<std::uint8_t> glyphs, std::size_t count,
               std::vector<std::pair<char32_t, std::uint32_t>> unicode);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t glyphCount() const { return count_; }

    // The glyph that shows a code point: its own, else '?', else glyph 0.
    std::uint32_t glyphFor(char32_t codePoint) const;
    // Whether the font maps the code point to a glyph of its own.
    bool hasGlyph(char32_t codePoint) const;
    bool pixel(std::uint32_t glyph, int x, int y) const;   // false outside the glyph

private:
    int width_;
    int height_;
    int rowBytes_;
    std::size_t count_;
    std::vector<std::uint8_t> glyphs_;
    std::vector<std::pair<char32_t, std::uint32_t>> unicode_;   // sorted by code point
};

// The largest glyphs and counts a font file may have.
inline constexpr int kMaxGlyphWidth = 64;
inline constexpr int kMaxGlyphHeight = 128;
inline constexpr std::size_t kMaxGlyphCount = 65536;
inline constexpr std::size_t kMaxFontFileBytes = 8 * 1024 * 1024;   // after gunzip

// A PSF 1 or 2 font from a file's bytes (gzip'd or not).
Result<BitmapFont> readPsf(std::span<const std::uint8_t> bytes);
Result<BitmapFont> loadPsfFile(const std::string& path);

// The glyphs for a cell of the font model; an error names the file and the
// package that provides it.
Result<const BitmapFont*> consoleFont(Size cell);
// The file consoleFont() reads for a cell.
std::string consoleFontPath(Size cell);

// A Windows-1252 byte as a Unicode code point (undefined bytes as U+FFFD).
char32_t codePointOf1252(unsigned char byte);

}  // namespace plat
