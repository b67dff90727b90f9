#include "config/directory_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace plat::detail {

DirectoryWatch::~DirectoryWatch() { close(); }

void DirectoryWatch::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    watch_ = -1;
    dir_.clear();
}

bool DirectoryWatch::changed(const std::string& dir) {
    if (fd_ < 0 || dir != dir_) {
        close();
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) return true;
        // A missing directory cannot be watched: every call then reads afresh
        // until it exists.
        watch_ = inotify_add_watch(fd_, dir.c_str(),
                                   IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                       IN_DELETE_SELF | IN_MOVE_SELF);
        if (watch_ < 0) {
            close();
            return true;
        }
        dir_ = dir;
        return true;
    }
    bool any = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        close();   // the watch broke: read afresh from now on
        return true;
    }
    if (any) {
        // The directory itself may have gone; keep watching only while it is there.
        if (access(dir_.c_str(), F_OK) != 0) close();
    }
    return any;
}

}  // namespace plat::detail
