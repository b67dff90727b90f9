// Test fixture piece: a dialog's picture compared with its golden image in
// hostui/tests/golden/, as the platform's tests compare theirs.
#pragma once

#include "golden_image.h"

#include <string>

namespace marten::testing {

inline void CompareWithGolden(const plat::Canvas& picture, const std::string& name) {
    plat::testing::expectGoldenFile(picture, std::string(CORVID_HOSTUI_GOLDEN_DIR) + "/" + name);
}

}  // namespace marten::testing
