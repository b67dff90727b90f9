/*
 * Settles where the log and the page file lie and does their reading and writing with plain POSIX
 * calls. AppendToFile and ReadExisting open, use and close the file within each call, so no
 * descriptor is held between calls. Both report errno as a plat::Error and share OpenError for a
 * failed open.
 */
#include "print_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace siskin {

namespace {

plat::Error OpenError(int err, const std::string& path) {
    // With O_NOFOLLOW, open reports a link at the final name as ELOOP.
    if (err == ELOOP) return plat::Error::ofErrno(err, path + " is a symbolic link; the passbook is not written through one");
    return plat::Error::ofErrno(err, "cannot open " + path + ": " + std::strerror(err));
}

}  // namespace

PrintFiles LocatePrintFiles() {
    const char* named = std::getenv(kLogVariable);
    // A variable set to "" counts as unset.
    std::filesystem::path log = named && *named ? named : kDefaultLogName;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(log, ec);
    if (!ec) log = absolute;
    std::filesystem::path pages = log.parent_path() / kPageFileName;
    if (pages == log) pages = log.parent_path() / "passbook-pages.txt";
    return {log.string(), pages.string()};
}

plat::Result<void> AppendToFile(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return OpenError(errno, path);
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO is reported; errno is saved because
            // close may change it.
            const int err = n < 0 ? errno : EIO;
            close(fd);
            return plat::Error::ofErrno(err, "cannot write to " + path + ": " + std::strerror(err));
        }
        // After a short write the rest goes round again: 60 of 100 bytes written leaves 40.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (close(fd) != 0) return plat::Error::ofErrno(errno, "cannot write to " + path + ": " + std::strerror(errno));
    return plat::success();
}

plat::Result<std::string> ReadExisting(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::string();
        return OpenError(errno, path);
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            close(fd);
            return plat::Error::ofErrno(err, "cannot read " + path + ": " + std::strerror(err));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

}  // namespace siskin
