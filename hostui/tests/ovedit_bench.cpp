// A keystroke through the masked edit's engine against a plain insert of the
// same character into a std::string, in turn in one run (A, B, A, B).
//
// Each round types a whole field from an empty text: "1234.56" into a
// currency field, or "12319" into a date field, which builds "12/31/9"
// (separators put in, the table walked for month, day and year). The yardstick puts
// the same characters at the caret of a string. Both texts are checked
// every round, so that what is timed is what the teller gets.
#include "ovedit/ovedit_engine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace marten::ovedit;
using Clock = std::chrono::steady_clock;

struct Field {
    int kind;
    const char* typed;
    const char* shown;
};
constexpr Field kFields[] = {{kind::Currency, "1234.56", "1234.56"}, {kind::Date, "12319", "12/31/9"}};

bool ThroughTheEngine(OVEditEngine& e, const Field& f) {
    e.load(std::string(), {});
    for (const char* c = f.typed; *c; ++c) e.typeChar(*c);
    return e.text() == f.shown;
}

bool ByPlainInsert(std::string& text, const Field& f) {
    text.clear();
    std::size_t caret = 0;
    for (const char* c = f.typed; *c; ++c) text.insert(caret++, 1, *c);
    return text == f.typed;
}

void BM_KeystrokeAgainstPlainInsert(benchmark::State& state) {
    constexpr int kBlock = 1000;
    const Field& f = kFields[state.range(0)];
    const double keys = static_cast<double>(std::char_traits<char>::length(f.typed));
    OVEditEngine engine(EditLocale::of(plat::RegionalSettings{}));
    engine.setKind(f.kind);
    std::string plain;
    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        bool ok = true;
        auto start = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            ok = ThroughTheEngine(engine, f) && ok;
            benchmark::DoNotOptimize(engine.text().data());
        }
        const double a = std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            ok = ByPlainInsert(plain, f) && ok;
            benchmark::DoNotOptimize(plain.data());
        }
        const double b = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("a field came out wrong");
            return;
        }
        engineSeconds += a;
        plainSeconds += b;
        state.SetIterationTime(a);
    }
    const double total = static_cast<double>(state.iterations()) * kBlock * keys;
    state.counters["key_ns"] = engineSeconds / total * 1e9;
    state.counters["insert_ns"] = plainSeconds / total * 1e9;
    state.counters["ratio"] = plainSeconds > 0 ? engineSeconds / plainSeconds : 0;
}
BENCHMARK(BM_KeystrokeAgainstPlainInsert)->Arg(0)->Arg(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
