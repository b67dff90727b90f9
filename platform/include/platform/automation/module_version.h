// Module versions: four numbers carried in the module file itself.
//
// Each of our modules holds an ELF note (name "Corvid", type 1) with its
// version as four 32-bit numbers, put there by CORVID_MODULE_VERSION. The
// banner reads it back from the file on disk, as a version resource is read:
// "2.0.0.6". A file without the note (or that is not ELF) has no version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

struct FileVersion {
    std::uint32_t parts[4] = {};
};

std::optional<FileVersion> ReadFileVersion(const std::string& path);

// "a.b.c.d", or "" when the file has no version.
std::string FileVersionText(const std::string& path);

}  // namespace plat

// Puts the version note into the module that expands it (once per module).
#define CORVID_MODULE_VERSION(a, b, c, d)                                                                \
    namespace {                                                                                          \
    struct CorvidVersionNote {                                                                           \
        std::uint32_t nameSize, descSize, type;                                                          \
        char name[8];                                                                                    \
        std::uint32_t parts[4];                                                                          \
    };                                                                                                   \
    [[gnu::used, gnu::section(".note.corvid.version"), gnu::aligned(4)]] const CorvidVersionNote          \
        corvidVersionNote{7, 16, 1, {'C', 'o', 'r', 'v', 'i', 'd', 0, 0}, {a, b, c, d}};                 \
    }
