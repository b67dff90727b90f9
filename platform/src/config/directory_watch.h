// Knowing cheaply whether anything in a directory changed.
//
// A DirectoryWatch asks the kernel (inotify) to note every change to the
// files of one directory. changed() then costs one non-blocking read: it
// reports true when something was created, written, moved or removed there
// since the last call, and true as well whenever the watch cannot be kept (so
// a caller that caches falls back to reading afresh). The kernel queues the
// note as the change is made, so a write followed by changed() in the same
// thread is always seen.
//
// Ending a watch, by close() or by the process's exit, waits for the kernel
// to retire it: milliseconds, and at times over 20 ms. A caller whose
// process may be short (one tellerctl call) starts its watch only once the
// process has lived long enough to ask again.
#pragma once

#include <string>

namespace plat::detail {

class DirectoryWatch {
public:
    DirectoryWatch() = default;
    ~DirectoryWatch();
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    // Watches `dir` from now on (a different directory resets the watch).
    // True when anything may have changed since the previous call for the
    // same directory.
    bool changed(const std::string& dir);
    // True while the kernel watches `dir` for this object.
    bool watching(const std::string& dir) const { return fd_ >= 0 && dir == dir_; }

private:
    void close();

    std::string dir_;
    int fd_ = -1;
    int watch_ = -1;
};

}  // namespace plat::detail
