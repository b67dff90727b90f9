/*
 * Reads tellers from ID:PASSWORD:LEVEL text and answers an ID and password with a level or a
 * refusal. LoadVerifyFile checks and reads a file, then hands its text to ParseVerifyText, which
 * splits it into lines and sends those that are neither blank nor comments through
 * ParseVerifyEntry to VerifyTable::add. Parsing brings IDs to the four-digit form, and both the
 * duplicate check and the lookup depend on that because they compare IDs as text. The first bad
 * line ends the load.
 */
#include "verify_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tellerctl {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The teller ID as the override dialog sends it, or empty when it is none.
std::string fourDigitId(std::string_view text) {
    // Leading zeros go first, but the last character stays: "00007" becomes "7" and then "0007",
    // while "000" becomes "0" and is refused.
    std::string_view digits = text;
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (!allDigits(digits) || digits.size() > 4 || digits == "0") return {};
    std::string id(4 - digits.size(), '0');
    return id.append(digits);
}

// A word of the input, quoted for a message that goes to a terminal.
std::string quoted(std::string_view word) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char c : word) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "\"";
}

bool parseLevel(std::string_view text, std::int32_t& level) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative || (!text.empty() && text.front() == '+')) text.remove_prefix(1);
    // At most ten digits, so the sum below cannot overflow a long long before the range check.
    // Leading zeros count towards the ten. `level` is written only on success.
    if (!allDigits(text) || text.size() > 10) return false;
    long long n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    if (negative) n = -n;
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return false;
    level = static_cast<std::int32_t>(n);
    return true;
}

// Compares in full whatever the first difference, so the time taken does
// not tell how much of a guess was right.
bool sameText(std::string_view a, std::string_view b) {
    unsigned char differ = a.size() == b.size() ? 0 : 1;
    // The loop runs over `a`, the stored password, and reads 0 past the end of `b`. The lengths
    // are compared above, so a `b` that differs only by a trailing NUL is still refused.
    for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    return differ == 0;
}

}  // namespace

plat::Result<void> VerifyTable::add(VerifyEntry entry) {
    for (const VerifyEntry& e : entries_)
        if (e.tellerId == entry.tellerId) return plat::Error::plain("teller " + entry.tellerId + " is given twice");
    entries_.push_back(std::move(entry));
    return plat::success();
}

// The ID must already have its four digits: "7" does not find "0007".
std::int32_t VerifyTable::answer(std::string_view tellerId, std::string_view password) const {
    for (const VerifyEntry& e : entries_)
        if (e.tellerId == tellerId) return sameText(e.password, password) ? e.level : kNotAccepted;
    return kNotAccepted;
}

plat::Result<VerifyEntry> ParseVerifyEntry(std::string_view text) {
    // "7:a:b:4" gives ID 7, password "a:b" and level 4. "7:4" has a single colon, so first equals
    // last and it is refused; "7::4" has an empty password.
    std::size_t first = text.find(':');
    std::size_t last = text.rfind(':');
    if (first == std::string_view::npos || first == last)
        return plat::Error::plain("expected ID:PASSWORD:LEVEL, such as 7:secret:4");
    std::string_view id = text.substr(0, first);
    VerifyEntry entry;
    entry.tellerId = fourDigitId(id);
    if (entry.tellerId.empty())
        return plat::Error::plain("the teller ID must be a number from 1 to 9999, got " + quoted(id));
    entry.password = std::string(text.substr(first + 1, last - first - 1));
    std::string_view level = text.substr(last + 1);
    if (!parseLevel(level, entry.level))
        return plat::Error::plain("the level of teller " + entry.tellerId + " must be an integer, got " + quoted(level));
    return entry;
}

plat::Result<void> LoadVerifyFile(const std::string& path, VerifyTable& table) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return plat::Error::ofErrno(errno, path + ": " + std::strerror(errno));
    // The checks look at the open descriptor, not the path, so they hold for the very file that is
    // read.
    struct stat st {};
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Any permission bit for group or others refuses the file, not just read: 0640 & 077 leaves
    // 040.
    bool othersShutOut = regular && (st.st_mode & 077) == 0;
    std::string text;
    bool fits = false;
    if (othersShutOut) {
        char buf[4096];
        ssize_t n = 0;
        while ((n = read(fd, buf, sizeof buf)) > 0 && text.size() <= kMaxFileBytes)
            text.append(buf, static_cast<std::size_t>(n));
        // A read error leaves n at -1 and an oversized file leaves the loop with too much text;
        // both end as "cannot be read whole".
        fits = n == 0 && text.size() <= kMaxFileBytes;
    }
    close(fd);
    if (!regular) return plat::Error::plain(path + ": not a regular file");
    if (!othersShutOut) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return plat::Error::plain(path + ": group or others may read it (mode " + mode + "); chmod 600 it");
    }
    if (!fits) return plat::Error::plain(path + ": cannot be read whole (at most 64 KiB)");
    return ParseVerifyText(text, path, table);
}

plat::Result<void> ParseVerifyText(std::string_view text, const std::string& source, VerifyTable& table) {
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // The CR goes before the blank test, so that a line holding only CR LF is skipped as
        // blank.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string where = source + ":" + std::to_string(lineNumber) + ": ";
        auto entry = ParseVerifyEntry(line);
        if (!entry) return plat::Error::plain(where + entry.error().message);
        // Lines before a failing one have already been added and stay in the table.
        if (auto added = table.add(std::move(entry).value()); !added)
            return plat::Error::plain(where + added.error().message);
    }
    return plat::success();
}

}  // namespace tellerctl
