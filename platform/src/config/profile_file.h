// Reading and replacing a profile file whole.
//
// Reads for lookups treat any failure as a missing file. Reads before an
// update tell "missing" (the update creates the file) from "there but
// unreadable" (the update must fail rather than replace what it could not
// read). A replacement is written to a temporary file in the same directory
// and renamed over the old one, so a reader or a crash sees the old file or
// the new one, never half of either.
//
// A read-modify-write holds a ProfileLock for its whole length, so two
// processes updating one file never lose each other's change. Plain reads
// take no lock: the rename hands them a whole file either way.
#pragma once

#include "platform/base/result.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace plat::detail {

std::optional<std::string> readProfileText(const std::string& path);

// nullopt inside: the file does not exist.
Result<std::optional<std::string>> readProfileForUpdate(const std::string& path);

// The file a profile path stands for: a symbolic link's target, else the path.
Result<std::string> profileTarget(const std::string& path);

// An exclusive flock() on "<file>.lock" beside the profile. The lock file is
// created with the profile's permissions (0666 less the umask, as a new
// profile gets, when there is none yet) and is never removed: a writer that
// removed it could leave the next one locking a file nobody else sees.
class ProfileLock {
public:
    static Result<ProfileLock> acquire(const std::string& file);
    ProfileLock(ProfileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ProfileLock& operator=(ProfileLock&&) = delete;
    ~ProfileLock();

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_;
};

// Counts the profile files this process replaced, so that a value kept
// between calls is read again after the process's own writes.
extern std::atomic<std::uint64_t> profileWrites;

// Keeps the old file's permissions, and writes through a symbolic link to
// its target instead of replacing the link.
Result<void> replaceProfileFile(const std::string& path, const std::string& text);

}  // namespace plat::detail
