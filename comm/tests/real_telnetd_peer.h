// The peers of the real-Telnet-server tests: the test user whose login shell
// is hostsim, and socat serving a Telnet server on a free loopback port.
// Needs root; the callers skip without it.
#pragma once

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

namespace telnetd_peer {

namespace fs = std::filesystem;

inline constexpr const char* kUser = "hostuser";
inline constexpr const char* kInetutils = "/usr/sbin/telnetd";

inline int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

inline bool onPath(const char* program) { return run(std::string("command -v ") + program) == 0; }

inline std::uint16_t freePort() {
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

inline bool accepting(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

inline std::string randomPassword() {
    std::random_device rd;
    std::string p = "Pw-";
    for (int i = 0; i < 12; ++i) p += "abcdefghijkmnpqrstuvwxyz23456789"[rd() % 32];
    return p;
}

// A fresh directory of this run's own under /tmp (mkdtemp: no name another
// user could have made first); "" when none could be made.
inline fs::path makeTempDir(const std::string& prefix, mode_t mode) {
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

}  // namespace telnetd_peer
