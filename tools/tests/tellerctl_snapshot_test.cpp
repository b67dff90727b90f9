// tellerctl --snapshot: an image of each window the object shows, as it
// opens and changes.
#include "shell_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets Plover up to fail its connection, which brings up two windows in one Open without a host or
// a teller's input.
class TellerctlSnapshots : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tellerctl-snapshot-XXXXXX";
        dir_ = mkdtemp(pattern);
        fs::create_directories(dir_ + "/windows");
        // Nothing listens on port 1: Open shows its wait screen, then a message box.
        std::ofstream(dir_ + "/windows/PLOVER.INI") << "[Comm Transport]\nHost Name=127.0.0.1:1\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    int tellerctl(const std::string& args, std::string& err) {
        // The order of the redirections matters: standard error is first sent where standard
        // output goes, and only then is standard output dropped. The other way round both would be
        // lost and `err` would stay empty.
        std::string command = "cd " + dir_ + " && CORVID_WINDOWS_DIR=" + dir_ + "/windows " CORVID_TELLERCTL
                              " --progid Plover.CommTarget --timeout 60 " + args + " 2>&1 >/dev/null";
        tools_test::ShellRun r = tools_test::runShell(command);
        err += r.out;
        return r.status;
    }

    // The directory is read in no particular order, so the names are sorted; they start with a
    // zero-padded number, which puts the pictures in the order they were taken. Throws if the
    // directory does not exist.
    std::vector<std::string> images(const std::string& sub) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ + "/" + sub)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
};

// Compares the first eight bytes with the PNG signature. A missing or shorter file leaves the
// stream in a failed state and gives false; the image data after the signature is not looked at.
bool isPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    return in && std::string(magic, 8) == "\x89PNG\r\n\x1a\n";
}

TEST_F(TellerctlSnapshots, EachWindowIsPicturedAsItOpens) {
    std::string err;
    EXPECT_EQ(tellerctl("--snapshot shots/run1 'Open \"\" \"\" 0 \"\"'", err), 0) << err;
    const auto files = images("shots/run1");
    // The wait screen opens, then the message box over it.
    ASSERT_GE(files.size(), 2u) << err;
    EXPECT_EQ(files[0].substr(0, 5), "0001-");
    EXPECT_NE(files[0].find("-open.png"), std::string::npos) << files[0];
    // Looks through all the later names and not just files[1], because pictures of the wait screen
    // changing may lie between the two openings.
    EXPECT_TRUE(std::any_of(files.begin() + 1, files.end(), [](const std::string& f) {
        return f.find("-open.png") != std::string::npos;
    })) << ::testing::PrintToString(files);
    for (const std::string& f : files) EXPECT_TRUE(isPng(dir_ + "/shots/run1/" + f)) << f;
}

TEST_F(TellerctlSnapshots, ADirectoryThatCannotBeMadeIsAnError) {
    // A plain file takes the name of the parent directory, so file/shots cannot be created,
    // whatever rights the user has.
    std::ofstream(dir_ + "/file") << "x";
    std::string err;
    EXPECT_EQ(tellerctl("--snapshot file/shots 'Open \"\" \"\" 0 \"\"'", err), 2);
    EXPECT_NE(err.find("cannot write snapshots to file/shots"), std::string::npos) << err;
    std::string missing;
    // Here --snapshot is the last word on the command line, with nothing after it to take as its
    // directory.
    EXPECT_EQ(tellerctl("--snapshot", missing), 2);
    EXPECT_NE(missing.find("--snapshot needs a directory"), std::string::npos) << missing;
}

}  // namespace
