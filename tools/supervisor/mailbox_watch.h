// Waiting for something to happen in the mailbox directory without spinning:
// the kernel's inotify notices of files made, written, renamed and removed.
//
// Open the watch before looking at the files, then check, then wait: a change
// made between the look and the wait still wakes the wait. One watch per
// mailbox; not shared between threads.
#pragma once

#include "platform/base/result.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace supervisor {

class MailboxWatch {
public:
    static plat::Result<MailboxWatch> open(const std::string& mailbox);
    MailboxWatch(MailboxWatch&& other) noexcept;
    MailboxWatch& operator=(MailboxWatch&&) = delete;
    ~MailboxWatch();

    using Deadline = std::optional<std::chrono::steady_clock::time_point>;   // none: for ever

    // Checks `done`, and waits for a change in the mailbox before each new
    // check; false when the deadline passed first, or the watch failed.
    bool waitUntil(const std::function<bool()>& done, Deadline deadline);

private:
    explicit MailboxWatch(int fd) : fd_(fd) {}
    int waitForChange(int timeoutMs);   // -1: for ever; 1 changed, 0 timed out, -1 failed
    int fd_ = -1;
};

}  // namespace supervisor
