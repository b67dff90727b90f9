// Benchmark fixture piece: a measured block and its yardstick timed in turn
// in one run (A, B, A, B), so that whatever the machine is doing weighs on
// both alike.
//
// Each call of either answers nullptr, or what went wrong (the benchmark
// then stops with that error: a figure is only reported for work that was
// checked). The iteration's time is the measured block's; the counters
// `<measured>_us` and `<yardstick>_us` are per operation, a call standing
// for `opsPerCall` of them, and `ratio` is measured over yardstick.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace plat::bench {

template <class Measured, class Yardstick>
void TimeInTurn(benchmark::State& state, int block, double opsPerCall, const std::string& measuredName,
                const std::string& yardstickName, Measured measured, Yardstick yardstick) {
    using Clock = std::chrono::steady_clock;
    double measuredSeconds = 0, yardstickSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < block; ++i)
            if (const char* wrong = measured()) return state.SkipWithError(wrong);
        const auto t1 = Clock::now();
        for (int i = 0; i < block; ++i)
            if (const char* wrong = yardstick()) return state.SkipWithError(wrong);
        const auto t2 = Clock::now();
        measuredSeconds += std::chrono::duration<double>(t1 - t0).count();
        yardstickSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double runs = static_cast<double>(state.iterations()) * block * opsPerCall;
    state.counters[measuredName + "_us"] = measuredSeconds / runs * 1e6;
    state.counters[yardstickName + "_us"] = yardstickSeconds / runs * 1e6;
    state.counters["ratio"] = measuredSeconds / yardstickSeconds;
}

}  // namespace plat::bench
