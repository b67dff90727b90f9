// Benchmarks of "Marten.HostTarget": automation calls by DISPID, and the
// creation of the object in a new program.
//
// Run from the build tree (build/bin/host_bench) so the build's registry is
// found; the Windows directory is pointed at a scratch directory, removed
// when the run ends.
#include "platform/automation/auto_string.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/object_creation.h"
#include "platform/automation/registry.h"

#include "sample_site_directory.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string textOf(const plat::Variant& v) {
    const plat::AutoString* s = v.get<plat::AutoString>();
    return s ? s->toAnsi() : std::string();
}

// A setter with its conversion: SetTranAmt (DISPID 42) takes a currency and
// formats the 12-digit amount text.
void BM_SetTranAmtByDispId(benchmark::State& state) {
    auto object = plat::createObject("Marten.HostTarget");
    if (!object) {
        state.SkipWithError(object.error().message.c_str());
        return;
    }
    plat::DispId id = *object.value()->dispIdOf("SetTranAmt");
    std::vector<plat::Variant> args{plat::Variant(plat::Currency::fromUnits(12345678))};
    // Every call timed must have been taken: a refused one costs less.
    bool allTaken = true;
    for (auto _ : state) {
        plat::Status s = object.value()->invoke(id, plat::InvokeKind::Method, args, nullptr, nullptr);
        allTaken &= s == plat::Status::Ok;
        benchmark::DoNotOptimize(s);
    }
    if (!allTaken) state.SkipWithError("SetTranAmt refused a call");
}
BENCHMARK(BM_SetTranAmtByDispId);

// A getter returning a string: GetType (DISPID 20).
void BM_GetTypeByDispId(benchmark::State& state) {
    auto object = plat::createObject("Marten.HostTarget");
    if (!object) {
        state.SkipWithError(object.error().message.c_str());
        return;
    }
    bool allAnswered = true;
    plat::Variant last;
    for (auto _ : state) {
        plat::Variant result;
        plat::Status s = object.value()->invoke(20, plat::InvokeKind::Method, {}, &result, nullptr);
        allAnswered &= s == plat::Status::Ok;
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(result);
        last = std::move(result);
    }
    // The type the engine gives, from every call.
    if (!allAnswered || textOf(last) != "Native Host") state.SkipWithError("GetType did not answer \"Native Host\"");
}
BENCHMARK(BM_GetTypeByDispId);

// What a member of the comparison below is given.
enum class Argument { None, Account, Amount };

