// The drive and directory lists of the Server Path window.
#include "drive_list.h"

#include "setup_run.h"

#include <string>
#include <vector>

namespace setup {
namespace {

namespace fs = std::filesystem;
using testing::writeFile;

// The result is sorted, and /srv/corvid, mounted twice, appears once. /proc and /sys are left out
// while the tmpfs on /tmp stays, and a line without the fields of a mount is skipped. The table
// writes a space in a path as the octal escape \040, which has to come back as a space.
TEST(MountPoints, AreTheMountedDirectoriesOnceWithoutTheKernelsOwn) {
    char pattern[] = "/tmp/setup-mounts-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    writeFile(dir / "mounts",
              "/dev/sda2 /srv/corvid ext4 rw 0 0\n"
              "proc /proc proc rw 0 0\n"
              "server:/export /mnt/branch\\040server nfs4 rw 0 0\n"
              "sysfs /sys sysfs rw 0 0\n"
              "/dev/sda1 / ext4 rw 0 0\n"
              "tmpfs /tmp tmpfs rw 0 0\n"
              "/dev/sda2 /srv/corvid ext4 rw 0 0\n"
              "garbage\n");
    EXPECT_EQ(MountPoints((dir / "mounts").string()),
              (std::vector<std::string>{"/", "/mnt/branch server", "/srv/corvid", "/tmp"}));
    // Without a table there is still the root to browse from.
    EXPECT_EQ(MountPoints((dir / "none").string()), std::vector<std::string>{"/"});
    fs::remove_all(dir);
}

TEST(Subdirectories, AreTheDirectoriesAndTheLinksToThemByName) {
    char pattern[] = "/tmp/setup-dirs-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    fs::create_directories(dir / "b");
    fs::create_directories(dir / "a");
    writeFile(dir / "file.txt", "x");
    fs::create_directory_symlink(dir / "b", dir / "c-link");
    fs::create_symlink(dir / "missing", dir / "dangling");
    // The entries are bare names in sorted order. A link counts by what it leads to, so c-link is
    // listed and the dangling one is not.
    EXPECT_EQ(Subdirectories(dir.string()), (std::vector<std::string>{"a", "b", "c-link"}));
    // A path that is not a directory gives an empty list.
    EXPECT_TRUE(Subdirectories((dir / "file.txt").string()).empty());
    fs::remove_all(dir);
}

// A trailing slash does not count as a level: /srv/corvid/ gives /srv. The root and an empty path
// both give the root, so going up repeatedly ends there.
TEST(ParentDirectory, StopsAtTheRoot) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/srv/corvid", "/srv"}, {"/srv/corvid/", "/srv"}, {"/srv", "/"}, {"/", "/"}, {"", "/"}};
    for (const auto& [dir, parent] : cases) EXPECT_EQ(ParentDirectory(dir), parent) << dir;
}

}  // namespace
}  // namespace setup
