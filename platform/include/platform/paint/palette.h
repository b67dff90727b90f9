// Logical palettes: the colours a 256-colour image is shown in.
//
// A logical palette is what a program builds and hands to a palette object:
// a version (always 0x300), and its entries, each red, green, blue and a
// flags byte. A Palette object holds at most one, once created; asking for
// the nearest entry of a colour is what mapping an image to the palette
// needs.
//
// Rule: a palette has 1 to 256 entries; createPalette refuses any other
// count and keeps what the object held.
#pragma once

#include "platform/paint/color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

inline constexpr std::uint16_t kPaletteVersion = 0x300;
inline constexpr std::size_t kMaxPaletteEntries = 256;

struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

struct LogicalPalette {
    std::uint16_t version = kPaletteVersion;
    std::vector<PaletteEntry> entries;
    std::size_t count() const { return entries.size(); }
};

class Palette {
public:
    // Replaces the palette with the logical one; false (and the old one kept)
    // for a wrong version or an entry count outside 1 to 256.
    bool createPalette(const LogicalPalette& palette);
    bool empty() const { return entries_.empty(); }
    const std::vector<PaletteEntry>& entries() const { return entries_; }
    // The index of the entry nearest the colour (least squared distance, the
    // first of equals); 0 for an empty palette.
    std::size_t nearestIndex(Color c) const;

private:
    std::vector<PaletteEntry> entries_;
};

}  // namespace plat
