// A deterministic font model, so that sizes computed from text are the same
// on every machine.
//
// Every face is a fixed-pitch grid: a character cell is round(0.8 × points)
// pixels wide and round(1.6 × points) pixels high. So Courier 10 pt is 8 × 16
// and n characters measure 8n × 16; "MS Sans Serif" 8 pt is 6 × 13, which are
// also its dialog base units.
#pragma once

#include <string>
#include <string_view>

namespace plat {

struct FontSpec {
    std::string face;
    int points = 8;
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

Size cellSize(const FontSpec& font);
Size textExtent(const FontSpec& font, std::string_view text);   // one line

}  // namespace plat
