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

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace telnetd_peer {

namespace fs = std::filesystem;

// The test user's name is its process's own ("corvid" and the process ID),
// so two checkouts testing on one machine never share a user. One left by a
// run that was killed (its process gone) is removed by the next run.
inline constexpr const char* kUserPrefix = "corvid";
inline std::string testUserName() { return kUserPrefix + std::to_string(getpid()); }
inline constexpr const char* kLoginShellName = "hostsim-shell";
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

// Test users of earlier runs whose process has ended: a name of the prefix
// and a number, with the tests' login shell. Anyone else's user is left alone.
inline void removeStaleTestUsers() {
    std::vector<std::string> stale;
    setpwent();
    while (const passwd* p = getpwent()) {
        const std::string name = p->pw_name;
        if (name.rfind(kUserPrefix, 0) != 0 || name.size() == std::strlen(kUserPrefix)) continue;
        const std::string digits = name.substr(std::strlen(kUserPrefix));
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        if (std::string(p->pw_shell).find(kLoginShellName) == std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH) stale.push_back(name);
    }
    endpwent();
    for (const std::string& name : stale) run("userdel -r " + name);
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
    TestUser() : dir_(makeTempDir("corvid-telnetd", 0755)), name_(testUserName()), password_(randomPassword()) {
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
        shell_ = dir_ / kLoginShellName;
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
        removeStaleTestUsers();
        // A user of that name that is not ours is left alone; one that is
        // (a process of an earlier run had this ID) goes.
        if (const passwd* existing = getpwnam(name_.c_str())) {
            if (std::string(existing->pw_shell).find(kLoginShellName) == std::string::npos) {
                foreign_ = true;
                return;
            }
            run("userdel -r " + name_);
        }
        created_ = run("useradd -m -s " + shell_.string() + " " + name_) == 0;
        if (!created_ || run("echo '" + name_ + ":" + password_ + "' | chpasswd") != 0) {
            problem_ = "could not create the test user";
            return;
        }
        run("su -s /bin/sh -c 'touch ~/.hushlogin' " + name_);   // no motd after the password
        run("chown " + name_ + " " + log_.string());
        // Said here, the reason is plain; past the login it is only a silence.
        if (run("su -s /bin/sh -c '" + hostsim.string() + " --check --rules " + rules.string() + "' " + name_) != 0) {
            problem_ = "the test user cannot run " + hostsim.string();
            return;
        }
        ok_ = true;
    }
    ~TestUser() {
        if (created_) run("userdel -r " + name_);
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    bool foreign() const { return foreign_; }
    const std::string& name() const { return name_; }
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
    std::string name_, password_, problem_;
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
