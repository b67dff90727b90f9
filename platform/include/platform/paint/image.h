// An image in memory: RGB pixels, as a picture file reads (bmp_reader.h) and
// a canvas draws (Canvas::drawImage).
#pragma once

#include "platform/paint/color.h"

#include <cstdint>
#include <vector>

namespace plat {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;   // rows top to bottom, 3 bytes a pixel

    // Black outside the image, or when rgb does not hold width × height pixels.
    Color pixel(int x, int y) const;
    // rgb holds exactly width × height pixels.
    bool wellFormed() const;
};

}  // namespace plat
