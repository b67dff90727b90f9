// Marten's login to the host's operating system through a Telnet server
// nobody here wrote: tellerctl drives "Marten.HostTarget", whose Open logs in
// to inetutils telnetd as the test user (login, password, the host's first
// "~E") and signs a teller on; a wrong password is refused with the
// login-failed message. Needs root, as the other real-server tests.
#include "real_telnetd_peer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace telnetd_peer;

// A file that cannot be opened yields "" rather than an error, so a missing transcript shows up as
// a failed search in the test that reads it.
std::string fileText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a scratch workstation of its own in dir_: settings in windows, the host database
// in product, the call script and transcript beside them. tellerctl is a separate process, so all
// it needs reaches it through these files, its environment and its arguments.
class MartenOverRealTelnetd : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to add the test user and run telnetd";
        if (!fs::exists(kInetutils)) GTEST_SKIP() << "inetutils-telnetd is not installed (./run.sh test installs it)";
        if (!onPath("socat")) GTEST_SKIP() << "socat is not installed (./run.sh test installs it)";
        // Mode 0700, because corvid.ini will hold the test user's password in plain text.
        dir_ = makeTempDir("corvid-marten-telnetd", 0700);
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ / "windows");
        fs::create_directories(dir_ / "product");
        fs::copy_file(CORVID_SAMPLE_HOST_DB, dir_ / "product/host.mdb");
    }
    void TearDown() override {
        std::error_code ec;
        // TearDown also runs after a skip in SetUp, when dir_ is still empty.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // Runs the calls through tellerctl on this test's workstation; its
    // standard output (one JSON line a call).
    std::string tellerctl(std::uint16_t port, const std::string& user, const std::string& password,
                          const std::string& calls) {
        // These unnamed streams close at the end of their statements, so the files are complete on
        // disk before popen starts tellerctl.
        std::ofstream(dir_ / "windows/corvid.ini") << "[Settings]\nCorvid Path=" << (dir_ / "product").string()
                                                   << "\nSimulation=0\nHostID=" << user << "\nPwd=" << password
                                                   << "\n";
        std::ofstream(dir_ / "windows/PLOVER.INI") << "[Comm Transport]\nHost Name=127.0.0.1:" << port << "\n";
        std::ofstream(dir_ / "calls.txt") << calls;
        // After the cd into product, "../calls.txt" and "../transcript.jsonl" name files directly
        // in dir_. The paths stand unquoted, so dir_ must hold no spaces or shell characters.
        const std::string command = "cd " + (dir_ / "product").string() + " && CORVID_WINDOWS_DIR=" +
                                    (dir_ / "windows").string() + " CORVID_SECRET_KEY=" +
                                    (dir_ / "secret.key").string() + " " CORVID_TELLERCTL
                                    " --timeout 90 --transcript ../transcript.jsonl --script ../calls.txt 2>/dev/null";
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buf[4096];
            while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            // Waits for tellerctl to exit, so the transcript can be read once this returns. The
            // exit status is dropped: a failed start shows only as missing JSON lines.
            pclose(p);
        }
        return out;
    }

    fs::path dir_;
};

TEST_F(MartenOverRealTelnetd, LogsInAsARealUserAndSignsATellerOn) {
    // Declared before the server so that it is destroyed after it: socat is stopped before the
    // user is removed.
    TestUser user;
    // Must come before the ok() check, since a foreign user also leaves ok() false, with no
    // problem text.
    if (user.foreign()) GTEST_SKIP() << "a user named " << user.name() << " exists and is not this test's; left alone";
    ASSERT_TRUE(user.ok()) << user.problem();
    TelnetServer server(std::string(kInetutils) + " -h");
    ASSERT_TRUE(server.alive()) << "socat with inetutils telnetd did not start";
    const std::string out = tellerctl(server.port(), user.name(), user.password(),
                                      "Open\nSetTellerID \"0042\"\nSetJnlSequence \"0001\"\nTellerSignOn 42\n");
    EXPECT_NE(out.find(R"({"member":"Open","dispid":7,"result":0})"), std::string::npos) << out;
    EXPECT_NE(out.find(R"({"member":"TellerSignOn","dispid":13,"result":0})"), std::string::npos) << out;
    // The log is written by hostsim, the user's login shell, so it shows the request arrived and
    // not just that the client reported success.
    EXPECT_NE(user.requests().find("CORVD0001"), std::string::npos) << user.requests();
}

TEST_F(MartenOverRealTelnetd, AWrongPasswordIsRefusedWithTheLoginFailedMessage) {
    TestUser user;
    if (user.foreign()) GTEST_SKIP() << "a user named " << user.name() << " exists and is not this test's; left alone";
    ASSERT_TRUE(user.ok()) << user.problem();
    TelnetServer server(std::string(kInetutils) + " -h");
    ASSERT_TRUE(server.alive());
    // Cannot match by chance: generated passwords start with "Pw-".
    const std::string out = tellerctl(server.port(), user.name(), "not-the-password", "Open\n");
    EXPECT_NE(out.find(R"({"member":"Open","dispid":7,"result":-2})"), std::string::npos) << out;
    EXPECT_NE(fileText(dir_ / "transcript.jsonl").find("Couldn't log in to host operating system."), std::string::npos);
    // TestUser creates the log empty, and a refused login starts no shell to write to it.
    EXPECT_EQ(user.requests(), "");
}

}  // namespace
