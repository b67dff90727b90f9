/*
 * Checks how the config, windows and system directories are derived from environment variables,
 * how two path parts are joined, and how directories are created and located. The environment
 * cases form a table, each row run under its own scoped variables. Tests that touch the disk use a
 * fixture with a temporary directory made anew for each test. The working directory belongs to the
 * whole process, so the test that changes it also puts it back.
 */
#include "platform/config/directories.h"

#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;

// Four inputs and the three directories they must lead to. A null input removes the variable,
// while "" sets it to nothing; both must give the same answer.
struct EnvironmentCase {
    const char* name;
    const char* windowsDir;   // nullptr: unset
    const char* systemDir;
    const char* xdgConfig;
    const char* home;
    const char* expectedConfig;
    const char* expectedWindows;
    const char* expectedSystem;
};

TEST(DirectoriesTest, ComeFromTheEnvironment) {
    // Each directory falls back on the one before it. With only HOME set to "/h/", the config
    // directory is /h/.config, the windows directory adds corvid/windows, and the system directory
    // adds system to that. With the windows directory given as /w, the system directory becomes
    // /w/system.
    const EnvironmentCase cases[] = {
        {"both set", "/w", "/s", "/x", "/h", "/x", "/w", "/s"},
        {"trailing slashes dropped", "/w//", "/s/", nullptr, "/h", "/h/.config", "/w", "/s"},
        {"system under windows", "/w", nullptr, nullptr, "/h", "/h/.config", "/w", "/w/system"},
        {"XDG config home", nullptr, nullptr, "/x", "/h", "/x", "/x/corvid/windows",
         "/x/corvid/windows/system"},
        {"home", nullptr, nullptr, nullptr, "/h/", "/h/.config", "/h/.config/corvid/windows",
         "/h/.config/corvid/windows/system"},
        {"empty counts as unset", "", "", "", "/h", "/h/.config", "/h/.config/corvid/windows",
         "/h/.config/corvid/windows/system"},
    };
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All four variables are scoped in every row, so a value from the developer's own shell
        // cannot slip into a row that expects it unset.
        ScopedEnv windows("CORVID_WINDOWS_DIR", c.windowsDir);
        ScopedEnv system("CORVID_SYSTEM_DIR", c.systemDir);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfig);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(userConfigDirectory(), c.expectedConfig);
        EXPECT_EQ(windowsDirectory(), c.expectedWindows);
        EXPECT_EQ(systemDirectory(), c.expectedSystem);
    }
}

TEST(DirectoriesTest, JoinPathPutsOneSeparatorBetween) {
    // Left part, right part, expected result. An empty part adds no separator, and a lone "/" on
    // the left stays as the root.
    const char* const cases[][3] = {
        {"a", "b", "a/b"},   {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"a/", "/b", "a/b"},
        {"/", "b", "/b"},    {"", "b", "b"},     {"a", "", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(joinPath(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

class DirectoriesOnDiskTest : public ::testing::Test {
protected:
    testing::TempWindowsDir dir;
};

TEST_F(DirectoriesOnDiskTest, EnsureDirectoryCreatesMissingParents) {
    // The doubled and trailing slashes must not count as components of their own.
    const std::string deep = dir.file("a/b//c/");
    ASSERT_TRUE(ensureDirectory(deep).ok());
    EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
    EXPECT_TRUE(ensureDirectory(deep).ok());   // already there
}

TEST_F(DirectoriesOnDiskTest, EnsureDirectoryNamesThePathAndTheReason) {
    dir.write("file", "x");
    // A regular file stands where a parent directory is needed, so the message has to name both
    // the path asked for and the component in the way.
    const std::string below = dir.file("file/sub");
    const auto throughFile = ensureDirectory(below);
    ASSERT_FALSE(throughFile.ok());
    EXPECT_TRUE(throughFile.error().is(ErrorDomain::Errno, ENOTDIR)) << throughFile.error().message;
    EXPECT_EQ(throughFile.error().message, "cannot create directory " + below + ": " +
                                               dir.file("file") + " exists and is not a directory");

    // An existing target is a success only if it is a directory.
    const auto onFile = ensureDirectory(dir.file("file"));
    ASSERT_FALSE(onFile.ok());
    EXPECT_TRUE(onFile.error().is(ErrorDomain::Errno, ENOTDIR)) << onFile.error().message;
    EXPECT_NE(onFile.error().message.find(dir.file("file")), std::string::npos);

    EXPECT_FALSE(ensureDirectory("").ok());
}

TEST_F(DirectoriesOnDiskTest, CurrentDirectoryFollowsChdir) {
    const std::string before = currentDirectory();
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // The system reports the working directory with symbolic links resolved, and the temporary
    // directory may be reached through one.
    EXPECT_EQ(currentDirectory(), fs::canonical(dir.path()).string());
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(currentDirectory(), "/");
    ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(DirectoriesTest, ExecutableDirectoryHoldsThisProgram) {
    const std::string exeDir = executableDirectory();
    ASSERT_FALSE(exeDir.empty());
    EXPECT_EQ(exeDir.front(), '/');
    // glibc takes this name from the last component of argv[0].
    EXPECT_TRUE(fs::exists(joinPath(exeDir, program_invocation_short_name)));
}

}  // namespace
}  // namespace plat
