/*
 * Measures text by adding up the glyph advances from rasterFont, or by a fixed cell per character
 * when the font cannot be had.
 */
#include "platform/paint/font_metrics.h"

#include "platform/paint/raster_font.h"

#include <cmath>

namespace plat {

namespace {

// What a font whose file is missing measures: layouts go on, its paints fail.
Size fallbackCell(const FontSpec& font) {
    // At 10 points the cell is 8 by 16 pixels.
    return {static_cast<int>(std::lround(0.8 * font.points)), static_cast<int>(std::lround(1.6 * font.points))};
}

}  // namespace

Size textExtent(const FontSpec& font, std::string_view text) {
    auto face = rasterFont(font);
    if (!face) {
        const Size cell = fallbackCell(font);
        return {cell.cx * static_cast<int>(text.size()), cell.cy};
    }
    long long width64 = 0;
    for (char c : text) width64 += face.value()->glyph(c).advance64;
    return {wholePixels(width64), face.value()->lineHeight()};
}

int lineHeight(const FontSpec& font) { return textExtent(font, {}).cy; }

Size dialogBaseUnits(const FontSpec& font) {
    const Size letters = textExtent(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The mean width of the 52 letters, rounded to nearest: 400 / 26 = 15, and (15 + 1) / 2 = 8.
    return {(letters.cx / 26 + 1) / 2, letters.cy};
}

}  // namespace plat
