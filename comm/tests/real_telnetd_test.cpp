// Plover against Telnet servers nobody here wrote: Debian's inetutils telnetd
// and netkit's, each run by socat on a free loopback port, with a test user
// whose login shell is hostsim on standard input and output. The transport
// negotiates with the server, logs in as the host engine does (wait for
// "ogin:", send the user, wait for "assword:", send the password, wait for the
// host's first "~E") and exchanges a request.
//
// It needs root (to add the user and run the servers); without root, or
// without the servers, it says so and is skipped.
#include "real_telnetd_peer.h"
#include "telnet_comm.h"

#include "platform/base/clock.h"
#include "platform/loop/message_loop.h"
#include "support/product_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace plover {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using namespace telnetd_peer;

class RealTelnetd : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to add the test user and run telnetd";
        if (!fs::exists(kInetutils)) GTEST_SKIP() << "inetutils-telnetd is not installed (./run.sh test installs it)";
        if (!onPath("socat")) GTEST_SKIP() << "socat is not installed (./run.sh test installs it)";
        windows_ = makeTempDir("corvid-telnetd-win", 0700);
        ASSERT_FALSE(windows_.empty()) << "could not make a directory under /tmp";
        setenv("CORVID_WINDOWS_DIR", windows_.c_str(), 1);
        previous_ = fs::current_path();
        fs::current_path(windows_);
        support::FindProductPath();
        plat::messageLoop().setWaitLimit(100);
    }
    void TearDown() override {
        plat::messageLoop().setWaitLimit(0);
        if (!previous_.empty()) fs::current_path(previous_);
        std::error_code ec;
        if (!windows_.empty()) fs::remove_all(windows_, ec);
    }

    // Reads directly (HOST_NONOTIFY) until a marker arrives, pumping the loop
    // for the socket's notifications; "" when the deadline passes first.
    std::string readUntil(CTelnetComm& t, const std::string& marker, std::chrono::seconds limit = std::chrono::seconds(10)) {
        char buffer[1220] = {};
        std::int16_t notify = 1;
        t.Reply().Clear();
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            std::int32_t s = t.Read(buffer, 1219, 0, 0, &notify, marker, true);
            if (s == kCommDone) return buffer;
            if (s == kCommDown) return "<connection down>";
            plat::messageLoop().pump(true);
        }
        return "";
    }

    void send(CTelnetComm& t, const std::string& text) {
        std::int16_t notify = 1;
        ASSERT_EQ(t.Send(text.data(), static_cast<std::int16_t>(text.size()), 0, 0, &notify), kCommDone);
    }

    // The host engine's login, then one request and its reply.
    void loginAndExchange(std::uint16_t port, const TestUser& user) {
        CTelnetComm t;
        t.SetHostName("127.0.0.1:" + std::to_string(port));
        std::int16_t notify = 1;
        ASSERT_EQ(t.Open("", "", &notify, nullptr), kCommDone);
        ASSERT_NE(readUntil(t, "ogin:"), "") << "no login prompt";
        send(t, user.name());
        ASSERT_NE(readUntil(t, "assword:"), "") << "no password prompt";
        send(t, user.password());
        std::string greeting = readUntil(t, "~E");
        ASSERT_NE(greeting.find("~E"), std::string::npos) << "no greeting from the host: " << greeting;
        EXPECT_EQ(greeting.find(user.password()), std::string::npos) << "the password came back";

        std::string request = "00010" "1001" + std::string(191 - 9, '0');
        send(t, request);
        std::string reply = readUntil(t, "~E");
        ASSERT_FALSE(reply.empty()) << "no reply";
        // The reply kind is the first character; no echoed request in front.
        EXPECT_NE(std::string("ANRTSPZ").find(reply[0]), std::string::npos) << reply;
        EXPECT_NE(reply.find("~E"), std::string::npos);
        EXPECT_NE(user.requests().find(request), std::string::npos);
        t.Close();
        EXPECT_EQ(t.GetStatus(), kCommDown);
    }

    fs::path windows_, previous_;
};

