// hostsim run for a tools test: on a free loopback port (it says which on
// its first line of standard output), its standard error dropped, stopped
// with SIGTERM when the object goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tools_test {

class HostsimChild {
public:
    // args: what follows "hostsim --listen 127.0.0.1:0".
    explicit HostsimChild(std::vector<std::string> args) {
        int out[2];
        if (pipe(out) != 0) return;
        args.insert(args.begin(), {"hostsim", "--listen", "127.0.0.1:0"});
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(CORVID_HOSTSIM, argv.data());
            _exit(127);
        }
        close(out[1]);
        char line[128] = {};
        std::size_t n = 0;
        while (n < sizeof line - 1 && read(out[0], line + n, 1) == 1 && line[n] != '\n') ++n;
        close(out[0]);
        if (const char* colon = std::strrchr(line, ':')) port_ = static_cast<std::uint16_t>(std::atoi(colon + 1));
    }
    ~HostsimChild() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    HostsimChild(const HostsimChild&) = delete;
    HostsimChild& operator=(const HostsimChild&) = delete;

    // 0 when hostsim did not say where it listens.
    std::uint16_t port() const { return port_; }

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace tools_test
