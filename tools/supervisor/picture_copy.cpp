/*
 * Checks that the BMP is there and is a regular file, reads it, draws it on a canvas of the same
 * size and writes that canvas as a PNG, passing on the first error met.
 */
#include "picture_copy.h"

#include "platform/paint/bmp_reader.h"
#include "platform/paint/canvas.h"
#include "platform/paint/png_writer.h"

#include <cerrno>
#include <filesystem>

namespace supervisor {

plat::Result<PictureSize> convertPicture(const std::string& bmpPath, const std::string& pngPath) {
    std::error_code error;
    if (!std::filesystem::exists(bmpPath, error)) return plat::Error::ofErrno(ENOENT, "no picture " + bmpPath);
    // Turns away a directory or a FIFO before the reader opens it; opening a FIFO could block.
    if (!std::filesystem::is_regular_file(bmpPath, error))
        return plat::Error::plain(bmpPath + " is not a plain file");
    auto image = plat::readBmpFile(bmpPath);
    if (!image) return image.error();
    const plat::Image& pixels = image.value();
    plat::Canvas canvas(pixels.width, pixels.height);
    canvas.drawImage(0, 0, pixels);
    auto written = plat::writePng(canvas, pngPath);
    if (!written) return written.error();
    return PictureSize{pixels.width, pixels.height};
}

}  // namespace supervisor
