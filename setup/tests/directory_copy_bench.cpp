// Setup's directory copy of 255 files of 1 MiB against cp of the same tree,
// in turn in one run (A, B, A, B). Each copy goes into an empty target, so
// neither backs anything up or asks; each iteration checks that both
// targets hold all 255 files at their full size.
#include "directory_copy.h"

#include <benchmark/benchmark.h>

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
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 255;
constexpr std::size_t kFileBytes = 1 << 20;

class QuietSession : public setup::CopySession {
public:
    void SetStatus(const std::string&) override {}
    bool AskCopyAnyway(const std::string&) override { return true; }
    setup::ErrorAction ReportError(int) override { return setup::ErrorAction::Abort; }
};

struct Media {
    fs::path root;
    Media() {
        std::string pattern = (fs::temp_directory_path() / "setup_copy_bench.XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "media");
        const std::string block(kFileBytes, 'M');
        for (int i = 0; i < kFiles; ++i) std::ofstream(root / "media" / ("file" + std::to_string(i) + ".bin")) << block;
    }
    ~Media() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

bool complete(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.file_size() != kFileBytes) return false;
        ++n;
    }
    return n == kFiles;
}

bool runCp(const fs::path& media, const fs::path& target) {
    const pid_t pid = fork();
    if (pid == 0) {
        // cp -p keeps the times, as Setup's copy does.
        const std::string command = "cp -p " + (media / "").string() + "* " + target.string();
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CopyDirectoryAgainstCp(benchmark::State& state) {
    static Media media;
    QuietSession session;
    double setupSeconds = 0, cpSeconds = 0;
    for (auto _ : state) {
        const fs::path a = media.root / "a", b = media.root / "b";
        fs::remove_all(a);
        fs::remove_all(b);
        fs::create_directories(a);
        fs::create_directories(b);
        auto t0 = Clock::now();
        const setup::CopyOutcome outcome =
            setup::CopyDirectory((media.root / "media").string(), a.string() + "/", setup::CopyTarget::Server, session);
        auto t1 = Clock::now();
        const bool cpDone = runCp(media.root / "media", b);
        auto t2 = Clock::now();
        if (outcome != setup::CopyOutcome::Done || !complete(a) || !cpDone || !complete(b)) {
            state.SkipWithError("a copy is not complete");
            return;
        }
        setupSeconds += std::chrono::duration<double>(t1 - t0).count();
        cpSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["setup_ms"] = setupSeconds / runs * 1e3;
    state.counters["cp_ms"] = cpSeconds / runs * 1e3;
    state.counters["ratio"] = setupSeconds / cpSeconds;
}
BENCHMARK(BM_CopyDirectoryAgainstCp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
