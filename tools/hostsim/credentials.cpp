/*
 * Reads a login and refuses one that is malformed or kept in a file open to others.
 * LoadCredentials picks the source, and both sources end in ParseCredentials, whose errors name
 * the source but do not quote the text, so the password stays out of messages.
 */
#include "credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hostsim {

Result<Credentials> ParseCredentials(std::string_view text, std::string_view source) {
    std::string where(source);
    // LF goes before CR, so "u:p\r\n" loses both; a second line end is left over and refused
    // below.
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos)
        return Error{where + ": expected one line USER:PASSWORD"};
    // The first colon divides, so a password may hold colons: "ann:a:b" gives user ann and
    // password a:b.
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return Error{where + ": expected USER:PASSWORD (no ':' found)"};
    Credentials c{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
    if (c.user.empty()) return Error{where + ": the user name is empty"};
    if (c.password.empty()) return Error{where + ": the password is empty"};
    return c;
}

Result<std::optional<Credentials>> LoadCredentials(const std::optional<std::string>& file,
                                                   const char* environmentValue) {
    // A named file wins, and its failure is an error with no fallback to the variable. A variable
    // that is set but empty is an error too, not an absent login.
    if (!file) {
        if (!environmentValue) return std::optional<Credentials>();
        auto c = ParseCredentials(environmentValue, kLoginVariable);
        if (!c) return c.error();
        return std::optional<Credentials>(std::move(c).value());
    }
    int fd = open(file->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Error{*file + ": cannot open the login file: " + std::strerror(errno)};
    struct stat st {};
    std::string text;
    // Checked on the open descriptor, so the file examined is the file read even if the path is
    // renamed meanwhile.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && (st.st_mode & 077) == 0) {
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        // A full buffer counts as too long, so 4095 bytes is the most accepted.
        ok = n >= 0 && static_cast<std::size_t>(n) < sizeof buf;
        if (ok) text.assign(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    if (ok && (st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return Error{*file + ": group or others may read it (mode " + mode + "); chmod 600 it"};
    }
    if (!ok) return Error{*file + ": not a regular file under 4 KiB"};
    auto c = ParseCredentials(text, *file);
    if (!c) return c.error();
    return std::optional<Credentials>(std::move(c).value());
}

}  // namespace hostsim
