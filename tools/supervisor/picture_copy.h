// The teller's screen picture (a 24-bit BMP the teller leaves in the
// mailbox) converted to a PNG file that any viewer shows.
//
// The BMP comes from another workstation: it is read with the platform's
// checking reader, and a missing or broken picture is an error to report,
// never a reason to stop. The PNG is written whole or not at all.
#pragma once

#include "platform/base/result.h"

#include <string>

namespace supervisor {

struct PictureSize {
    int width = 0, height = 0;
};

// A missing BMP is an errno error ENOENT.
plat::Result<PictureSize> convertPicture(const std::string& bmpPath, const std::string& pngPath);

}  // namespace supervisor
