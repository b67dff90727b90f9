// What a picture of the teller's screen costs the teller's side of a remote
// override: tellerctl's main window (client 800 x 600, the menu bar, a full
// pane of printed lines) rendered with renderClientArea and written as a
// 24-bit BMP to a temporary file, in turn (A, B, A, B) with the yardstick of
// copying the same canvas's pixels and writing them with fwrite, what any
// picture file costs at the least. Each BMP is read back: 800 x 600, or the
// run fails.
#include "teller_callbacks.h"
#include "teller_window.h"

#include "platform/headless/headless_desktop.h"
#include "platform/paint/bmp_reader.h"
#include "platform/paint/bmp_writer.h"
#include "platform/ui/window_render.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void BM_MainWindowToBmp(benchmark::State& state) {
    std::FILE* sink = std::tmpfile();
    tellerctl::SetCallbackOutput(sink);
    plat::HeadlessDesktop desk({}, nullptr);
    plat::setDesktop(&desk);
    {
        tellerctl::TellerWindow window;
        using Print = void (*)(const char*, std::int32_t);
        auto print = reinterpret_cast<Print>(tellerctl::CallbackRoutine(0));
        for (int i = 0; i < 60; ++i)
            print(("0001  Teller 0007  Deposit " + std::to_string(1000 + i) + ".56  accepted").c_str(), 0);
        const char* dir = std::getenv("TMPDIR");
        const std::string base = std::string(dir && *dir ? dir : "/tmp") + "/teller_window_bench." + std::to_string(getpid());
        const std::string bmp = base + ".bmp", raw = base + ".raw";
        double measured = 0, yardstick = 0;
        std::vector<std::uint8_t> copy;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            auto picture = plat::renderClientArea(window);
            if (!picture) return state.SkipWithError(picture.error().message.c_str());
            if (auto written = plat::writeBmp24(picture.value(), bmp); !written)
                return state.SkipWithError(written.error().message.c_str());
            const auto t1 = Clock::now();
            const auto& pixels = picture.value().rgb();
            copy.resize(pixels.size());
            std::memcpy(copy.data(), pixels.data(), copy.size());
            std::FILE* out = std::fopen(raw.c_str(), "wb");
            if (!out || std::fwrite(copy.data(), 1, copy.size(), out) != copy.size() || std::fclose(out) != 0)
                return state.SkipWithError("cannot write the yardstick's file");
            const auto t2 = Clock::now();
            measured += std::chrono::duration<double>(t1 - t0).count();
            yardstick += std::chrono::duration<double>(t2 - t1).count();
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            state.PauseTiming();
            auto back = plat::readBmpFile(bmp);
            if (!back || back.value().width != 800 || back.value().height != 600)
                return state.SkipWithError("the BMP does not read back as 800 x 600");
            state.ResumeTiming();
        }
        std::remove(bmp.c_str());
        std::remove(raw.c_str());
        const double runs = static_cast<double>(state.iterations());
        state.counters["bmp_ms"] = measured / runs * 1e3;
        state.counters["memcpy_fwrite_ms"] = yardstick / runs * 1e3;
        state.counters["ratio"] = measured / yardstick;
    }
    plat::setDesktop(nullptr);
    tellerctl::SetCallbackOutput(nullptr);
    std::fclose(sink);
}
BENCHMARK(BM_MainWindowToBmp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
