// Round trips to a host on loopback. The yardstick is a raw TCP echo served
// the way hostsim serves: poll-driven, one write per answer, TCP_NODELAY.
// BM_PloverDirectVersusEcho alternates a direct (HOST_NONOTIFY) send and read
// through "Plover.CommTarget" to hostsim with an echo round trip, in the one
// process and run, and reports both times and their ratio; a plain TCP client
// of hostsim runs in the same turns and shows what the host itself costs.
// It runs twice: unpinned, and with both ends pinned to one CPU.
// Each direct read must bring the reply to its own request. Last, one exchange through the wait
// screen on the real clock, whose one-second ticks are the floor (the figure
// reported is what it takes above them).
//
// Run from the build tree (build/bin/plover_bench): the modules are found
// through the build's registry, and hostsim next to it.
#include "loopback.h"

#include "interfaces/comm_members.h"
#include "platform/automation/dispatch.h"
#include "platform/loop/message_loop.h"
#include "platform/automation/object_creation.h"
#include "platform/config/profile.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each request names one of these accounts; hostsim answers each with a text
// of its own, so a read that returns another request's reply is caught.
constexpr int kAccounts = 16;

std::string account(int n) {
    char text[13];
    std::snprintf(text, sizeof text, "%012d", 7000 + n);
    return text;
}

std::string request(int n) {
    std::string r(191, '0');
    r.replace(0, 5, "CORVD");
    r.replace(5, 4, "1100");
    r.replace(48, 12, account(n));
    return r;
}

std::string replyText(int n) { return "  Accepted, request " + std::to_string(n) + " "; }
std::string expectedReply(int n) { return "A9999999999 093000L" + replyText(n) + "~E"; }

std::string rules() {
    std::string text = "time 093000\ngreeting \"hostsim ready~E\"\n";
    for (int n = 0; n < kAccounts; ++n)
        text += "rule r" + std::to_string(n) + "\n  when account " + account(n) + "\n  kind A\n  text \"" + replyText(n) +
                "\"\nend\n";
    return text;
}

// A scratch directory for one benchmark, removed when it ends.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "plover-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(path, ec);
    }
};

using plover_test::connectToLoopback;
using plover_test::listenOnLoopback;

// --- The yardstick: a TCP echo in another process -------------------------------

struct EchoServer {
    std::uint16_t port = 0;
    pid_t pid = -1;

