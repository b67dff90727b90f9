// Finding the server directory: the settings of the Windows directory, and
// the path the technician types into the Server Path window.
#include "server_directory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace setup {
namespace {

namespace fs = std::filesystem;

TEST(SettingDirectory, EndsWithTheSeparatorAndLosesWhatFollowsANul) {
    struct Case {
        std::string value, directory;
    };
    for (const Case& c : {Case{"/srv/corvid", "/srv/corvid/"}, Case{"  /srv/corvid  ", "/srv/corvid/"},
                          Case{"/srv/corvid/", "/srv/corvid/"}, Case{" /srv/corvid/ ", " /srv/corvid/ "},
                          Case{std::string("/srv\0junk", 9), "/srv/"}})
        EXPECT_EQ(SettingDirectory(c.value), c.directory) << c.value;
}

class ServerDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/setup-server-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "windows");
        setenv("CORVID_WINDOWS_DIR", (root / "windows").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("CORVID_WINDOWS_DIR");
        fs::remove_all(root);
    }
    void setting(const char* file, const char* key, const std::string& value) {
        std::ofstream(root / "windows" / file) << "[Settings]\n" << key << "=" << value << "\n";
    }
    fs::path root;
};

TEST_F(ServerDirectory, TheSettingsAreAskedInTheirOrder) {
    EXPECT_EQ(ServerDirectoryFromSettings(Product::Corvid), "");
    setting("Grebe.ini", "File Server Directory", "/srv/grebe");
    EXPECT_EQ(ServerDirectoryFromSettings(Product::Corvid), "/srv/grebe/");
    setting("Corvid.ini", "File Server Directory", "/srv/SRV");
    EXPECT_EQ(ServerDirectoryFromSettings(Product::Corvid), "/srv/SRV/");
    EXPECT_EQ(ServerDirectoryFromSettings(Product::Avocet), "");
    setting("AVOCET32.ini", "LocationofMainDrive", "/srv/avocet/");
    EXPECT_EQ(ServerDirectoryFromSettings(Product::Avocet), "/srv/avocet/");
}

TEST_F(ServerDirectory, TheServerPathWindowWantsAnIdentifyingFile) {
    const std::string srv = (root / "SRV").string();
    fs::create_directories(srv);
    EXPECT_EQ(CheckServerPath("   ", false), ServerPathVerdict::NotCopied);
    EXPECT_EQ(CheckServerPath("/corvid32/", false), ServerPathVerdict::AskLocalDisk);
    EXPECT_EQ(CheckServerPath(srv + "/", false), ServerPathVerdict::NotTheServer);
    std::ofstream(srv + "/branch.mdb") << "x";
    EXPECT_EQ(CheckServerPath(srv + "/", false), ServerPathVerdict::Accepted);
    // Without its separator the path is joined as typed.
    EXPECT_EQ(CheckServerPath(srv, false), ServerPathVerdict::NotTheServer);
    std::ofstream(srv + "branch.mdb") << "x";
    EXPECT_EQ(CheckServerPath(srv, false), ServerPathVerdict::Accepted);
}

}  // namespace
}  // namespace setup
