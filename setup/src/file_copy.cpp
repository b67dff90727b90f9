#include "file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace setup {

namespace {

BlockCopiedHook& blockCopiedHook() {
    static BlockCopiedHook hook;
    return hook;
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

int writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

// Whether the source changed while it was read: a copy of a file that was
// cut short, grown or rewritten under it is neither version.
bool sameFile(const struct stat& before, const struct stat& after) {
    return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == after.st_mtim.tv_nsec && before.st_ctim.tv_sec == after.st_ctim.tv_sec &&
           before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
}

// The directory's entry for the renamed file reaches the disk too. A file
// system that cannot sync a directory (EINVAL) has nothing more to do.
int syncDirectory(const std::string& dir) {
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd < 0) return errno;
    if (::fsync(d.fd) != 0 && errno != EINVAL) return errno;
    return 0;
}

}  // namespace

void SetBlockCopiedHook(BlockCopiedHook hook) { blockCopiedHook() = std::move(hook); }

int CopyFileSafely(const std::string& source, const std::string& target, CopySide* failedSide) {
    auto sourceFailed = [&](int err) {
        if (failedSide) *failedSide = CopySide::Source;
        return err;
    };
    auto targetFailed = [&](int err) {
        if (failedSide) *failedSide = CopySide::Target;
        return err;
    };
    Fd in{::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.fd < 0) return sourceFailed(errno == ELOOP ? EACCES : errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return sourceFailed(errno);
    if (!S_ISREG(st.st_mode)) return sourceFailed(EACCES);   // only ordinary files are ever copied

    const std::string dir = directoryOf(target);
    std::string temp = dir + "/.setup-copy-XXXXXX";
    Fd out{::mkstemp(temp.data())};
    if (out.fd < 0) return targetFailed(errno);
    auto fail = [&](int err, CopySide side) {
        ::unlink(temp.c_str());
        return side == CopySide::Source ? sourceFailed(err) : targetFailed(err);
    };
    std::vector<char> buffer(1 << 20);
    off_t copied = 0;
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno, CopySide::Source);
        if (n == 0) break;
        if (int err = writeAll(out.fd, buffer.data(), static_cast<std::size_t>(n))) return fail(err, CopySide::Target);
        copied += n;
        if (blockCopiedHook()) blockCopiedHook()(source);
    }
    struct stat after {};
    if (::fstat(in.fd, &after) != 0) return fail(errno, CopySide::Source);
    if (copied != st.st_size || !sameFile(st, after)) return fail(EAGAIN, CopySide::Source);
    // The media's setuid, setgid and sticky bits are not the workstation's
    // to give: only the permission bits go with the file.
    if (::fchmod(out.fd, st.st_mode & 0777) != 0) return fail(errno, CopySide::Target);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out.fd, times) != 0) return fail(errno, CopySide::Target);
    // On the disk before the rename: a crash never leaves an empty file in
    // the old one's place.
    if (::fsync(out.fd) != 0) return fail(errno, CopySide::Target);
    if (::close(out.fd) != 0) {
        out.fd = -1;
        return fail(errno, CopySide::Target);
    }
    out.fd = -1;
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno, CopySide::Target);
    if (const int err = syncDirectory(dir)) return targetFailed(err);
    return 0;
}

}  // namespace setup
