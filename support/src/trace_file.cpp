#include "support/trace_file.h"

#include "log_file_open.h"

#include "platform/base/clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Files moved aside by any log of this process: the other logs look at their
// path at their next write instead of writing after the moved file's end.
std::atomic<std::uint64_t> movesAside{0};

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void CTraceFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool CTraceFile::openAt(const std::string& path, bool lineFeedFirst) {
    Close();
    // Exclusive first: of two logs creating the file at the same moment,
    // only one writes its first line feed.
    int fd = openLogFile(path, LogOpen::CreateNew);
    bool created = fd >= 0;
    if (!created && errno == EEXIST) fd = openLogFile(path, LogOpen::AppendExisting);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    lastLook_ = plat::clock().coarseTickCount();
    movesSeen_ = movesAside.load(std::memory_order_relaxed);
    if (created && lineFeedFirst) writeAll(fd_, "\n");
    return true;
}

bool CTraceFile::stillOurs(std::uint64_t& size) const {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0 || st.st_dev != dev_ || st.st_ino != ino_) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

void CTraceFile::Touch(const std::string& path, bool lineFeedFirst) {
    if (fd_ >= 0 && path == path_) return;
    openAt(path, lineFeedFirst);
}

void CTraceFile::moveAside(std::uint64_t& size) {
    const std::string path = path_;
    const std::string old = path + ".old";
    // Whoever holds the lock on the full file moves it; a log that waited
    // for the lock finds a new file at the path and only opens that.
    ::flock(fd_, LOCK_EX);
    std::uint64_t now = 0;
    bool moved = false;
    if (stillOurs(now)) moved = ::rename(path.c_str(), old.c_str()) == 0;
    if (moved) {
        size = now;
        movesAside.fetch_add(1, std::memory_order_relaxed);
    }
    Close();   // also lets go of the lock
    if (!openAt(path, !moved)) return;
    if (moved) {
        char notice[512];
        int n = std::snprintf(notice, sizeof notice,
                              "*** Trace restarted at %" PRIu64 " bytes: the earlier lines are in %s ***\n", size,
                              baseName(old).c_str());
        if (n > 0) writeAll(fd_, std::string_view(notice, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof notice - 1)));
    }
    size = 0;
    struct stat st {};
    if (::fstat(fd_, &st) == 0) size = static_cast<std::uint64_t>(st.st_size);
}

bool CTraceFile::stillLinked(std::uint64_t& size) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_nlink == 0) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

void CTraceFile::Append(const std::string& path, std::string_view bytes, bool lineFeedFirst) {
    // A look at the path (lstat) costs about three times a look at the open
    // file (fstat). The open file is looked at before every write: that
    // gives its real size, with what other logs appended, and tells that it
    // was removed. The path is looked at on a time boundary and after a move
    // aside in this process, for a file moved or renamed under the log.
    const std::uint32_t now = plat::clock().coarseTickCount();
    const std::uint64_t moves = movesAside.load(std::memory_order_relaxed);
    std::uint64_t size = 0;
    if (fd_ < 0 || path != path_ || now - lastLook_ >= kCheckEveryMs || moves != movesSeen_) {
        if (fd_ < 0 || path != path_ || !stillOurs(size)) {
            if (!openAt(path, lineFeedFirst) || !stillOurs(size)) return;
        }
        lastLook_ = now;
        movesSeen_ = moves;
    } else if (!stillLinked(size)) {
        if (!openAt(path, lineFeedFirst) || !stillOurs(size)) return;
    }
    if (size + bytes.size() > maxSize_) {
        moveAside(size);
        if (fd_ < 0) return;
    }
    if (size + bytes.size() > maxSize_) bytes = bytes.substr(0, maxSize_ > size ? maxSize_ - size : 0);
    if (!bytes.empty()) writeAll(fd_, bytes);
}

}  // namespace support
