#include "platform/config/profile.h"

#include "config/directory_watch.h"
#include "platform/base/clock.h"
#include "platform/config/directories.h"
#include "config/profile_file.h"

#include <mutex>

namespace plat {

namespace {
constexpr std::uint32_t kCheckEveryMs = 100;

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

struct WatchedProfileInt::State {
    std::mutex mutex;
    detail::DirectoryWatch watch;
    std::string section, key;
    int defaultValue;
    std::string fileName, windowsDir, watchedDir;
    std::uint64_t writes = 0;
    std::uint32_t lastCheck = 0;
    bool valid = false;
    int value = 0;
};

WatchedProfileInt::WatchedProfileInt(std::string section, std::string key, int defaultValue)
    : state_(new State{{}, {}, std::move(section), std::move(key), defaultValue, {}, {}, {}, 0, 0, false, 0}) {}

WatchedProfileInt::~WatchedProfileInt() = default;

int WatchedProfileInt::value(std::string_view fileName) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    const std::uint64_t writes = detail::profileWrites.load(std::memory_order_relaxed);
    // Every account member asks on every call: the cheap count is enough to
    // know whether the next look is due.
    const std::uint32_t now = clock().coarseTickCount();
    const bool bare = fileName.find('/') == std::string_view::npos;
    bool reread = !s.valid || writes != s.writes || fileName != s.fileName;
    if (!reread && now - s.lastCheck >= kCheckEveryMs) {
        s.lastCheck = now;
        // A bare name lives in the Windows directory, which the environment
        // may point elsewhere; asking for it costs as much as the rest of
        // the call, so it is looked at with the watch.
        reread = s.watch.changed(s.watchedDir) || (bare && windowsDirectory() != s.windowsDir);
    }
    if (!reread) return s.value;

    s.fileName = std::string(fileName);
    s.windowsDir = bare ? windowsDirectory() : std::string();
    s.writes = writes;
    s.watchedDir = directoryOf(resolveProfilePath(fileName));
    // Take in the notes so far before reading: a change made during the read
    // is then reported at the next look. The watch itself is started by the
    // first look, not here: a process that asks once and ends (one tellerctl
    // call) then never waits at its exit for the kernel to retire one.
    if (s.watch.watching(s.watchedDir)) (void)s.watch.changed(s.watchedDir);
    s.value = getProfileInt(fileName, s.section, s.key, s.defaultValue);
    s.valid = true;
    s.lastCheck = now;
    return s.value;
}

void WatchedProfileInt::refresh() {
    std::lock_guard lock(state_->mutex);
    state_->valid = false;
}

}  // namespace plat
