// Test fixture piece: a dialog's picture compared with its golden image in
// hostui/tests/golden/, as the platform's tests compare theirs, and the
// picture of a dialog as it opens.
#pragma once

#include "golden_image.h"

#include "platform/headless/headless_desktop.h"
#include "platform/ui/dialog.h"

#include <string>
#include <utility>

namespace marten::testing {

inline void CompareWithGolden(const plat::Canvas& picture, const std::string& name) {
    plat::testing::expectGoldenFile(picture, std::string(CORVID_HOSTUI_GOLDEN_DIR) + "/" + name);
}

// Runs open(), which opens a dialog, and answers the picture of that dialog
// as it first shows; the dialog is then cancelled.
template <class Open>
plat::Canvas PictureAsItOpens(Open open) {
    struct Camera : plat::HeadlessDesktop {
        Camera() : HeadlessDesktop({}, nullptr) {}
        void windowOpened(plat::Window& w) override {
            if (auto r = render(w)) picture = std::move(r.value());
            static_cast<plat::Dialog&>(w).endDialog(plat::kIdCancel);
        }
        plat::Canvas picture{1, 1};
    } camera;
    plat::setDesktop(&camera);
    open();
    plat::setDesktop(nullptr);
    return camera.picture;
}

}  // namespace marten::testing
