/*
 * Checks that a directory watch answers true once for a change and false while nothing happens. A
 * call also records what it saw, so the order of the calls matters here.
 */
#include "config/directory_watch.h"

#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace plat::detail {
namespace {

TEST(DirectoryWatch, ReportsEachChangeOnceAndNothingElse) {
    std::string dir = plat::testing::makeTempDirectory();
    DirectoryWatch watch;
    EXPECT_TRUE(watch.changed(dir));   // a new watch knows nothing yet
    EXPECT_FALSE(watch.changed(dir));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next call.
    std::ofstream(dir + "/win.ini") << "[intl]\n";
    EXPECT_TRUE(watch.changed(dir));
    EXPECT_FALSE(watch.changed(dir));
    // Only the letter case of the name changes.
    std::filesystem::rename(dir + "/win.ini", dir + "/WIN.INI");
    EXPECT_TRUE(watch.changed(dir));
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(watch.changed(dir));
    EXPECT_TRUE(watch.changed(dir));   // gone: every call reads afresh
}

TEST(DirectoryWatch, AnotherDirectoryStartsAfresh) {
    std::string a = plat::testing::makeTempDirectory();
    std::string b = plat::testing::makeTempDirectory();
    DirectoryWatch watch;
    EXPECT_TRUE(watch.changed(a));
    EXPECT_FALSE(watch.changed(a));
    EXPECT_TRUE(watch.changed(b));
    EXPECT_FALSE(watch.changed(b));
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}

}  // namespace
}  // namespace plat::detail
