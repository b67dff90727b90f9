// A colour as 8-bit red, green and blue: what a canvas is painted in and an
// image is made of.
#pragma once

#include <cstdint>

namespace plat {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Color&) const = default;
};

}  // namespace plat
