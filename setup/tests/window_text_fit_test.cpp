#include "frm_dir.h"
#include "frm_main.h"
#include "text_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace setup {
namespace {

// Every label and button of Setup's windows shows its whole text in the
// place the window gives it.
TEST(WindowTextFit, EveryLabelAndButtonOfSetupsWindowsFitsItsControl) {
    const struct {
        const char* name;
        std::function<void()> open;
    } windows[] = {
        {"main",
         [] {
             SetupState state;
             state.bCorvidOnMedia = state.bAvocetOnMedia = true;
             frmMain(state, {}).Run();
         }},
        {"server path", [] { frmDir({0, 0, 420, 260}, {"/tmp"}, "/tmp/media").AskServerPath(); }},
    };
    for (const auto& w : windows) {
        plat::testing::FitCheckingDesktop desk;
        plat::setDesktop(&desk);
        w.open();
        plat::setDesktop(nullptr);
        EXPECT_EQ(desk.opened, 1) << w.name;
        EXPECT_EQ(desk.cut, std::vector<std::string>{}) << w.name;
    }
}

}  // namespace
}  // namespace setup
