// Test helper: the kernel's directory watches (inotify) this process holds,
// read from /proc, so a test can tell whether a cache started one.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace plat::testing {

// The inotify descriptors open in this process.
inline int inotifyDescriptors() {
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable).string() == "anon_inode:inotify") ++count;
    }
    return count;
}

// Whether any inotify descriptor of this process watches the directory.
inline bool anyWatchOn(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fdinfo", error)) {
        std::ifstream info(entry.path());
        for (std::string line; std::getline(info, line);) {
            unsigned long ino = 0;
            // "inotify wd:1 ino:1a2b sdev:..." (the inode in hexadecimal)
            const std::size_t at = line.find(" ino:");
            if (line.rfind("inotify ", 0) == 0 && at != std::string::npos &&
                std::sscanf(line.c_str() + at, " ino:%lx", &ino) == 1 && ino == st.st_ino)
                return true;
        }
    }
    return false;
}

}  // namespace plat::testing
