/*
 * Derives text sizes from the point size alone: 10 points give 8 by 16 cells, so five bytes
 * measure 40 by 16.
 */
#include "platform/font_metrics.h"

#include <cmath>

namespace plat {

Size cellSize(const FontSpec& font) {
    return {static_cast<int>(std::lround(0.8 * font.points)), static_cast<int>(std::lround(1.6 * font.points))};
}

Size textExtent(const FontSpec& font, std::string_view text) {
    Size cell = cellSize(font);
    return {cell.cx * static_cast<int>(text.size()), cell.cy};
}

}  // namespace plat