TEST_F(RealTelnetd, InetutilsTelnetdNegotiatesLogsInAndExchanges) {
    TestUser user;
    if (user.foreign()) GTEST_SKIP() << "a user named " << user.name() << " exists and is not this test's; left alone";
    ASSERT_TRUE(user.ok()) << user.problem();
    TelnetServer server(std::string(kInetutils) + " -h");
    ASSERT_TRUE(server.alive()) << "socat with inetutils telnetd did not start";
    loginAndExchange(server.port(), user);
}

// A run killed before its end leaves its user; the next run removes it,
// and only it: a user of the same shape whose process lives, or whose shell
// is not the tests', stays.
TEST_F(RealTelnetd, TheTestUserOfARunThatEndedIsRemovedByTheNext) {
    // Process IDs above the system's largest are never alive.
    const std::string ended = std::string(kUserPrefix) + "999999999", mine = testUserName() + "0";
    const std::string living = std::string(kUserPrefix) + "1";   // init's ID
    struct Case {
        std::string name, shell;
        bool stays;
    };
    const Case cases[] = {
        {ended, "/tmp/x/" + std::string(kLoginShellName), false},
        {living, "/tmp/x/" + std::string(kLoginShellName), true},
        {mine.substr(0, 6) + "999999998", "/bin/sh", true},
    };
    for (const Case& c : cases) ASSERT_EQ(run("useradd -M -s " + c.shell + " " + c.name), 0) << c.name;
    {
        TestUser user;
        EXPECT_TRUE(user.ok()) << user.problem();
    }
    for (const Case& c : cases) {
        EXPECT_EQ(getpwnam(c.name.c_str()) != nullptr, c.stays) << c.name;
        run("userdel " + c.name);
    }
    EXPECT_EQ(getpwnam(testUserName().c_str()), nullptr);   // this run's own is gone with it
}

TEST_F(RealTelnetd, AWrongPasswordIsRefused) {
    TestUser user;
    if (user.foreign()) GTEST_SKIP() << "a user named " << user.name() << " exists and is not this test's; left alone";
    ASSERT_TRUE(user.ok()) << user.problem();
    TelnetServer server(std::string(kInetutils) + " -h");
    ASSERT_TRUE(server.alive());
    CTelnetComm t;
    t.SetHostName("127.0.0.1:" + std::to_string(server.port()));
    std::int16_t notify = 1;
    ASSERT_EQ(t.Open("", "", &notify, nullptr), kCommDone);
    ASSERT_NE(readUntil(t, "ogin:"), "");
    send(t, user.name());
    ASSERT_NE(readUntil(t, "assword:"), "");
    send(t, "not-the-password");
    std::string answer = readUntil(t, "ogin incorrect", std::chrono::seconds(15));
    EXPECT_NE(answer.find("Login incorrect"), std::string::npos) << answer;
}

TEST_F(RealTelnetd, NetkitTelnetdNegotiatesLogsInAndExchanges) {
    const std::string netkit = std::string(CORVID_TEST_PEERS_DIR) + "/netkit/usr/sbin/in.telnetd";
    if (!fs::exists(netkit)) GTEST_SKIP() << "netkit telnetd was not fetched (./run.sh test fetches it)";
    if (!onPath("openssl")) GTEST_SKIP() << "openssl is not installed";
    TestUser user;
    if (user.foreign()) GTEST_SKIP() << "a user named " << user.name() << " exists and is not this test's; left alone";
    ASSERT_TRUE(user.ok()) << user.problem();
    // It wants a certificate even when told not to use TLS.
    const std::string cert = (windows_ / "telnetd.pem").string();
    ASSERT_EQ(run("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + cert + " -out " + cert +
                  " -days 1 -subj /CN=localhost"),
              0);
    TelnetServer server(netkit + " -h -L /bin/login -z nossl -z cert=" + cert);
    ASSERT_TRUE(server.alive()) << "socat with netkit telnetd did not start";
    loginAndExchange(server.port(), user);
}

}  // namespace
}  // namespace plover
