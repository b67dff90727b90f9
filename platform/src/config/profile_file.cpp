/*
 * Does the file system work beneath profile reads and updates. An updater gets the real file from
 * profileTarget, takes a ProfileLock on it, reads it with readProfileForUpdate and passes the new
 * text to replaceProfileFile, which takes no lock itself and relies on the caller to hold it.
 */
#include "config/profile_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::detail {

std::atomic<std::uint64_t> profileWrites{0};

namespace {

// The error number is passed in rather than read from errno here, so callers can save it before a
// close() or unlink() overwrites it.
Error fileError(int err, const std::string& action, const std::string& path) {
    return Error::ofErrno(err, "cannot " + action + " profile " + path + ": " + std::strerror(err));
}

}  // namespace

Result<std::optional<std::string>> readProfileForUpdate(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only these two mean that there is no file. Others, such as EACCES, are errors, so an
        // update does not take an unreadable file for an empty one.
        if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>{};
        return fileError(errno, "read", path);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        close(fd);
        return fileError(err, "read", path);
    }
    // A directory can be opened for reading, so opening alone proves nothing. fstat() looks at the
    // descriptor, hence at the very file that is read below.
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return Error::ofErrno(EISDIR, "cannot read profile " + path + ": it is not a regular file");
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            close(fd);
            return fileError(err, "read", path);
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return std::optional<std::string>{std::move(text)};
}

namespace {

// write() may take only part of the text, so it goes on from done. On false, errno is still that
// of the failed write, which replaceProfileFile reports.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A name no other writer picks: pid and a counter, with O_EXCL as the judge.
Result<std::pair<int, std::string>> createTemporary(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    // The temporary file shares the target's directory because rename() cannot cross file systems.
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "/etc/app.ini", pid 42 and counter 0 this gives "/etc/.app.ini.42.0.tmp". A leftover
        // of that name makes open() fail with EEXIST, and the next number is tried.
        const std::string name = dir + "." + base + "." + std::to_string(getpid()) + "." +
                                 std::to_string(counter++) + ".tmp";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return std::pair{fd, name};
        if (errno != EEXIST) return fileError(errno, "write", target);
    }
    return fileError(EEXIST, "write", target);
}

}  // namespace

Result<std::string> profileTarget(const std::string& path) {
    struct stat st {};
    // A path that cannot be examined, such as a file not yet created, is returned as it is. A link
    // whose target is missing fails in realpath() instead.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return fileError(errno, "follow the link of", path);
    return std::string(resolved);
}

Result<ProfileLock> ProfileLock::acquire(const std::string& file) {
    struct stat st {};
    // Execute bits are dropped, and open() takes the umask off as well; a lock file that exists
    // already keeps its mode.
    const mode_t mode = stat(file.c_str(), &st) == 0 ? (st.st_mode & 0666) : 0666;
    const std::string name = file + ".lock";
    // Read access is all flock() needs, so a lock file another user created
    // with the profile's permissions serves everyone who may read the profile.
    // A link planted in its place is not followed.
    const int fd = open(name.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return fileError(errno, "lock", file);
    // Waits without a time limit. The lock belongs to this open() of the file, so two threads of
    // one process exclude each other too.
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        close(fd);
        return fileError(err, "lock", file);
    }
    return ProfileLock(fd);
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) close(fd_);   // closing releases the lock
}

std::optional<std::string> readProfileText(const std::string& path) {
    // The value is itself an optional, so a missing file passes through as nullopt, just like a
    // failed read.
    auto text = readProfileForUpdate(path);
    if (!text) return std::nullopt;
    return std::move(text.value());
}

Result<void> replaceProfileFile(const std::string& path, const std::string& text) {
    auto target = profileTarget(path);
    if (!target) return target.error();
    const std::string& file = target.value();

    struct stat old {};
    const bool existed = stat(file.c_str(), &old) == 0;
    auto temporary = createTemporary(file);
    if (!temporary) return temporary.error();
    const auto [fd, tempName] = temporary.value();

    // The steps stop at the first failure, so errno belongs to that step. fsync() comes before the
    // rename so that the new name does not point at data a crash could still lose.
    bool written = (!existed || fchmod(fd, old.st_mode & 07777) == 0) && writeAll(fd, text) &&
                   fsync(fd) == 0;
    int err = written ? 0 : errno;
    // close() can report a late write error; an earlier error is kept in preference.
    if (close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (written && rename(tempName.c_str(), file.c_str()) != 0) {
        written = false;
        err = errno;
    }
    // The old file is untouched at this point, and only the temporary one has to go.
    if (!written) {
        unlink(tempName.c_str());
        return fileError(err, "write", path);
    }
    profileWrites.fetch_add(1, std::memory_order_relaxed);
    return success();
}

}  // namespace plat::detail
