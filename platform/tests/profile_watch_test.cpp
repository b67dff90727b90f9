// A setting kept between calls still follows its file: another process's
// change is seen once the watch is next looked at, this process's own write
// and an explicit refresh at once. The clock is driven, so nothing sleeps.
#include "platform/base/clock.h"
#include "platform/config/profile.h"

#include "inotify_watches.h"
#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace plat {
namespace {

class WatchedProfileTest : public ::testing::Test {
protected:
    WatchedProfileTest() { setClock(&clock); }
    ~WatchedProfileTest() override { setClock(nullptr); }

    // As another program or a person with an editor changes it: not through
    // this process's profile calls.
    void editElsewhere(const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name), std::ios::binary | std::ios::trunc) << text;
    }

    testing::TempWindowsDir dir;
    ManualClock clock;
    WatchedProfileInt simulation{"Settings", "Simulation", 0};
};

// Ending a process that holds a watch waits for the kernel (many
// milliseconds at times): a program that asks once and ends, such as one
// tellerctl call, must not have started one. The watch starts at the first
// look, and that look reads the file again since it knows nothing yet.
TEST_F(WatchedProfileTest, StartsTheWatchOnlyAtTheFirstLook) {
    const int before = testing::inotifyDescriptors();
    editElsewhere("Corvid.ini", "[Settings]\nSimulation=1\n");
    EXPECT_EQ(simulation.value("Corvid.ini"), 1);
    clock.advance(99);
    editElsewhere("Corvid.ini", "[Settings]\nSimulation=2\n");
    EXPECT_EQ(simulation.value("Corvid.ini"), 1);   // not looked at yet
    EXPECT_EQ(testing::inotifyDescriptors(), before);
    clock.advance(1);
    EXPECT_EQ(simulation.value("Corvid.ini"), 2);
    EXPECT_EQ(testing::inotifyDescriptors(), before + 1);
    editElsewhere("Corvid.ini", "[Settings]\nSimulation=3\n");
    clock.advance(100);
    EXPECT_EQ(simulation.value("Corvid.ini"), 3);
    clock.advance(100);
    EXPECT_EQ(simulation.value("Corvid.ini"), 3);
}

TEST_F(WatchedProfileTest, SeesAnotherProcesssChangeAtTheNextLook) {
    EXPECT_EQ(simulation.value("Corvid.ini"), 0);   // no file yet: the default
    editElsewhere("Corvid.ini", "[Settings]\nSimulation=1\n");
    clock.advance(100);
    EXPECT_EQ(simulation.value("Corvid.ini"), 1);
    editElsewhere("Corvid.ini", "[Settings]\nSimulation=0\n");
    clock.advance(100);
    EXPECT_EQ(simulation.value("corvid.INI"), 0);
}

TEST_F(WatchedProfileTest, SeesThisProcesssWriteAndARefreshAtOnce) {
    editElsewhere("Corvid.ini", "[Settings]\nSimulation=0\n");
    EXPECT_EQ(simulation.value("Corvid.ini"), 0);
    ASSERT_TRUE(writeProfileString("Corvid.ini", "Settings", "Simulation", "1").ok());
    EXPECT_EQ(simulation.value("Corvid.ini"), 1);
    editElsewhere("Corvid.ini", "[Settings]\nSimulation=0\n");
    simulation.refresh();
    EXPECT_EQ(simulation.value("Corvid.ini"), 0);
}

TEST_F(WatchedProfileTest, FollowsTheFileAndTheWindowsDirectoryItIsAskedFor) {
    editElsewhere("Corvid.ini", "[Settings]\nSimulation=1\n");
    editElsewhere("Other.ini", "[Settings]\nSimulation=2\n");
    EXPECT_EQ(simulation.value("Corvid.ini"), 1);
    EXPECT_EQ(simulation.value("Other.ini"), 2);
    EXPECT_EQ(simulation.value(dir.file("Corvid.ini")), 1);
    {
        testing::TempWindowsDir another;
        clock.advance(100);
        EXPECT_EQ(simulation.value("Corvid.ini"), 0);
    }
    clock.advance(100);
    EXPECT_EQ(simulation.value("Corvid.ini"), 1);
}

}  // namespace
}  // namespace plat
