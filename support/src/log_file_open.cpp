#include "log_file_open.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

int openLogFile(const std::string& path, LogOpen how) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK only so that a FIFO put at the name cannot hold the open;
    // it changes nothing for a regular file.
    int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    switch (how) {
    case LogOpen::Append: flags |= O_APPEND | O_CREAT; break;
    case LogOpen::CreateNew: flags |= O_APPEND | O_CREAT | O_EXCL; break;
    case LogOpen::AppendExisting: flags |= O_APPEND; break;
    case LogOpen::Truncate: flags |= O_TRUNC | O_CREAT; break;
    }
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace support
