// Setup's directory copy of 255 files of 1 MiB against cp of the same tree,
// in turn in one run (A, B, C, A, B, C). Setup puts each file on the disk
// before it takes the old one's name, so the yardstick is cp followed by
// sync of the files it wrote and their directory; plain cp, which leaves
// the files in the page cache, is timed too, to show what the disk costs.
// Each copy goes into an empty target, so none backs anything up or asks;
// each iteration checks, outside the timed copies, that every target holds
// all 255 files with the media's bytes.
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
    setup::ErrorAction ReportError(int, const std::string&) override { return setup::ErrorAction::Abort; }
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

// The target holds the media's 255 files, each with the media's bytes.
bool complete(const fs::path& dir) {
    static const std::string block(kFileBytes, 'M');
    std::string bytes;
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.file_size() != kFileBytes) return false;
        std::ifstream in(e.path(), std::ios::binary);
        bytes.assign(kFileBytes, '\0');
        if (!in.read(bytes.data(), static_cast<std::streamsize>(kFileBytes)) || bytes != block) return false;
        ++n;
    }
    return n == kFiles;
}

bool runCp(const fs::path& media, const fs::path& target, bool synced) {
    const pid_t pid = fork();
    if (pid == 0) {
        // cp -p keeps the times, as Setup's copy does; sync with names
        // syncs each file, then the directory.
        std::string command = "cp -p " + (media / "").string() + "* " + target.string();
        if (synced) command += " && sync " + (target / "").string() + "* && sync " + target.string();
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
    double setupSeconds = 0, syncedSeconds = 0, cpSeconds = 0;
    for (auto _ : state) {
        const fs::path a = media.root / "a", b = media.root / "b", c = media.root / "c";
        for (const fs::path& dir : {a, b, c}) {
            fs::remove_all(dir);
            fs::create_directories(dir);
        }
        auto t0 = Clock::now();
        const setup::CopyOutcome outcome =
            setup::CopyDirectory((media.root / "media").string(), a.string() + "/", setup::CopyTarget::Server, session);
        auto t1 = Clock::now();
        const bool syncedDone = runCp(media.root / "media", b, true);
        auto t2 = Clock::now();
        const bool cpDone = runCp(media.root / "media", c, false);
        auto t3 = Clock::now();
        if (outcome != setup::CopyOutcome::Done || !complete(a) || !syncedDone || !complete(b) || !cpDone ||
            !complete(c)) {
            state.SkipWithError("a copy is not complete");
            return;
        }
        setupSeconds += std::chrono::duration<double>(t1 - t0).count();
        syncedSeconds += std::chrono::duration<double>(t2 - t1).count();
        cpSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["setup_ms"] = setupSeconds / runs * 1e3;
    state.counters["cp_sync_ms"] = syncedSeconds / runs * 1e3;
    state.counters["cp_ms"] = cpSeconds / runs * 1e3;
    state.counters["ratio"] = setupSeconds / syncedSeconds;
    state.counters["ratio_to_plain_cp"] = setupSeconds / cpSeconds;
}
BENCHMARK(BM_CopyDirectoryAgainstCp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
