// Palettes: what createPalette takes, and the nearest entry of a colour.
#include "platform/paint/palette.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(Palette, CreateTakesOneTo256EntriesOfVersion0x300) {
    struct Case {
        std::uint16_t version;
        std::size_t entries;
        bool taken;
    };
    const Case cases[] = {{0x300, 1, true}, {0x300, 256, true}, {0x300, 0, false}, {0x300, 257, false}, {0x200, 4, false}};
    for (const Case& c : cases) {
        // The palette first takes one entry, so a refusal has something to lose: after 0 or 257
        // entries, or version 0x200, the size must still be 1.
        Palette palette;
        LogicalPalette kept;
        kept.entries = {{9, 9, 9, 0}};
        ASSERT_TRUE(palette.createPalette(kept));
        LogicalPalette logical;
        logical.version = c.version;
        logical.entries.assign(c.entries, PaletteEntry{1, 2, 3, 0});
        EXPECT_EQ(palette.createPalette(logical), c.taken) << c.version << " " << c.entries;
        EXPECT_EQ(palette.entries().size(), c.taken ? c.entries : 1u) << "a refused palette keeps the old one";
    }
}

TEST(Palette, NearestIndexIsTheClosestFirstOfEquals) {
    Palette palette;
    LogicalPalette logical;
    logical.entries = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}};
    ASSERT_TRUE(palette.createPalette(logical));
    EXPECT_EQ(palette.nearestIndex({10, 10, 10}), 0u);
    // By sum of squares red is 55² + 30² = 3925 away. Entry 3 is the same red, so the lower index
    // 1 must win the tie.
    EXPECT_EQ(palette.nearestIndex({200, 30, 0}), 1u);
    EXPECT_EQ(palette.nearestIndex({20, 0, 180}), 2u);
    // A palette without entries also answers 0, so a caller can't take 0 as proof that entry 0
    // exists.
    EXPECT_EQ(Palette{}.nearestIndex({1, 2, 3}), 0u);
}

}  // namespace
}  // namespace plat
