/*
 * Works out the directories the layer uses and creates directories on request. The lookups form a
 * chain: the system directory defaults to a place under the windows directory, which defaults to
 * one under the user's configuration directory, so overriding an outer one moves those inside it.
 * The environment is read afresh on each call, and the lookups create nothing themselves.
 */
#include "platform/config/directories.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

// Folds unset into empty, so callers treat a variable set to nothing as if it were missing.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string homeDirectory() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    // A service started without HOME still has a password entry.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null. The strings of the
    // entry live in buffer, so the path is copied out as the function returns.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return "/tmp";
}

// Calls mkdir first and looks afterwards, so a directory that another process creates at the same
// moment still counts as success. The message names the full requested path, not just the failing
// parent.
Result<void> makeOne(const std::string& dir, const std::string& requested) {
    if (mkdir(dir.c_str(), 0777) == 0) return success();
    // Saved at once, because the stat below may overwrite errno.
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return success();
        return Error::ofErrno(ENOTDIR, "cannot create directory " + requested + ": " + dir +
                                  " exists and is not a directory");
    }
    return Error::ofErrno(err, "cannot create directory " + requested + ": " + std::strerror(err));
}

}  // namespace

std::string userConfigDirectory() {
    std::string xdg = environment("XDG_CONFIG_HOME");
    if (!xdg.empty()) return withoutTrailingSlash(std::move(xdg));
    return joinPath(withoutTrailingSlash(homeDirectory()), ".config");
}

std::string windowsDirectory() {
    std::string dir = environment("CORVID_WINDOWS_DIR");
    if (!dir.empty()) return withoutTrailingSlash(std::move(dir));
    return joinPath(userConfigDirectory(), "corvid/windows");
}

// With just HOME=/home/user set, this gives /home/user/.config/corvid/windows/system.
std::string systemDirectory() {
    std::string dir = environment("CORVID_SYSTEM_DIR");
    if (!dir.empty()) return withoutTrailingSlash(std::move(dir));
    return joinPath(windowsDirectory(), "system");
}

std::string currentDirectory() {
    std::vector<char> buffer(256);
    for (;;) {
        // getcwd fails with ERANGE when the buffer is too small, so the loop doubles it until the
        // path fits.
        if (getcwd(buffer.data(), buffer.size())) return withoutTrailingSlash(buffer.data());
        if (errno != ERANGE) return {};   // e.g. the directory was removed
        buffer.resize(buffer.size() * 2);
    }
}

Result<void> ensureDirectory(const std::string& path) {
    if (path.empty()) return Error::ofErrno(EINVAL, "cannot create directory: the path is empty");
    // Parents first, one component at a time, so the error names the real reason.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // Skips the empty component between doubled slashes. For "/a//b/" the loop makes "/a" and
        // "/a//b", and the trailing slash leaves nothing for the last step.
        if (path[slash - 1] == '/') continue;
        if (auto made = makeOne(path.substr(0, slash), path); !made) return made;
    }
    if (path.back() == '/') return success();
    return makeOne(path, path);
}

std::string joinPath(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    if (name.empty()) return std::string(dir);
    std::string joined(dir);
    const bool dirEnds = dir.back() == '/';
    const bool nameStarts = name.front() == '/';
    // Exactly one slash ends up at the joint: "a/" and "/b" give "a/b", as do "a" and "b".
    if (dirEnds && nameStarts) {
        name.remove_prefix(1);
    } else if (!dirEnds && !nameStarts) {
        joined += '/';
    }
    joined += name;
    return joined;
}

std::string executableDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        // readlink cuts a long target without an error and adds no terminator. A result that fills
        // the buffer may therefore be incomplete, so only a shorter one is accepted.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(n));
            const std::size_t slash = path.rfind('/');
            if (slash == std::string::npos) return {};
            return slash == 0 ? "/" : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);   // the link may have been cut short
    }
}

}  // namespace plat
