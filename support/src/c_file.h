// A C stream on a log file that closes itself: the audit log opens and
// closes its file around every write, and an early return must not leave it
// open. The file is opened as every log file is (log_file_open.h).
#pragma once

#include "log_file_open.h"

#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

namespace support {

struct CFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

using CFile = std::unique_ptr<std::FILE, CFileCloser>;

inline CFile openCFile(const std::string& path, LogOpen how) {
    int fd = openLogFile(path, how);
    if (fd < 0) return CFile();
    std::FILE* f = ::fdopen(fd, how == LogOpen::Truncate ? "w" : "a");
    if (!f) ::close(fd);
    return CFile(f);
}

}  // namespace support
