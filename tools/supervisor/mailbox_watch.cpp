/*
 * Sleeps on an inotify descriptor until the directory changes, then lets the caller's own check
 * decide whether the change matters. open() registers the watch and hands the descriptor to the
 * object that closes it; waitUntil alternates the check with waitForChange, which polls and
 * empties the queue of notices.
 */
#include "mailbox_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace supervisor {

plat::Result<MailboxWatch> MailboxWatch::open(const std::string& mailbox) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return plat::Error::ofErrno(errno, std::string("cannot watch the mailbox: ") + std::strerror(errno));
    const std::uint32_t what = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_MODIFY |
                               IN_ATTRIB | IN_ONLYDIR;
    if (inotify_add_watch(fd, mailbox.c_str(), what) < 0) {
        const int err = errno;
        ::close(fd);
        return plat::Error::ofErrno(err, "cannot watch the mailbox " + mailbox + ": " + std::strerror(err));
    }
    return MailboxWatch(fd);
}

// The -1 left behind stops the source's destructor from closing a descriptor that now belongs
// here.
MailboxWatch::MailboxWatch(MailboxWatch&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

MailboxWatch::~MailboxWatch() {
    if (fd_ >= 0) ::close(fd_);
}

int MailboxWatch::waitForChange(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return n;
    // The notices themselves do not matter, only that something changed:
    // the caller looks at the files again.
    alignas(inotify_event) char buf[4096];
    // Reads until the non-blocking descriptor has nothing more; notices left queued would make the
    // next poll return at once.
    while (::read(fd_, buf, sizeof buf) > 0) {
    }
    return 1;
}

bool MailboxWatch::waitUntil(const std::function<bool()>& done, Deadline deadline) {
    using namespace std::chrono;
    while (!done()) {
        int timeoutMs = -1;
        if (deadline) {
            const auto left = duration_cast<milliseconds>(*deadline - steady_clock::now()).count();
            if (left <= 0) return false;
            // The cast drops the fraction, so 1.7 ms left counts as 1 and waits 2 rather than
            // waking early. The cap fits an int, and the loop waits again if the deadline is
            // later.
            timeoutMs = static_cast<int>(std::min<long long>(left + 1, 1 << 30));
        }
        if (waitForChange(timeoutMs) < 0) return false;
    }
    return true;
}

}  // namespace supervisor
