/*
 * Gives the colour at a position of an RGB image, or a default Color when the position is outside
 * or the byte count does not match the sides.
 */
#include "platform/paint/image.h"

#include <cstddef>

namespace plat {

bool Image::wellFormed() const {
    return width >= 0 && height >= 0 &&
           rgb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || !wellFormed()) return {};
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

}  // namespace plat
