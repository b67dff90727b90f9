// Round trips to a host on loopback: a raw TCP echo as the yardstick, then a
// direct (HOST_NONOTIFY) send and read through "Plover.CommTarget" to
// hostsim, then one exchange through the wait screen on the real clock,
// whose one-second ticks are the floor (the figure reported is what it takes
// above them).
//
// Run from the build tree (build/bin/plover_bench): the modules are found
// through the build's registry, and hostsim next to it.
#include "platform/dispatch.h"
#include "platform/message_loop.h"
#include "platform/object_creation.h"
#include "platform/profile.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kRequest = "00010" "1001" + std::string(191 - 9, '0');

// --- The yardstick: a TCP echo in another process -------------------------------

struct EchoServer {
    std::uint16_t port = 0;
    pid_t pid = -1;

    EchoServer() {
        int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener, 1);
        socklen_t len = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        pid = fork();
        if (pid == 0) {
            int c = ::accept(listener, nullptr, nullptr);
            int one = 1;
            setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            char buf[4096];
            for (ssize_t n; (n = ::recv(c, buf, sizeof buf, 0)) > 0;)
                if (::send(c, buf, static_cast<std::size_t>(n), 0) != n) break;
            _exit(0);
        }
        ::close(listener);
    }
    ~EchoServer() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

void BM_RawTcpEchoRoundTrip(benchmark::State& state) {
    EchoServer echo;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(echo.port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const std::string message = kRequest + "\r\n";
    std::vector<char> back(message.size());
    for (auto _ : state) {
        ::send(fd, message.data(), message.size(), 0);
        std::size_t got = 0;
        while (got < back.size()) {
            ssize_t n = ::recv(fd, back.data() + got, back.size() - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
}
BENCHMARK(BM_RawTcpEchoRoundTrip)->UseRealTime();

// --- Plover to hostsim ---------------------------------------------------------------

struct Hostsim {
    pid_t pid = -1;
    std::uint16_t port = 0;

    Hostsim() {
        int out[2];
        if (pipe(out) != 0) return;
        const std::string program = (std::filesystem::path(CORVID_BIN_DIR) / "hostsim").string();
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            execl(program.c_str(), "hostsim", "--listen", "127.0.0.1:0", "--no-login", "--rules",
                  CORVID_SOURCE_DIR "/data/hostsim/rules.txt", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(out[1]);
        char line[128] = {};
        std::size_t n = 0;
        while (n < sizeof line - 1 && ::read(out[0], line + n, 1) == 1 && line[n] != '\n') ++n;
        ::close(out[0]);
        if (const char* colon = std::strrchr(line, ':')) port = static_cast<std::uint16_t>(std::atoi(colon + 1));
    }
    ~Hostsim() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

struct PloverSession {
    Hostsim host;
    plat::DispatchPtr comm;
    std::string error;

    std::filesystem::path windows;

    PloverSession() {
        windows = std::filesystem::temp_directory_path() / ("plover-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(windows);
        setenv("CORVID_WINDOWS_DIR", windows.c_str(), 1);
        std::filesystem::current_path(windows);
        if (!host.port) {
            error = "hostsim did not start";
            return;
        }
        (void)plat::writeProfileString("PLOVER.INI", "Comm Transport", "Host Name",
                                       "127.0.0.1:" + std::to_string(host.port));
        auto created = plat::createObject("Plover.CommTarget");
        if (!created) {
            error = created.error().message;
            return;
        }
        comm = created.value();
        std::int16_t notify = 0;
        std::vector<plat::Variant> open{plat::Variant::fromAnsi(""), plat::Variant::fromAnsi(""), plat::Variant(&notify),
                                        plat::Variant::fromAnsi("")};
        plat::Variant result;
        comm->invoke(1, plat::InvokeKind::Method, open, &result, nullptr);   // through the wait screen: once
        if (*result.get<std::int32_t>() != 0) error = "Open failed";
        else readReply(1);   // the host's greeting
    }
    ~PloverSession() {
        comm.reset();
        plat::unloadAllModules();
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(windows, ec);
    }

    std::int32_t call(plat::DispId id, std::vector<plat::Variant> args) {
        plat::Variant result;
        comm->invoke(id, plat::InvokeKind::Method, args, &result, nullptr);
        return *result.get<std::int32_t>();
    }

    std::int32_t send(std::int16_t notify) {
        std::int16_t n = notify;
        return call(2, {plat::Variant::fromAnsi(kRequest), plat::Variant(static_cast<std::int16_t>(kRequest.size())),
                        plat::Variant(std::int16_t{0}), plat::Variant(std::int16_t{0}), plat::Variant(&n)});
    }

    std::int32_t readReply(std::int16_t notify) {
        char buffer[1220] = {};
        plat::AutoString marker = plat::AutoString::fromAnsi("~E");
        for (;;) {
            std::int16_t n = notify;
            std::int32_t s = call(7, {plat::Variant(plat::Address{buffer}), plat::Variant(std::int16_t{1219}),
                                      plat::Variant(std::int16_t{0}), plat::Variant(std::int16_t{0}), plat::Variant(&n),
                                      plat::Variant(&marker), plat::Variant(plat::Bool::of(true))});
            if (s != 1000 || notify != 1) return s;
            plat::messageLoop().pump(true);   // wait for the socket's notification
        }
    }
};

void BM_PloverDirectRoundTrip(benchmark::State& state) {
    PloverSession session;
    if (!session.error.empty()) {
        state.SkipWithError(session.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (session.send(1) != 0 || session.readReply(1) != 0) {
            state.SkipWithError("the exchange failed");
            return;
        }
    }
}
BENCHMARK(BM_PloverDirectRoundTrip)->UseRealTime();

// One send and one read under the wait screen: two one-second ticks, plus
// what the exchange costs above them (reported as "overhead_ms").
void BM_PloverWaitScreenExchange(benchmark::State& state) {
    PloverSession session;
    if (!session.error.empty()) {
        state.SkipWithError(session.error.c_str());
        return;
    }
    double overhead = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (session.send(0) != 0 || session.readReply(0) != 0) {
            state.SkipWithError("the exchange failed");
            return;
        }
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        overhead += took.count() - 2000.0;
    }
    state.counters["overhead_ms"] = benchmark::Counter(overhead / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PloverWaitScreenExchange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
