// A C stream that closes itself: the logs open and close their file around
// every write, and an early return must not leave it open.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace support {

struct CFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

using CFile = std::unique_ptr<std::FILE, CFileCloser>;

inline CFile openCFile(const std::string& path, const char* mode) {
    return CFile(path.empty() ? nullptr : std::fopen(path.c_str(), mode));
}

}  // namespace support
