/*
 * Decodes the bitmap linked into the program on each call, handing any decoding failure back in
 * the result.
 */
#include "product_picture.h"

#include "platform/paint/bmp_reader.h"

#include <cstddef>
#include <cstdint>

extern const std::uint8_t setup_product_bmp[];
extern const std::size_t setup_product_bmp_size;

namespace setup {

plat::Result<plat::Image> ProductPicture() {
    return plat::readBmp({setup_product_bmp, setup_product_bmp_size});
}

}  // namespace setup
