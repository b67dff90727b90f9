/*
 * Hands the embedded bitmap files to the module as resources, each with its number and without its
 * file header. The spans built here point into the embedded arrays and copy nothing.
 */
#include "marten_resources.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Embedded by the build (corvid_embed_file in host/CMakeLists.txt).
extern const std::uint8_t marten_bitmap_144[];
// The arrays are declared without bounds, so their lengths come from separate constants.
extern const std::size_t marten_bitmap_144_size;
extern const std::uint8_t marten_bitmap_149[];
extern const std::size_t marten_bitmap_149_size;
extern const std::uint8_t marten_bitmap_150[];
extern const std::size_t marten_bitmap_150_size;
extern const std::uint8_t marten_bitmap_151[];
extern const std::size_t marten_bitmap_151_size;
extern const std::uint8_t marten_bitmap_152[];
extern const std::size_t marten_bitmap_152_size;
extern const std::uint8_t marten_bitmap_153[];
extern const std::size_t marten_bitmap_153_size;

namespace marten {

namespace {

constexpr std::size_t kFileHeaderSize = 14;

// A bitmap resource holds what follows the file header.
plat::ModuleResource Bitmap(int id, const std::uint8_t* file, std::size_t size) {
    const std::span<const std::uint8_t> bytes(file, size);
    // A file of 1000 bytes gives the 986 from byte 14 on. One of 14 bytes or fewer gives an empty
    // span, since subspan may not start past the end.
    return {id, size > kFileHeaderSize ? bytes.subspan(kFileHeaderSize) : std::span<const std::uint8_t>()};
}

}  // namespace

std::vector<plat::ModuleResource> MartenBitmaps() {
    return {
        Bitmap(kStartupBitmap, marten_bitmap_144, marten_bitmap_144_size),
        Bitmap(149, marten_bitmap_149, marten_bitmap_149_size),
        Bitmap(150, marten_bitmap_150, marten_bitmap_150_size),
        Bitmap(151, marten_bitmap_151, marten_bitmap_151_size),
        Bitmap(152, marten_bitmap_152, marten_bitmap_152_size),
        Bitmap(153, marten_bitmap_153, marten_bitmap_153_size),
    };
}

}  // namespace marten
