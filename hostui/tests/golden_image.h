// Test fixture piece: a window's picture compared, pixel for pixel, with its
// golden image in hostui/tests/golden/. A picture that differs is written to
// the build's golden-actual/; with CORVID_UPDATE_GOLDEN=1 the picture becomes
// the golden image.
#pragma once

#include "platform/canvas.h"
#include "platform/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace marten::testing {

inline void CompareWithGolden(const plat::Canvas& picture, const std::string& name) {
    const std::string golden = std::string(CORVID_HOSTUI_GOLDEN_DIR) + "/" + name;
    std::filesystem::create_directories(CORVID_GOLDEN_OUT);
    const std::string actual = std::string(CORVID_GOLDEN_OUT) + "/" + name;
    if (const char* update = std::getenv("CORVID_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        ASSERT_TRUE(plat::writePng(picture, golden));
    }
    auto expected = plat::readPng(golden);
    ASSERT_TRUE(expected) << expected.error().message;
    const bool same = expected.value().width() == picture.width() && expected.value().rgb() == picture.rgb();
    if (!same) {
        ASSERT_TRUE(plat::writePng(picture, actual));
    }
    EXPECT_TRUE(same) << actual << " differs from " << golden
                      << "; CORVID_UPDATE_GOLDEN=1 writes it as the new golden image";
}

}  // namespace marten::testing