// The account members against GetType, block for block in turn (A, B, A, B):
// each of them asks for the simulation switch of Corvid.ini, which must not
// cost a read of the file. The time shown is a block of 100 calls of the
// account member; the counters give one call of each, and `ratio` the
// member's time over GetType's. Plain setters of a text and of an amount run
// the same way, as the yardsticks of what any setter costs.
void BM_AccountMemberAgainstGetType(benchmark::State& state, const char* member, Argument given) {
    constexpr int kBlock = 100;
    const std::string typed = "1234-5678-9012-3456";
    const std::string stored = "1234567890123456";
    auto object = plat::createObject("Marten.HostTarget");
    if (!object) {
        state.SkipWithError(object.error().message.c_str());
        return;
    }
    plat::Dispatch& target = *object.value();
    const plat::DispId id = *target.dispIdOf(member);
    const plat::DispId getType = *target.dispIdOf("GetType");
    const plat::DispId getLast = *target.dispIdOf("GetLastAccount");
    const bool getter = given == Argument::None;
    std::vector<plat::Variant> args;
    if (given == Argument::Account) args.push_back(plat::Variant::fromAnsi(typed));
    if (given == Argument::Amount) args.push_back(plat::Variant(plat::Currency::fromUnits(12345678)));
    std::vector<plat::Variant> lastArgs{plat::Variant::fromAnsi(typed)};
    if (invokeByName(target, "SetLastAccount", plat::InvokeKind::Method, lastArgs, nullptr, nullptr) !=
        plat::Status::Ok) {
        state.SkipWithError("SetLastAccount failed");
        return;
    }

    double memberSeconds = 0, typeSeconds = 0;
    for (auto _ : state) {
        plat::Variant result;
        bool ok = true;
        auto start = Clock::now();
        for (int i = 0; i < kBlock; ++i)
            ok = target.invoke(id, plat::InvokeKind::Method, args, &result, nullptr) == plat::Status::Ok && ok;
        const double a = secondsSince(start);
        if (!ok || (getter && textOf(result) != stored)) {
            state.SkipWithError((std::string(member) + " did not give the account back as stored").c_str());
            return;
        }
        start = Clock::now();
        for (int i = 0; i < kBlock; ++i)
            ok = target.invoke(getType, plat::InvokeKind::Method, {}, &result, nullptr) == plat::Status::Ok && ok;
        const double b = secondsSince(start);
        if (!ok || textOf(result) != "Native Host") {
            state.SkipWithError("GetType did not answer \"Native Host\"");
            return;
        }
        memberSeconds += a;
        typeSeconds += b;
        state.SetIterationTime(a);
    }
    // A setter's work is seen through the last account it left.
    plat::Variant last;
    if (target.invoke(getLast, plat::InvokeKind::Method, {}, &last, nullptr) != plat::Status::Ok ||
        textOf(last) != stored) {
        state.SkipWithError("the last account was not kept");
        return;
    }
    const double calls = static_cast<double>(state.iterations()) * kBlock;
    state.counters[std::string(member) + "_ns"] = memberSeconds / calls * 1e9;
    state.counters["GetType_ns"] = typeSeconds / calls * 1e9;
    state.counters["ratio"] = typeSeconds > 0 ? memberSeconds / typeSeconds : 0;
}
BENCHMARK_CAPTURE(BM_AccountMemberAgainstGetType, GetLastAccount, "GetLastAccount", Argument::None)->UseManualTime();
BENCHMARK_CAPTURE(BM_AccountMemberAgainstGetType, SetAccount, "SetAccount", Argument::Account)->UseManualTime();
BENCHMARK_CAPTURE(BM_AccountMemberAgainstGetType, SetTransferAccount, "SetTransferAccount", Argument::Account)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_AccountMemberAgainstGetType, SetLastAccount, "SetLastAccount", Argument::Account)->UseManualTime();
// The yardsticks of the setters: string setters that read no setting, so the
// text's conversion from the automation string is all they add to GetType,
// and an amount setter, which formats in the locale.
BENCHMARK_CAPTURE(BM_AccountMemberAgainstGetType, SetTellerID, "SetTellerID", Argument::Account)->UseManualTime();
BENCHMARK_CAPTURE(BM_AccountMemberAgainstGetType, SetBranchID, "SetBranchID", Argument::Account)->UseManualTime();
BENCHMARK_CAPTURE(BM_AccountMemberAgainstGetType, SetTranAmt, "SetTranAmt", Argument::Amount)->UseManualTime();

// Runs the helper program (with `flag`, if any) to its end; its wall time in
// seconds, or a negative number when it could not be run or failed.
double runHelper(const char* flag) {
    std::vector<char*> argv{const_cast<char*>(CORVID_CREATE_HELPER)};
    if (flag) argv.push_back(const_cast<char*>(flag));
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, CORVID_CREATE_HELPER, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return secondsSince(start);
}

// Module load, start-up and engine construction as the teller application
// meets them: each iteration starts a new program that creates the object
// (A), then the same program told to do nothing (B, the yardstick of
// starting and ending a process). The time shown is A; `module_ms` is A - B.
void BM_CreateInFreshProcess(benchmark::State& state) {
    // The children use this run's registry and scratch Windows directory.
    setenv("CORVID_REGISTRY", plat::registryPath().c_str(), 1);
    // The first load records the product directory in corvid.ini (a write
    // and an fsync); a workstation does that once, so it is not timed.
    if (runHelper(nullptr) < 0) {
        state.SkipWithError("the helper could not create Marten.HostTarget");
        return;
    }
    double created = 0, idle = 0;
    for (auto _ : state) {
        const double a = runHelper(nullptr);
        const double b = runHelper("--idle");
        if (a < 0 || b < 0) {
            state.SkipWithError("the helper could not create Marten.HostTarget");
            return;
        }
        created += a;
        idle += b;
        state.SetIterationTime(a);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["yardstick_ms"] = idle / runs * 1e3;
    state.counters["module_ms"] = (created - idle) / runs * 1e3;
}
BENCHMARK(BM_CreateInFreshProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    marten::bench::SampleSiteDirectory scratch("host_bench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Modules write their settings back as they unload: before the directory goes.
    plat::unloadAllModules();
    return 0;
}
