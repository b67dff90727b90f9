#include "platform/ui/desktop.h"

#include "platform/loop/message_loop.h"

#include <gtest/gtest.h>

#include <memory>

namespace plat {
namespace {

// Counts what reaches it.
class CountingDesktop : public Desktop {
public:
    void windowOpened(Window&) override {}
    void windowChanged(Window&) override {}
    void windowClosed(Window&) override {}
    void beeped() override { ++beeps; }
    void keyPostedToMainWindow(std::uint32_t) override { ++keys; }
    int beeps = 0;
    int keys = 0;
};

TEST(Desktop, TheProgramInstallsItsDesktopOverTheDefault) {
    ASSERT_EQ(&desktop(), &defaultDesktop());

    auto owned = std::make_unique<CountingDesktop>();
    CountingDesktop* installed = owned.get();
    EXPECT_EQ(installDesktop(std::move(owned)), nullptr);   // it replaced the default
    beep();
    postKeyToMainWindow('Q');
    EXPECT_EQ(installed->beeps, 1);
    EXPECT_EQ(installed->keys, 1);

    CountingDesktop forAWhile;
    setDesktop(&forAWhile);
    beep();
    setDesktop(nullptr);
    beep();
    EXPECT_EQ(forAWhile.beeps, 1);
    EXPECT_EQ(installed->beeps, 2);   // back to the installed one, not the default

    std::unique_ptr<Desktop> back = installDesktop(nullptr);
    EXPECT_EQ(back.get(), installed);
    EXPECT_EQ(&desktop(), &defaultDesktop());
}

}  // namespace
}  // namespace plat
