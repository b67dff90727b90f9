// Writing a canvas as a Windows bitmap (BMP) file of 24 bits per pixel: the
// 14-byte file header, a 40-byte information header, no colour table, rows
// bottom-up, each padded to a multiple of 4 bytes. What a supervisor's
// station reads as the picture of a teller's screen.
//
// The file is written whole or not at all: it goes to a temporary file next
// to it, renamed over the target once complete, so a reader watching the
// directory never opens half a picture.
#pragma once

#include "platform/paint/canvas.h"
#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

std::vector<std::uint8_t> encodeBmp24(const Canvas& canvas);
Result<void> writeBmp24(const Canvas& canvas, const std::string& path);

}  // namespace plat
