// FormatMessagePage on a full message against a plain copy of the same
// text into the page's rows, in turn in one run (A, B, A, B).
//
// The message is the longest the host sends: 1,198 characters of text and
// the end marker, so the walk visits every character and fills 20 rows.
// The yardstick copies the text 60 characters a row to column 1 of each row
// with memcpy, which is the page ordinary text gives; both pages are
// compared with the one expected every pair, and the size is checked.
#include "hostmsg/message_page.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

using namespace marten;
using Clock = std::chrono::steady_clock;

constexpr int kTextChars = kMessageTextChars - 2;

std::string FullMessage() {
    std::string text;
    const std::string words = "Balance as of today 00004235.56 available, holds 2 ";
    while (static_cast<int>(text.size()) < kTextChars) text += words;
    text.resize(kTextChars);
    return text + "~E";
}

void BlankPage(char* page) {
    std::memset(page, ' ', kMessagePageBytes);
    page[kMessagePageBytes - 1] = '\0';
}

bool ThroughTheLayout(const std::string& text, char* page, const char* expected) {
    BlankPage(page);
    const MessagePageSize size = FormatMessagePage(text, page);
    return size.width == kMessagePageColumns && size.lines == 20 && std::memcmp(page, expected, kMessagePageBytes) == 0;
}

bool ByPlainCopy(const std::string& text, char* page, const char* expected) {
    BlankPage(page);
    for (int row = 0; row * 60 < kTextChars; ++row) {
        const int chars = std::min(60, kTextChars - row * 60);
        std::memcpy(page + row * kMessagePageColumns + 1, text.data() + row * 60, static_cast<std::size_t>(chars));
    }
    return std::memcmp(page, expected, kMessagePageBytes) == 0;
}

void BM_FormatMessagePageAgainstPlainCopy(benchmark::State& state) {
    constexpr int kBlock = 1000;
    const std::string text = FullMessage();
    char expected[kMessagePageBytes];
    BlankPage(expected);
    for (int i = 0; i < kTextChars; ++i) expected[(i / 60) * kMessagePageColumns + 1 + i % 60] = text[i];
    char page[kMessagePageBytes];
    double layoutSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        bool ok = true;
        auto start = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            ok = ThroughTheLayout(text, page, expected) && ok;
            benchmark::DoNotOptimize(page);
        }
        const double a = std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            ok = ByPlainCopy(text, page, expected) && ok;
            benchmark::DoNotOptimize(page);
        }
        const double b = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("a page came out wrong");
            return;
        }
        layoutSeconds += a;
        copySeconds += b;
        state.SetIterationTime(a);
    }
    const double pages = static_cast<double>(state.iterations()) * kBlock;
    state.counters["page_ns"] = layoutSeconds / pages * 1e9;
    state.counters["copy_ns"] = copySeconds / pages * 1e9;
    state.counters["ratio"] = copySeconds > 0 ? layoutSeconds / copySeconds : 0;
}
BENCHMARK(BM_FormatMessagePageAgainstPlainCopy)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
