// What a whole tellerctl run costs a script that starts one per call: the
// program runs `GetType` (module load, start-up, the call, unload and exit)
// and, in turn with it (A, B, A, B), `--help`, which ends before anything is
// loaded: the yardstick of starting and ending the program. A slow exit shows
// in the tail, so the counters are the median and the 95th percentile of
// each, in milliseconds, and their ratios.
//
// Run from the build tree: tellerctl finds the build's registry. The Windows
// directory is a scratch directory $TMPDIR/tellerctl_bench.XXXXXX with the
// sample host.mdb in its product directory, removed when the run ends.
#include "sample_site_directory.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double ms = -1;   // negative when the program could not be run
    int status = -1;
    std::string out;
};

// tellerctl with one argument, to its end, with its standard output.
Run runTellerctl(const char* argument) {
    Run r;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(CORVID_TELLERCTL), const_cast<char*>(argument), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, CORVID_TELLERCTL, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned) {
        char buf[4096];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<std::size_t>(n));
        int raw = 0;
        if (waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) {
            r.status = WEXITSTATUS(raw);
            r.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    close(out[0]);
    return r;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void BM_TellerctlGetTypeAgainstHelp(benchmark::State& state) {
    constexpr int kPairs = 300;
    const std::string getTypeLine = R"({"member":"GetType","dispid":20,"result":"Native Host"})" "\n";
    marten::bench::SampleSiteDirectory windows("tellerctl_bench");
    if (windows.path().empty()) {
        state.SkipWithError("no scratch directory");
        return;
    }
    // The first load records the product directory: not timed.
    if (runTellerctl("GetType").out != getTypeLine) {
        state.SkipWithError("tellerctl GetType did not answer \"Native Host\"");
        return;
    }
    std::vector<double> getType, help;
    for (auto _ : state) {
        getType.clear();
        help.clear();
        for (int i = 0; i < kPairs; ++i) {
            const Run a = runTellerctl("GetType");
            if (a.ms < 0 || a.status != 0 || a.out != getTypeLine) {
                state.SkipWithError("tellerctl GetType did not answer \"Native Host\" with status 0");
                return;
            }
            const Run b = runTellerctl("--help");
            if (b.ms < 0 || b.status != 0 || !b.out.starts_with("usage: tellerctl")) {
                state.SkipWithError("tellerctl --help did not give its usage with status 0");
                return;
            }
            getType.push_back(a.ms);
            help.push_back(b.ms);
        }
        state.SetIterationTime(percentile(getType, 0.5) / 1000);
    }
    const double getTypeMedian = percentile(getType, 0.5), getTypeP95 = percentile(getType, 0.95);
    const double helpMedian = percentile(help, 0.5), helpP95 = percentile(help, 0.95);
    state.counters["GetType_median_ms"] = getTypeMedian;
    state.counters["GetType_p95_ms"] = getTypeP95;
    state.counters["help_median_ms"] = helpMedian;
    state.counters["help_p95_ms"] = helpP95;
    state.counters["ratio_median"] = getTypeMedian / helpMedian;
    state.counters["ratio_p95"] = getTypeP95 / helpP95;
}
BENCHMARK(BM_TellerctlGetTypeAgainstHelp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