    EchoServer() {
        int listener = listenOnLoopback(port, 1);
        pid = fork();
        if (pid == 0) {
            int c = ::accept(listener, nullptr, nullptr);
            int one = 1;
            setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            fcntl(c, F_SETFL, O_NONBLOCK);
            // As hostsim serves: wait in poll, take what came, answer it in one write.
            char buf[4096];
            for (;;) {
                pollfd p{c, POLLIN, 0};
                if (::poll(&p, 1, -1) < 0) continue;
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
                if (n > 0 && ::send(c, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) break;
            }
            _exit(0);
        }
        ::close(listener);
    }
    ~EchoServer() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// The client's end: the request as Plover puts it on the wire (text, CR LF,
// GA) in one write, then reads until all of it has come back.
struct EchoClient {
    EchoServer server;
    int fd = -1;
    std::string message = request(0) + "\r\n\xff\xf9";
    std::vector<char> back = std::vector<char>(message.size());

    EchoClient() {
        fd = connectToLoopback(server.port);
    }
    ~EchoClient() {
        if (fd >= 0) ::close(fd);
    }

    bool roundTrip() {
        if (::send(fd, message.data(), message.size(), 0) != static_cast<ssize_t>(message.size())) return false;
        std::size_t got = 0;
        while (got < back.size()) {
            ssize_t n = ::recv(fd, back.data() + got, back.size() - got, 0);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return std::memcmp(back.data(), message.data(), back.size()) == 0;
    }
};

// A plain TCP client of hostsim, as the echo's client is of the echo: what the
// host costs without Plover. It logs in as no one (--no-login), refuses every
// option by staying silent, and reads until the reply's "~E".
struct RawHostsimClient {
    int fd = -1;
    std::string got;

    explicit RawHostsimClient(std::uint16_t port) {
        fd = connectToLoopback(port);
        if (fd < 0) return;
        if (!readUntilMarker()) {   // the negotiation and the greeting
            ::close(fd);
            fd = -1;
        }
    }
    ~RawHostsimClient() {
        if (fd >= 0) ::close(fd);
    }

    bool readUntilMarker() {
        got.clear();
        char buf[2048];
        while (got.find("~E") == std::string::npos) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }

    bool roundTrip(int n) {
        const std::string message = request(n) + "\r\n";
        if (::send(fd, message.data(), message.size(), 0) != static_cast<ssize_t>(message.size())) return false;
        return readUntilMarker() && got.find(expectedReply(n)) != std::string::npos;
    }
};

// --- Plover to hostsim ---------------------------------------------------------------

struct Hostsim {
    pid_t pid = -1;
    std::uint16_t port = 0;

    explicit Hostsim(const fs::path& rulesFile) {
        int out[2];
        if (pipe(out) != 0) return;
        const std::string program = (fs::path(CORVID_BIN_DIR) / "hostsim").string();
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            // --quiet: no diagnostic line per request.
            execl(program.c_str(), "hostsim", "--listen", "127.0.0.1:0", "--no-login", "--quiet", "--rules",
                  rulesFile.c_str(), static_cast<char*>(nullptr));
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

fs::path writeRules(const fs::path& dir) {
    const fs::path file = dir / "rules.txt";
    std::ofstream(file) << rules();
    return file;
}

struct PloverSession {
    ScratchDir windows;
    Hostsim host{writeRules(windows.path)};
    plat::DispatchPtr comm;
    std::string error;
    std::vector<std::string> requests;
    char buffer[1220] = {};

    PloverSession() {
        for (int n = 0; n < kAccounts; ++n) requests.push_back(request(n));
        setenv("CORVID_WINDOWS_DIR", windows.path.c_str(), 1);
        fs::current_path(windows.path);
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
        comm->invoke(comm::kOpen, plat::InvokeKind::Method, open, &result, nullptr);   // through the wait screen: once
        if (*result.get<std::int32_t>() != 0) error = "Open failed";
        else if (readReply(1) != 0 || std::string(buffer) != "hostsim ready~E") error = "no greeting";
    }
    ~PloverSession() {
        comm.reset();
        plat::unloadAllModules();
    }

    std::int32_t call(plat::DispId id, std::vector<plat::Variant> args) {
        plat::Variant result;
        comm->invoke(id, plat::InvokeKind::Method, args, &result, nullptr);
        return *result.get<std::int32_t>();
    }

    std::int32_t send(int n, std::int16_t notify) {
        std::int16_t copy = notify;
        const std::string& r = requests[static_cast<std::size_t>(n)];
        return call(comm::kSend, {plat::Variant::fromAnsi(r), plat::Variant(static_cast<std::int16_t>(r.size())),
                        plat::Variant(std::int16_t{0}), plat::Variant(std::int16_t{0}), plat::Variant(&copy)});
    }

    std::int32_t readReply(std::int16_t notify) {
        std::memset(buffer, 0, sizeof buffer);
        plat::AutoString marker = plat::AutoString::fromAnsi("~E");
        for (;;) {
            std::int16_t copy = notify;
            std::int32_t s = call(comm::kRead, {plat::Variant(plat::Address{buffer}), plat::Variant(std::int16_t{1219}),
                                      plat::Variant(std::int16_t{0}), plat::Variant(std::int16_t{0}),
                                      plat::Variant(&copy), plat::Variant(&marker), plat::Variant(plat::Bool::of(true))});
            if (s != 1000 || notify != 1) return s;
            plat::messageLoop().pump(true);   // wait for the socket's notification
        }
    }

    // One request and its reply; false (with the reason in `error`) when the
    // exchange failed or the reply was not the one asked for.
    bool exchange(int n, std::int16_t notify) {
        if (send(n, notify) != 0 || readReply(notify) != 0) {
            error = "the exchange failed";
            return false;
        }
        if (std::string(buffer) != expectedReply(n)) {
            error = "request " + std::to_string(n) + " got \"" + std::string(buffer) + "\"";
            return false;
        }
        return true;
    }
};

// Direct round trips to hostsim against echo round trips, interleaved: each
// iteration runs one of each, and one of a plain client of hostsim (what the
// host itself costs), in turns of order, so that load on the machine falls on
// all alike.
// With the argument 1, this process and the servers it starts (they inherit
// it) all run on the one CPU this process was on: each round trip is then a
// hand-over between processes on one CPU, without another CPU waking up.
struct PinnedToOneCpu {
    cpu_set_t before{};
    bool pinned = false;
    explicit PinnedToOneCpu(bool pin) {
        if (!pin || sched_getaffinity(0, sizeof before, &before) != 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(static_cast<unsigned>(sched_getcpu()), &one);
        pinned = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~PinnedToOneCpu() {
        if (pinned) sched_setaffinity(0, sizeof before, &before);
    }
};

void BM_PloverDirectVersusEcho(benchmark::State& state) {
    PinnedToOneCpu pin(state.range(0) != 0);
    if (state.range(0) != 0 && !pin.pinned) {
        state.SkipWithError("cannot pin to one CPU");
        return;
    }
    PloverSession session;
    EchoClient echo;
    if (!session.error.empty() || echo.fd < 0) {
        state.SkipWithError(session.error.empty() ? "the echo server did not start" : session.error.c_str());
        return;
    }
    RawHostsimClient raw(session.host.port);
    if (raw.fd < 0) {
        state.SkipWithError("no plain connection to hostsim");
        return;
    }
    Clock::duration times[3]{};   // Plover, the echo, the plain hostsim client
    int n = 0;
    int first = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (first + turn) % 3;
            const auto start = Clock::now();
            const bool ok = which == 0 ? session.exchange(n, 1) : which == 1 ? echo.roundTrip() : raw.roundTrip(n);
            times[which] += Clock::now() - start;
            if (!ok) {
                state.SkipWithError(which == 0   ? session.error.c_str()
                                    : which == 1 ? "the echo round trip failed"
                                                 : "the plain hostsim round trip failed");
                return;
            }
        }
        n = (n + 1) % kAccounts;
        first = (first + 1) % 3;
    }
    const double iterations = static_cast<double>(state.iterations());
    auto us = [&](int which) { return std::chrono::duration<double, std::micro>(times[which]).count() / iterations; };
    state.counters["plover_us"] = us(0);
    state.counters["echo_us"] = us(1);
    state.counters["hostsim_us"] = us(2);
    state.counters["ratio"] = us(0) / us(1);
    state.counters["hostsim_ratio"] = us(2) / us(1);
}
BENCHMARK(BM_PloverDirectVersusEcho)->ArgName("pinned")->Arg(0)->Arg(1)->UseRealTime();

// One send and one read under the wait screen: two one-second ticks, plus
// what the exchange costs above them (reported as "overhead_ms").
void BM_PloverWaitScreenExchange(benchmark::State& state) {
    PloverSession session;
    if (!session.error.empty()) {
        state.SkipWithError(session.error.c_str());
        return;
    }
    double overhead = 0;
    int n = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!session.exchange(n, 0)) {
            state.SkipWithError(session.error.c_str());
            return;
        }
        std::chrono::duration<double, std::milli> took = Clock::now() - start;
        overhead += took.count() - 2000.0;
        n = (n + 1) % kAccounts;
    }
    state.counters["overhead_ms"] = benchmark::Counter(overhead / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PloverWaitScreenExchange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
