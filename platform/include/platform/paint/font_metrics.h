// How large text is: the measures every layout takes from the font text is
// drawn with (raster_font.h), so that what is measured is what is painted.
//
// A text's width is the sum of its characters' advances (no kerning, as the
// system's own text output), its height one line of the face (ascent plus
// descent). A dialog's base units come from its font the way the templates
// assume: the average width of the 52 letters, (w / 26 + 1) / 2, and the
// line height; "MS Sans Serif" 8 pt (Liberation Sans at 11 pixels) measures
// 6 × 13.
//
// Rules: user-interface thread only. When a font file is missing, the
// measures fall back to a fixed model (round(0.8 × points) pixels a
// character, round(1.6 × points) a line), so that layouts stay usable, and
// every paint with that font fails naming the file.
#pragma once

#include <string>
#include <string_view>

namespace plat {

struct FontSpec {
    std::string face;
    int points = 8;
    int weight = 400;   // 600 and more: bold
    bool bold() const { return weight >= 600; }
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

Size textExtent(const FontSpec& font, std::string_view text);   // one line
int lineHeight(const FontSpec& font);
// The base units of a dialog laid out in this font: x · cx / 4, y · cy / 8.
Size dialogBaseUnits(const FontSpec& font);

}  // namespace plat
