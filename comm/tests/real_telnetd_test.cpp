// Plover against Telnet servers nobody here wrote: Debian's inetutils telnetd
// and netkit's, each run by socat on a free loopback port, with a test user
// whose login shell is hostsim on standard input and output. The transport
// negotiates with the server, logs in as the host engine does (wait for
// "ogin:", send the user, wait for "assword:", send the password, wait for the
// host's first "~E") and exchanges a request.
//
// It needs root (to add the user and run the servers); without root, or
// without the servers, it says so and is skipped.
#include "telnet_comm.h"

#include "platform/clock.h"
#include "platform/message_loop.h"
#include "support/product_path.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace plover {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kUser = "hostuser";
constexpr const char* kInetutils = "/usr/sbin/telnetd";

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

bool onPath(const char* program) { return run(std::string("command -v ") + program) == 0; }

std::uint16_t freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool accepting(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

std::string randomPassword() {
    std::random_device rd;
    std::string p = "Pw-";
    for (int i = 0; i < 12; ++i) p += "abcdefghijkmnpqrstuvwxyz23456789"[rd() % 32];
    return p;
}

// A fresh directory of this run's own under /tmp (mkdtemp: no name another
// user could have made first); "" when none could be made.
fs::path makeTempDir(const std::string& prefix, mode_t mode) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data()) || chmod(pattern.c_str(), mode) != 0) return {};
    return pattern;
}

// The test user, its login shell and the request log; removed at the end.
//
// The login shell runs as the test user, who may not be able to reach the
// build or source tree (a clone in a home directory of mode 0700, a build made
// under umask 077). So what it runs is copied into a directory of the test's
// own that anyone can read and enter: hostsim (it links only system
// libraries), its rules and the shell script.
class TestUser {
public:
    TestUser() : dir_(makeTempDir("corvid-telnetd", 0755)), password_(randomPassword()) {
        if (dir_.empty()) {
            problem_ = "could not make a directory under /tmp";
            return;
        }
        struct stat tmp {};
        if (stat("/tmp", &tmp) != 0 || (tmp.st_mode & S_IXOTH) == 0) {
            problem_ = "/tmp cannot be entered by other users, so the test user cannot reach its login shell";
            return;
        }
        const fs::path hostsim = dir_ / "hostsim", rules = dir_ / "rules.txt";
        shell_ = dir_ / "hostsim-shell";
        log_ = dir_ / "requests.log";
        std::error_code ec;
        fs::copy_file(CORVID_HOSTSIM, hostsim, ec);
        if (!ec) fs::copy_file(std::string(CORVID_SOURCE_DIR) + "/data/hostsim/rules.txt", rules, ec);
        if (ec) {
            problem_ = "could not copy hostsim and its rules into " + dir_.string() + ": " + ec.message();
            return;
        }
        std::ofstream(shell_) << "#!/bin/sh\n# A login shell gets no arguments: this one starts the host.\nexec "
                              << hostsim.string() << " --stdio --rules " << rules.string() << " --request-log "
                              << log_.string() << "\n";
        std::ofstream(log_).close();
        // Set outright: copies and new files would otherwise carry the umask.
        chmod(hostsim.c_str(), 0755);
        chmod(shell_.c_str(), 0755);
        chmod(rules.c_str(), 0644);
        // A user of that name that is not ours is left alone.
        if (const passwd* existing = getpwnam(kUser)) {
            if (std::string(existing->pw_shell).find("hostsim-shell") == std::string::npos) {
                foreign_ = true;
                return;
            }
            run(std::string("userdel -r ") + kUser);
        }
        created_ = run(std::string("useradd -m -s ") + shell_.string() + " " + kUser) == 0;
        if (!created_ || run("echo '" + std::string(kUser) + ":" + password_ + "' | chpasswd") != 0) {
            problem_ = "could not create the test user";
            return;
        }
        run(std::string("su -s /bin/sh -c 'touch ~/.hushlogin' ") + kUser);   // no motd after the password
        run("chown " + std::string(kUser) + " " + log_.string());
        // Said here, the reason is plain; past the login it is only a silence.
        if (run("su -s /bin/sh -c '" + hostsim.string() + " --check --rules " + rules.string() + "' " + kUser) != 0) {
            problem_ = "the test user cannot run " + hostsim.string();
            return;
        }
        ok_ = true;
    }
    ~TestUser() {
        if (created_) run(std::string("userdel -r ") + kUser);
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    bool foreign() const { return foreign_; }
    const std::string& problem() const { return problem_; }
    const std::string& password() const { return password_; }
    std::string requests() const {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    fs::path dir_, shell_, log_;
    std::string password_, problem_;
    bool ok_ = false;
    bool created_ = false;
    bool foreign_ = false;
};

// socat serving one Telnet server on a loopback port.
class TelnetServer {
public:
    explicit TelnetServer(const std::string& serverCommand) : port_(freePort()) {
        pid_ = fork();
        if (pid_ == 0) {
            std::string listen = "TCP-LISTEN:" + std::to_string(port_) + ",bind=127.0.0.1,reuseaddr,fork,nodelay";
            std::string exec = "EXEC:" + serverCommand + ",nofork";
            execlp("socat", "socat", listen.c_str(), exec.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // A second listener on a taken port fails quietly: check both that
        // socat lives and that the port answers.
        for (int i = 0; i < 200 && !accepting(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int status = 0;
        alive_ = waitpid(pid_, &status, WNOHANG) == 0 && accepting(port_);
    }
    ~TelnetServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool alive() const { return alive_; }
    std::uint16_t port() const { return port_; }

private:
    std::uint16_t port_;
    pid_t pid_ = -1;
    bool alive_ = false;
};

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
        send(t, kUser);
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
    if (user.foreign()) GTEST_SKIP() << "a user named hostuser exists and is not this test's; left alone";
    ASSERT_TRUE(user.ok()) << user.problem();
    TelnetServer server(std::string(kInetutils) + " -h");
    ASSERT_TRUE(server.alive()) << "socat with inetutils telnetd did not start";
    loginAndExchange(server.port(), user);
}

TEST_F(RealTelnetd, AWrongPasswordIsRefused) {
    TestUser user;
    if (user.foreign()) GTEST_SKIP() << "a user named hostuser exists and is not this test's; left alone";
    ASSERT_TRUE(user.ok()) << user.problem();
    TelnetServer server(std::string(kInetutils) + " -h");
    ASSERT_TRUE(server.alive());
    CTelnetComm t;
    t.SetHostName("127.0.0.1:" + std::to_string(server.port()));
    std::int16_t notify = 1;
    ASSERT_EQ(t.Open("", "", &notify, nullptr), kCommDone);
    ASSERT_NE(readUntil(t, "ogin:"), "");
    send(t, kUser);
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
    if (user.foreign()) GTEST_SKIP() << "a user named hostuser exists and is not this test's; left alone";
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
