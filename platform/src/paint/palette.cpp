/*
 * Takes a logical palette's entries if its version and count are acceptable, keeping the old ones
 * otherwise, and finds the entry closest to a colour.
 */
#include "platform/paint/palette.h"

namespace plat {

bool Palette::createPalette(const LogicalPalette& palette) {
    if (palette.version != kPaletteVersion) return false;
    if (palette.entries.empty() || palette.entries.size() > kMaxPaletteEntries) return false;
    entries_ = palette.entries;
    return true;
}

std::size_t Palette::nearestIndex(Color c) const {
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const long dr = long{entries_[i].red} - c.r;
        const long dg = long{entries_[i].green} - c.g;
        const long db = long{entries_[i].blue} - c.b;
        const long distance = dr * dr + dg * dg + db * db;
        // The first of equally near entries wins. An empty palette also gives 0.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace plat
