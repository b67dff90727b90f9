// What full tracing costs a direct (HOST_NONOTIFY) call on "Plover.CommTarget":
// the same call traced (Host Logging 2, Verbosity 4) and untraced
// (EnableLogging 0), in alternating blocks of calls within one run, so that
// load on the machine falls on both alike. The counter "ratio" is traced time
// over untraced time.
//
// Two calls: Send of a 191-character request to a local host that takes the
// bytes and never answers (the transport writes the request, CR LF and GA on
// each call), and Read on an idle connection, which answers 1000 at once.
//
// Run from the build tree (build/bin/trace_bench): Plover is found through
// the build's registry. It works in $TMPDIR/trace-bench-<pid>, its Windows,
// product and current directory, and removes it at the end.
#include "loopback.h"

#include "interfaces/comm_members.h"
#include "platform/automation/auto_string.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/object_creation.h"
#include "platform/config/profile.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kRequest = "00010" "1001" + std::string(191 - 9, '0');
constexpr int kBlock = 200;   // calls per timed block

// A host that takes whatever comes and says nothing, in another process.
struct SinkHost {
    std::uint16_t port = 0;
    pid_t pid = -1;

    SinkHost() {
        int listener = plover_test::listenOnLoopback(port, 1);
        pid = fork();
        if (pid == 0) {
            int c = ::accept(listener, nullptr, nullptr);
            char buf[65536];
            while (::recv(c, buf, sizeof buf, 0) > 0) {
            }
            _exit(0);
        }
        ::close(listener);
    }
    ~SinkHost() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

struct Session {
    SinkHost host;
    fs::path dir;
    fs::path oldCwd = fs::current_path();
    plat::DispatchPtr comm;
    std::string error;

    Session() {
        dir = fs::temp_directory_path() / ("trace-bench-" + std::to_string(getpid()));
        fs::create_directories(dir);
        setenv("CORVID_WINDOWS_DIR", dir.c_str(), 1);
        fs::current_path(dir);
        std::ofstream(dir / "corvid.ini") << "[Settings]\nCorvid Path=" << dir.string() << "\n";
        std::ofstream(dir / "viriza.ini") << "[Settings]\nHost Logging=2\nVerbosity=4\n";
        std::ofstream(dir / "PLOVER.INI") << "[Comm Transport]\nHost Name=127.0.0.1:" << host.port << "\n";
        auto created = plat::createObject("Plover.CommTarget");
        if (!created) {
            error = created.error().message;
            return;
        }
        comm = created.value();
        std::int16_t notify = 0;
        if (call(comm::kOpen, {plat::Variant::fromAnsi(""), plat::Variant::fromAnsi(""), plat::Variant(&notify),
                     plat::Variant::fromAnsi("")}) != 0)
            error = "Open failed";
    }
    ~Session() {
        comm.reset();
        plat::unloadAllModules();
        std::error_code ec;
        fs::current_path(oldCwd, ec);
        fs::remove_all(dir, ec);
    }

    std::int32_t call(plat::DispId id, std::vector<plat::Variant> args) {
        plat::Variant result;
        comm->invoke(id, plat::InvokeKind::Method, args, &result, nullptr);
        const std::int32_t* value = result.get<std::int32_t>();
        return value ? *value : -9999;
    }

    void enableLogging(std::int16_t mode) { call(comm::kEnableLogging, {plat::Variant(mode)}); }

    std::int32_t send() {
        std::int16_t notify = 1;
        return call(comm::kSend, {plat::Variant::fromAnsi(kRequest), plat::Variant(static_cast<std::int16_t>(kRequest.size())),
                        plat::Variant(std::int16_t{0}), plat::Variant(std::int16_t{0}), plat::Variant(&notify)});
    }

    std::int32_t read() {
        char buffer[1220] = {};
        plat::AutoString marker = plat::AutoString::fromAnsi("~E");
        std::int16_t notify = 1;
        return call(comm::kRead, {plat::Variant(plat::Address{buffer}), plat::Variant(std::int16_t{1219}),
                        plat::Variant(std::int16_t{0}), plat::Variant(std::int16_t{0}), plat::Variant(&notify),
                        plat::Variant(&marker), plat::Variant(plat::Bool::of(true))});
    }

    std::uintmax_t traceSize() const {
        std::error_code ec;
        std::uintmax_t size = fs::file_size(dir / "1.log", ec);
        return ec ? 0 : size;
    }
};

// Times kBlock calls; false when one of them did not answer `expected`.
template <typename Call>
bool timeBlock(Call&& call, std::int32_t expected, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    for (int i = 0; i < kBlock; ++i) ok &= call() == expected;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok;
}

// Each iteration: a block traced, then a block untraced. The trace must grow
// during the traced block and stay as it is during the untraced one.
template <typename Call>
void tracedAgainstUntraced(benchmark::State& state, Session& session, Call&& call, std::int32_t expected) {
    double traced = 0, untraced = 0;
    for (auto _ : state) {
        session.enableLogging(2);
        const std::uintmax_t before = session.traceSize();
        if (!timeBlock(call, expected, traced)) return state.SkipWithError("a traced call gave a wrong answer");
        session.enableLogging(0);
        const std::uintmax_t after = session.traceSize();
        if (!timeBlock(call, expected, untraced)) return state.SkipWithError("an untraced call gave a wrong answer");
        if (after == before) return state.SkipWithError("the traced calls wrote no trace");
        if (session.traceSize() != after) return state.SkipWithError("the untraced calls wrote to the trace");
    }
    const double calls = static_cast<double>(state.iterations()) * kBlock;
    state.counters["traced_us"] = benchmark::Counter(traced / calls * 1e6);
    state.counters["untraced_us"] = benchmark::Counter(untraced / calls * 1e6);
    state.counters["ratio"] = benchmark::Counter(traced / untraced);
}

void BM_DirectSendTracedVsUntraced(benchmark::State& state) {
    Session session;
    if (!session.error.empty()) return state.SkipWithError(session.error.c_str());
    tracedAgainstUntraced(state, session, [&] { return session.send(); }, 0);
}
BENCHMARK(BM_DirectSendTracedVsUntraced)->UseRealTime()->Iterations(50);

void BM_DirectIdleReadTracedVsUntraced(benchmark::State& state) {
    Session session;
    if (!session.error.empty()) return state.SkipWithError(session.error.c_str());
    tracedAgainstUntraced(state, session, [&] { return session.read(); }, 1000);
}
BENCHMARK(BM_DirectIdleReadTracedVsUntraced)->UseRealTime()->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
