// Start-up's first step: the module's picture, bitmap resource 144, in the
// shared bitmap and its colours in the palette; a picture that cannot be
// loaded or has no colours stops the start-up with a warning.
#include "host_module_root.h"
#include "marten_resources.h"
#include "test_workstation.h"

#include "platform/automation/module_resources.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <array>

namespace marten {
namespace {

TEST(StartupBitmap, IsThe90By90PictureWith256Colours) {
    CHostModuleApp& app = testing::Module().App();
    ASSERT_TRUE(app.LoadStartupBitmap());
    const hostui::CDIB& dib = app.Bitmap();
    EXPECT_EQ(dib.Width(), 90);
    EXPECT_EQ(dib.Height(), 90);
    EXPECT_EQ(dib.BitCount(), 8);
    EXPECT_EQ(dib.ColorCount(), 256);
    EXPECT_FALSE(dib.OwnsBits()) << "the pixels are the resource's";
    ASSERT_EQ(app.BitmapPalette().entries().size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const plat::PaletteEntry& e = app.BitmapPalette().entries()[static_cast<std::size_t>(i)];
        const plat::Color c = dib.ColorAt(i);
        EXPECT_EQ(e, (plat::PaletteEntry{c.r, c.g, c.b, 0})) << i;
    }
}

TEST(StartupBitmap, TheGlyphsAre9By9AtFourBits) {
    for (int id = 149; id <= 153; ++id) {
        hostui::CDIB dib;
        ASSERT_TRUE(dib.LoadResource("Marten", id)) << id;
        EXPECT_EQ(dib.Width(), 9);
        EXPECT_EQ(dib.Height(), 9);
        EXPECT_EQ(dib.BitCount(), 4);
        EXPECT_EQ(dib.ColorCount(), 16);
    }
    hostui::CDIB dib;
    EXPECT_FALSE(dib.LoadResource("Marten", 148)) << "no such resource";
    EXPECT_EQ(dib.Width(), 16);
}

// A resource registered later stands in for the module's own 144.
TEST(StartupBitmap, AResourceThatWillNotDoStopsTheStartUpWithAWarning) {
    // 1 x 1 at 24 bits: an image, but no colour table to make a palette of.
    std::array<std::uint8_t, 44> noColours{};
    noColours[0] = 40, noColours[4] = 1, noColours[8] = 1, noColours[12] = 1, noColours[14] = 24;
    // A header that says 2 bits a pixel.
    std::array<std::uint8_t, 44> badDepth = noColours;
    badDepth[14] = 2;
    for (const auto* bytes : {&noColours, &badDepth}) {
        plat::ModuleResources standIn("Marten", {{kStartupBitmap, *bytes}});
        std::vector<plat::MessageBoxRequest> shown;
        plat::setMessageBoxHandler([&](const plat::MessageBoxRequest& r) {
            shown.push_back(r);
            return plat::MessageResult::Ok;
        });
        EXPECT_FALSE(testing::Module().App().LoadStartupBitmap());
        plat::setMessageBoxHandler({});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].icon, plat::MessageIcon::Warning);
        EXPECT_NE(shown[0].text.find("bitmap 144"), std::string::npos) << shown[0].text;
    }
    EXPECT_TRUE(testing::Module().App().LoadStartupBitmap()) << "the module's own picture again";
}

}  // namespace
}  // namespace marten
