/*
 * Finds a four-part version number stored in a note of a 64-bit ELF file. ReadFileVersion loads
 * the whole file into memory, checks its header and walks the section table, passing note sections
 * to findNote until one yields a version. A file that cannot be opened or is not laid out as
 * expected gives an empty optional, which FileVersionText turns into an empty string.
 */
#include "platform/automation/module_version.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace plat {

namespace {

template <class T>
bool readAt(const std::vector<char>& file, std::size_t offset, T& out) {
    // The offset is compared first, so the subtraction cannot wrap below zero.
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

// Walks the notes of one SHT_NOTE section for ours.
std::optional<FileVersion> findNote(const std::vector<char>& file, std::size_t offset, std::size_t size) {
    std::size_t end = offset + size;
    if (end > file.size() || end < offset) return std::nullopt;
    while (offset + 12 <= end) {
        std::uint32_t nameSize = 0, descSize = 0, type = 0;
        readAt(file, offset, nameSize);
        readAt(file, offset + 4, descSize);
        readAt(file, offset + 8, type);
        std::size_t name = offset + 12;
        // Name and descriptor are each padded to a multiple of 4. For our note, 7 name bytes take
        // 8 and the descriptor takes 16, so the next note starts 12 + 8 + 16 = 36 bytes on.
        std::size_t desc = name + ((nameSize + 3u) & ~3u);
        std::size_t next = desc + ((descSize + 3u) & ~3u);
        if (next > end || next <= offset) return std::nullopt;
        // The name size of 7 counts the terminating zero after the six letters, and memcmp checks
        // that byte too.
        if (type == 1 && nameSize == 7 && descSize == 16 && std::memcmp(file.data() + name, "Corvid", 7) == 0) {
            FileVersion v;
            std::memcpy(v.parts, file.data() + desc, sizeof v.parts);
            return v;
        }
        offset = next;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileVersion> ReadFileVersion(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header{};
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        if (!readAt(file, header.e_shoff + i * sizeof(Elf64_Shdr), section)) return std::nullopt;
        if (section.sh_type != SHT_NOTE) continue;
        if (auto v = findNote(file, section.sh_offset, section.sh_size)) return v;
    }
    return std::nullopt;
}

std::string FileVersionText(const std::string& path) {
    auto v = ReadFileVersion(path);
    if (!v) return {};
    return std::to_string(v->parts[0]) + "." + std::to_string(v->parts[1]) + "." + std::to_string(v->parts[2]) + "." +
           std::to_string(v->parts[3]);
}

}  // namespace plat
