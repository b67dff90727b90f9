// Benchmarks of "Marten.HostTarget": one automation call by DISPID, and the
// creation of the object in a fresh process.
//
// Run from the build tree (build/bin/host_bench) so the build's registry is
// found; the Windows directory is pointed at a scratch directory.
#include "platform/dispatch.h"
#include "platform/object_creation.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

void useScratchWindowsDirectory() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("host_bench." + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        setenv("CORVID_WINDOWS_DIR", d.c_str(), 1);
        return d;
    }();
    (void)dir;
}

// A setter with its conversion: SetTranAmt (DISPID 42) takes a currency and
// formats the 12-digit amount text.
void BM_SetTranAmtByDispId(benchmark::State& state) {
    useScratchWindowsDirectory();
    auto object = plat::createObject("Marten.HostTarget");
    if (!object) {
        state.SkipWithError(object.error().message.c_str());
        return;
    }
    plat::DispId id = *object.value()->dispIdOf("SetTranAmt");
    std::vector<plat::Variant> args{plat::Variant(plat::Currency::fromUnits(12345678))};
    for (auto _ : state) {
        plat::Status s = object.value()->invoke(id, plat::InvokeKind::Method, args, nullptr, nullptr);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SetTranAmtByDispId);

// A getter returning a string: GetType (DISPID 20).
void BM_GetTypeByDispId(benchmark::State& state) {
    useScratchWindowsDirectory();
    auto object = plat::createObject("Marten.HostTarget");
    if (!object) {
        state.SkipWithError(object.error().message.c_str());
        return;
    }
    for (auto _ : state) {
        plat::Variant result;
        plat::Status s = object.value()->invoke(20, plat::InvokeKind::Method, {}, &result, nullptr);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_GetTypeByDispId);

// Module load, start-up and engine construction in a process that has never
// loaded Marten: each iteration forks a child that creates the object.
void BM_CreateInFreshProcess(benchmark::State& state) {
    useScratchWindowsDirectory();
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) {
            auto object = plat::createObject("Marten.HostTarget");
            _exit(object ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child could not create Marten.HostTarget");
            return;
        }
    }
}
BENCHMARK(BM_CreateInFreshProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
