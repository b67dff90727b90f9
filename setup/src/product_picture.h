// The picture of Setup's main window: the product's own artwork, built into
// the program from setup/art/product.bmp.
#pragma once

#include "platform/paint/image.h"
#include "platform/base/result.h"

namespace setup {

plat::Result<plat::Image> ProductPicture();

}  // namespace setup
