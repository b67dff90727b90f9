/*
 * Saves a canvas as an RGB PNG by writing a ".part" file beside the target and renaming it over
 * the target once the write has succeeded, so a failed write leaves a file already at the path
 * untouched.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    // Rows are packed three bytes to a pixel with no padding, so a 100-pixel row has a stride of
    // 300.
    if (!png_image_write_to_file(&image, partial.c_str(), 0, canvas.rgb().data(), canvas.width() * 3, nullptr)) {
        // Taken before std::remove, which may change errno; 0 becomes EIO so that the error
        // carries a real code.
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

}  // namespace plat
