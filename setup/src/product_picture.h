// The picture of Setup's main window: the product's own artwork, built into
// the program from setup/art/product.bmp.
#pragma once

#include "platform/image.h"
#include "platform/result.h"

namespace setup {

plat::Result<plat::Image> ProductPicture();

}  // namespace setup
