// Test fixture piece: a picture compared, pixel for pixel, with its golden
// image in platform/tests/golden/. A picture that differs is written to the
// build's golden-actual/; with CORVID_UPDATE_GOLDEN=1 in the environment the
// picture is written as the golden image instead, to be looked at and
// committed.
#pragma once

#include "platform/canvas.h"
#include "platform/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace plat::testing {

inline void expectGoldenImage(const Canvas& actual, const std::string& name) {
    const std::string golden = std::string(CORVID_GOLDEN_DIR) + "/" + name + ".png";
    if (const char* update = std::getenv("CORVID_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        auto written = writePng(actual, golden);
        ASSERT_TRUE(written) << written.error().message;
        return;
    }
    auto expected = readPng(golden);
    ASSERT_TRUE(expected) << expected.error().message;
    std::filesystem::create_directories(CORVID_GOLDEN_OUT);
    const std::string actualPath = std::string(CORVID_GOLDEN_OUT) + "/" + name + ".png";
    const bool same = expected.value().width() == actual.width() && expected.value().rgb() == actual.rgb();
    if (!same) (void)writePng(actual, actualPath);
    EXPECT_TRUE(same) << name << " is " << actual.width() << " x " << actual.height() << ", the golden image "
                      << expected.value().width() << " x " << expected.value().height() << "; the picture is in "
                      << actualPath << "; CORVID_UPDATE_GOLDEN=1 writes it as the new golden image";
}

}  // namespace plat::testing
