// The glyphs text is drawn with: Debian's Liberation fonts, rasterised by
// FreeType.
//
// The dialogs' templates were laid out for the faces of Windows ("MS Sans
// Serif", "Times New Roman", "Courier"); the Liberation fonts have the same
// metrics as Arial, Times New Roman and Courier New, so their texts take the
// room the templates give them. rasterFont() maps a FontSpec to one of the
// six files (Sans, Serif or Mono; regular or bold), sizes it at 96 dots an
// inch and rasterises the 256 Windows-1252 characters once, in monochrome
// with light (vertical only) hinting. The pen moves by each glyph's own
// advance as the outline gives it, in 1/64 pixel, and a glyph is drawn at
// the whole pixel nearest its pen: the same tree and the same FreeType draw
// the same pixels, with no fontconfig or user setting in between.
//
// Rules: user-interface thread only (the cache is not locked); a font file
// that is missing is an error naming the file and its package, and a spec of
// 0 points or less has no glyphs at all.
#pragma once

#include "platform/paint/font_metrics.h"
#include "platform/base/result.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// One character's picture: `width` × `rows` pixels, one byte a pixel (1 =
// ink), placed `left` pixels right of the pen and `top` pixels above the
// baseline; the pen then moves `advance64` sixty-fourths of a pixel.
struct RasterGlyph {
    int left = 0, top = 0, width = 0, rows = 0;
    int advance64 = 0;
    std::vector<std::uint8_t> ink;
    bool pixel(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < rows && ink[static_cast<std::size_t>(y * width + x)] != 0;
    }
};

// A face at one size: ascent and descent in whole pixels, and a glyph for
// every byte (a character the face lacks shows as its '?').
struct RasterFont {
    int ascent = 0;
    int descent = 0;
    int lineHeight() const { return ascent + descent; }
    std::array<RasterGlyph, 256> glyphs;
    const RasterGlyph& glyph(char byte) const { return glyphs[static_cast<unsigned char>(byte)]; }
};

// A pen position in 1/64 pixel as the whole pixel it draws at.
inline int wholePixels(long long pen64) { return static_cast<int>((pen64 + 32) >> 6); }

// Points at 96 dots an inch, in whole pixels of the em (8 pt is 11).
int pixelsPerEm(int points);

// The file a spec is drawn from.
std::string fontFilePath(const FontSpec& font);

// The face of a spec at its size, loaded once for the process.
Result<const RasterFont*> rasterFont(const FontSpec& font);

// A Windows-1252 byte as a Unicode code point (undefined bytes as U+FFFD).
char32_t codePointOf1252(unsigned char byte);

}  // namespace plat
