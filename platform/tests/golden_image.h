// Test fixture piece: a picture compared, pixel for pixel, with its golden
// image. A picture that differs is written to the build's golden-actual/, and
// the failure says where and the first pixel that differs; with
// CORVID_UPDATE_GOLDEN=1 in the environment the picture is written as the
// golden image instead, to be looked at and committed.
#pragma once

#include "platform/paint/canvas.h"
#include "platform/paint/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace plat::testing {

// golden: the golden image's path.
inline void expectGoldenFile(const Canvas& actual, const std::string& golden) {
    if (const char* update = std::getenv("CORVID_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        auto written = writePng(actual, golden);
        ASSERT_TRUE(written) << written.error().message;
        return;
    }
    auto expected = readPng(golden);
    ASSERT_TRUE(expected) << expected.error().message;
    std::filesystem::create_directories(CORVID_GOLDEN_OUT);
    const std::string actualPath =
        std::string(CORVID_GOLDEN_OUT) + "/" + std::filesystem::path(golden).filename().string();
    if (actual.width() != expected.value().width() || actual.height() != expected.value().height()) {
        (void)writePng(actual, actualPath);
        FAIL() << actualPath << " is " << actual.width() << " x " << actual.height() << ", the golden image " << golden
               << " " << expected.value().width() << " x " << expected.value().height();
    }
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (!(actual.pixel(x, y) == expected.value().pixel(x, y)) && differing++ == 0) firstX = x, firstY = y;
    if (differing) (void)writePng(actual, actualPath);
    EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << "); the picture is in " << actualPath
                            << ", the golden image " << golden
                            << "; CORVID_UPDATE_GOLDEN=1 writes it as the new golden image";
}

#ifdef CORVID_GOLDEN_DIR
// The platform's own: platform/tests/golden/NAME.png.
inline void expectGoldenImage(const Canvas& actual, const std::string& name) {
    expectGoldenFile(actual, std::string(CORVID_GOLDEN_DIR) + "/" + name + ".png");
}
#endif

}  // namespace plat::testing
