/*
 * Writes a whole buffer to a dump file, looping until the system has taken every byte; an error
 * part way leaves what was already written in the file.
 */
#include "support/dump_file.h"

#include "log_file_open.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace support {

plat::Result<void> WriteDumpFile(const std::string& path, std::string_view bytes, DumpMode mode) {
    const int fd = openLogFile(path, mode == DumpMode::Replace ? LogOpen::Truncate : LogOpen::Append);
    if (fd < 0) return plat::Error::ofErrno(errno, "cannot write " + path + ": " + std::strerror(errno));
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first, because close() may change errno.
            const int err = errno;
            ::close(fd);
            return plat::Error::ofErrno(err, "cannot write " + path + ": " + std::strerror(err));
        }
        // write() may take only part of the bytes; the next round goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
    return plat::success();
}

}  // namespace support
