// Throughput of the receive filter on full 2,000-byte blocks (the most one
// receive takes), against a plain memcpy of the same block.
//
// The filter works in place, so every iteration first copies the block into
// the work buffer; the memcpy benchmark is exactly that copy, so the
// difference between the two is the filter's own cost. Tracing is off, as it
// is in a branch most of the time.
#include "telnet/telnet_filter.h"
#include "telnet/telnet_protocol.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class SilentEvents : public plover::TelnetEvents {
public:
    bool SendExc(std::string_view bytes) override {
        benchmark::DoNotOptimize(bytes.data());
        return true;
    }
    bool Tracing(int) const override { return false; }
    void Trace(int, int, std::string_view) override {}
    void SetGoAheadSuppressed() override {}
};

constexpr std::size_t kBlock = 2000;

std::string plainText() {
    const std::string line = "ACCT 0012345678 BAL 000001234567 CUSTOMER NAME ";
    std::string b;
    while (b.size() < kBlock) b += line;
    b.resize(kBlock);
    return b;
}

// Every other byte a CR or LF, as in a reply of one-character lines.
std::string crLfDense() {
    std::string b;
    for (std::size_t i = 0; b.size() < kBlock; ++i) {
        b.push_back(static_cast<char>('A' + i % 26));
        b.push_back(i % 2 == 0 ? '\r' : '\n');
    }
    return b;
}

// IAC NOP and IAC IAC pairs: a command or an escaped 255 every two bytes.
std::string iacDense() {
    std::string b;
    for (std::size_t i = 0; b.size() < kBlock; ++i) {
        b.push_back(static_cast<char>(plover::kIac));
        b.push_back(static_cast<char>(i % 2 == 0 ? plover::kNop : plover::kIac));
    }
    return b;
}

void runStrip(benchmark::State& state, const std::string& block) {
    SilentEvents events;
    std::vector<char> work(block.size() + 1);
    for (auto _ : state) {
        std::memcpy(work.data(), block.data(), block.size());
        int length = static_cast<int>(block.size());
        plover::TelnetReceiveState state;
        benchmark::DoNotOptimize(plover::StripProtocolData(work.data(), length, events, state));
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(block.size()));
}

void BM_StripPlainText(benchmark::State& state) { runStrip(state, plainText()); }
void BM_StripCrLfDense(benchmark::State& state) { runStrip(state, crLfDense()); }
void BM_StripIacDense(benchmark::State& state) { runStrip(state, iacDense()); }

void BM_MemcpyBlock(benchmark::State& state) {
    const std::string block = plainText();
    std::vector<char> work(block.size() + 1);
    for (auto _ : state) {
        std::memcpy(work.data(), block.data(), block.size());
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(block.size()));
}

BENCHMARK(BM_StripPlainText)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_StripCrLfDense)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_StripIacDense)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_MemcpyBlock)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace
