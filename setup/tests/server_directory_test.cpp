// Finding the server directory: the settings of the Windows directory, and
// the path the technician types into the Server Path window.
#include "server_directory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    const std::string srv = (root / "SRV").string(), media = (root / "media").string();
    fs::create_directories(srv);
    fs::create_directories(media);
    EXPECT_EQ(CheckServerPath("   ", false, media), ServerPathVerdict::NotCopied);
    EXPECT_EQ(CheckServerPath("/corvid32/", false, media), ServerPathVerdict::AskLocalDisk);
    EXPECT_EQ(CheckServerPath(srv + "/", false, media), ServerPathVerdict::NotTheServer);
    std::ofstream(srv + "/branch.mdb") << "x";
    EXPECT_EQ(CheckServerPath(srv + "/", false, media), ServerPathVerdict::Accepted);
    // Without its separator the path is joined as typed.
    EXPECT_EQ(CheckServerPath(srv, false, media), ServerPathVerdict::NotTheServer);
    std::ofstream(srv + "branch.mdb") << "x";
    EXPECT_EQ(CheckServerPath(srv, false, media), ServerPathVerdict::Accepted);
}

TEST_F(ServerDirectory, AServerPathOnTheMediaIsFoundByItsRealPath) {
    const fs::path media = root / "media";
    fs::create_directories(media / "Corvid32" / "sub");
    fs::create_directories(root / "media2");
    fs::create_directories(root / "srv");
    fs::create_directory_symlink(media / "Corvid32", root / "link");
    struct Case {
        std::string server;
        bool onMedia;
    };
    const std::string r = root.string();
    const std::vector<Case> cases = {
        {r + "/media/", true},
        {r + "/media/Corvid32/", true},
        {r + "/media/Corvid32/sub/", true},
        {r + "/link/", true},                      // a link into the media
        {r + "/srv/../media/Corvid32/", true},
        {r + "/", true},                           // holds the media
        {"/", true},
        {r + "/media", true},                      // the media without its '/'
        {r + "/media/Corvid32/Tern", true},        // the files would land in the media's directory
        {r + "/srv", false},                       // "srvTern.EXE" beside the media is not on it
        {r + "/media2/", false},                   // a name that only starts like the media's
        {r + "/srv/", false},
        {r + "/media/../srv/", false},
        {r + "/missing/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerPathOnMedia(c.server, media.string()), c.onMedia) << c.server;
    // With the media at the root of the file system, every directory holds
    // or lies in it.
    EXPECT_TRUE(ServerPathOnMedia(r + "/srv/", ""));
    // A path without a '/' is the current directory's.
    const fs::path here = fs::current_path();
    fs::current_path(media);
    EXPECT_TRUE(ServerPathOnMedia("branch", media.string()));
    fs::current_path(here);
}

}  // namespace
}  // namespace setup
