// What a remote override request costs the teller's station beside its
// half-second waits, each against a yardstick, in turn in one run (A, B, A,
// B):
// - the picture: an 800 x 600 client area with controls on it rendered and
//   written as a 24-bit BMP file, against copying the canvas's pixels and
//   writing as many bytes with fwrite;
// - one polling cycle of a waiting request over the real mailbox files (the
//   look for an answer and for the request), its wait left out, against one
//   stat() of the request file.
// Each result is checked: the picture file's size and first bytes, the
// cycles counted and the request still in place.
#include "remote_override/file_mailbox.h"
#include "remote_override/mailbox_names.h"
#include "remote_override/remote_override_request.h"

#include "platform/paint/bmp_writer.h"
#include "platform/ui/window.h"
#include "platform/ui/window_render.h"

#include "in_turn_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace marten::remote;
namespace fs = std::filesystem;

constexpr std::uintmax_t kBmpBytes = 54 + 600u * 800u * 3u;

struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/rsob-XXXXXX";   // short: the mailbox names take 29 characters at most
        if (!mkdtemp(pattern)) std::abort();
        dir = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
};

const char* CheckPicture(const std::string& path) {
    std::error_code ec;
    if (fs::file_size(path, ec) != kBmpBytes) return "the picture has the wrong size";
    char head[2] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "no picture";
    const std::size_t n = std::fread(head, 1, 2, f);
    std::fclose(f);
    return n == 2 && head[0] == 'B' && head[1] == 'M' ? nullptr : "not a BMP";
}

void BM_PictureAgainstPixelCopy(benchmark::State& state) {
    Scratch scratch;
    plat::Window main(plat::WindowClass::Dialog, nullptr, 0, "Corvid", 0, {0, 0, 800, 600});
    std::vector<std::unique_ptr<plat::Window>> controls;
    for (int row = 0; row < 10; ++row) {
        controls.push_back(std::make_unique<plat::StaticControl>(&main, 100 + row, "Account " + std::to_string(row),
                                                                 plat::Rect{20, 20 + row * 50, 300, 40 + row * 50}));
        controls.push_back(
            std::make_unique<plat::EditControl>(&main, 200 + row, 0, plat::Rect{320, 20 + row * 50, 700, 40 + row * 50}));
        controls.back()->setText("1,234.56");
    }
    const std::string picture = scratch.dir + "/1.bmp";
    const std::string copy = scratch.dir + "/copy.bin";
    auto drawn = plat::renderClientArea(main);
    if (!drawn) return state.SkipWithError("the window cannot be drawn");
    const plat::Canvas canvas = std::move(drawn.value());
    std::vector<std::uint8_t> bytes(kBmpBytes);
    plat::bench::TimeInTurn(
        state, 5, 1, "picture", "pixel_copy",
        [&]() -> const char* {
            auto shown = plat::renderClientArea(main);
            if (!shown) return "the window cannot be drawn";
            if (!plat::writeBmp24(shown.value(), picture)) return "the picture cannot be written";
            return CheckPicture(picture);
        },
        [&]() -> const char* {
            std::memcpy(bytes.data() + 54, canvas.rgb().data(), canvas.rgb().size());
            std::FILE* f = std::fopen(copy.c_str(), "wb");
            if (!f) return "the copy cannot be written";
            const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
            if (std::fclose(f) != 0 || !whole) return "the copy cannot be written";
            std::error_code ec;
            return fs::file_size(copy, ec) == kBmpBytes ? nullptr : "the copy has the wrong size";
        });
}
BENCHMARK(BM_PictureAgainstPixelCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

// The teller's side with nothing to show and waits that return at once:
// `cycles` looks, then a cancel.
struct QuickTeller : OverrideTeller {
    int cycles = 0, waits = 0;
    void tell(const std::string&) override {}
    std::string chatMessage() override { return std::string(66, ' '); }
    void showStatus(const std::string&) override {}
    bool keepTrying() override { return false; }
    plat::Canvas picture() override { return plat::Canvas(1, 1); }
    bool wait() override { return ++waits > cycles; }
};

void BM_PollingCycleAgainstOneStat(benchmark::State& state) {
    constexpr int kCycles = 1000;
    Scratch scratch;
    auto names = MailboxNamesFor(scratch.dir, "1");
    if (!names) return state.SkipWithError("the scratch directory's names are too long");
    const std::string request = names->request;
    FileMailbox mailbox(*names);
    // Each measured block is one request of kCycles looks: its writing (a
    // message, a request and a 1 x 1 picture) is spread over them.
    plat::bench::TimeInTurn(
        state, 1, kCycles, "cycle", "stat",
        [&]() -> const char* {
            QuickTeller teller;
            teller.cycles = kCycles;
            // A request of its own that nobody takes: the waiting state's look
            // every cycle (the answer, then the request).
            mailbox.remove(MailboxFile::Request);
            const OverrideResult r = RemoteOverrideRequest(mailbox, teller, '4', "0042").run();
            if (r.outcome != OverrideOutcome::Cancelled) return "the request did not end as cancelled";
            if (teller.waits != kCycles + 1) return "not every cycle looked";
            return nullptr;
        },
        [&]() -> const char* {
            struct stat st;
            int seen = 0;
            for (int i = 0; i < kCycles; ++i) seen += ::stat(request.c_str(), &st) == 0;
            return seen == 0 ? nullptr : "a cancelled request was left";
        });
}
BENCHMARK(BM_PollingCycleAgainstOneStat)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
