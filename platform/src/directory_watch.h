// Knowing cheaply whether anything in a directory changed.
//
// A DirectoryWatch asks the kernel (inotify) to note every change to the
// files of one directory. changed() then costs one non-blocking read: it
// reports true when something was created, written, moved or removed there
// since the last call, and true as well whenever the watch cannot be kept (so
// a caller that caches falls back to reading afresh). The kernel queues the
// note as the change is made, so a write followed by changed() in the same
// thread is always seen.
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

private:
    void close();

    std::string dir_;
    int fd_ = -1;
    int watch_ = -1;
};

}  // namespace plat::detail
