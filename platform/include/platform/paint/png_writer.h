// Writing a canvas as a PNG file (24-bit RGB), with Debian's libpng, and
// reading one back (for the golden-image tests).
//
// The file is written whole or not at all: the image goes to a temporary
// file next to it, which is renamed over the target only once it is complete.
#pragma once

#include "platform/paint/canvas.h"
#include "platform/base/result.h"

#include <string>

namespace plat {

Result<void> writePng(const Canvas& canvas, const std::string& path);

// A PNG file's pixels as a canvas (any PNG, converted to RGB).
Result<Canvas> readPng(const std::string& path);

}  // namespace plat
