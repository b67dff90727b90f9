/*
 * Writes a canvas as a PNG file and reads one back through libpng's simplified interface, in both
 * directions as RGB with 8 bits a channel. Writing goes to a ".part" file that takes the real name
 * only when complete.
 */
#include "platform/paint/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace plat {

Result<void> writePng(const Canvas& canvas, const std::string& path) {
    if (canvas.width() == 0 || canvas.height() == 0)
        return Error::ofErrno(EINVAL, "cannot write " + path + ": the image is empty (" + std::to_string(canvas.width()) + " x " +
                                 std::to_string(canvas.height()) + ")");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width());
    image.height = static_cast<png_uint_32>(canvas.height());
    image.format = PNG_FORMAT_RGB;
    const std::string partial = path + ".part";
    if (!png_image_write_to_file(&image, partial.c_str(), 0, canvas.rgb().data(), canvas.width() * 3, nullptr)) {
        // libpng can fail without a system error, in which case EIO stands in.
        const int code = errno ? errno : EIO;
        std::remove(partial.c_str());
        return Error::ofErrno(code, "cannot write " + path + ": " + image.message);
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        const int code = errno;
        std::remove(partial.c_str());
        return Error::ofErrno(code, "cannot write " + path + ": " + std::strerror(code));
    }
    return success();
}

Result<Canvas> readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return Error::ofErrno(EIO, path + ": " + image.message);
    // Set after the header is read, because that step fills in the file's own format;
    // PNG_IMAGE_SIZE and the final read then go by RGB.
    image.format = PNG_FORMAT_RGB;
    Canvas canvas(static_cast<int>(image.width), static_cast<int>(image.height));
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // The stride of 0 means rows packed without padding, as the index below expects. With no
    // background given, transparent pixels are blended onto the zeroed buffer, so onto black.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return Error::ofErrno(EIO, path + ": " + image.message);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 3;
            canvas.setPixel(x, y, {rgb[at], rgb[at + 1], rgb[at + 2]});
        }
    return canvas;
}

}  // namespace plat
