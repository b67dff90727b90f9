/*
 * Finds, reads and edits single values in INI files given by path or bare file name. A lookup
 * resolves the name, reads and parses the whole file, and falls back to the caller's default when
 * the file or key cannot be had. Writes and deletes check their names first, then hand an edit to
 * editProfile, which replaces the file only if the edit altered its text.
 */
#include "platform/config/profile.h"

#include "config/ini_document.h"
#include "base/text_compare.h"
#include "platform/config/directories.h"
#include "config/profile_file.h"

#include <cerrno>
#include <dirent.h>
#include <limits>
#include <sys/stat.h>

namespace plat {
namespace {

using detail::equalsNoCase;
using detail::IniDocument;
using detail::trimBlanks;

// stat() follows links, so a link to a regular file counts; a path that cannot be examined does
// not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entry of dir whose name matches name without case; the exact spelling
// wins, then the first in byte order so that the choice does not depend on
// the order readdir happens to return.
std::optional<std::string> findNoCase(const std::string& dir, std::string_view name) {
    // An exact match is settled here without listing the directory.
    if (isRegularFile(joinPath(dir, name))) return std::string(name);
    DIR* stream = opendir(dir.c_str());
    if (!stream) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(stream)) {
        const std::string_view candidate = entry->d_name;
        // Asked for "win.ini" with "WIN.INI" and "Win.ini" present, this picks "WIN.INI", as 'I'
        // sorts before 'i'. Names that could not beat the best so far are dropped before the
        // costlier isRegularFile call.
        if (!equalsNoCase(candidate, name) || (best && *best <= candidate)) continue;
        if (isRegularFile(joinPath(dir, candidate))) best = std::string(candidate);
    }
    closedir(stream);
    return best;
}

Error invalidName(std::string_view what, std::string_view name, std::string_view why) {
    return Error::ofErrno(EINVAL, "invalid profile " + std::string(what) + " name '" + std::string(name) +
                             "': " + std::string(why));
}

// Names that, written out, would read back as something else.
Result<void> checkSection(std::string_view section) {
    if (section.empty()) return invalidName("section", section, "it is empty");
    // "a]b" would be written as "[a]b]" and read back as section "a"; a line break would split the
    // header in two.
    if (section.find_first_of("]\r\n") != std::string_view::npos) {
        return invalidName("section", section, "it holds ']' or a line break");
    }
    return success();
}

Result<void> checkKey(std::string_view key) {
    if (key.empty()) return invalidName("key", key, "it is empty");
    if (key.find_first_of("=\r\n") != std::string_view::npos) {
        return invalidName("key", key, "it holds '=' or a line break");
    }
    // Such a line would read back as a section header or a comment. The test looks at the first
    // character only, so callers trim the key beforehand, as parseLine trims the line.
    if (key.front() == '[' || key.front() == ';') {
        return invalidName("key", key, "it starts with '[' or ';'");
    }
    return success();
}

// Applies edit to the file's document and writes it back when it changed.
// An edit that changes nothing (setting a value it already has, deleting
// what is not there) is done at the first read, unlocked; one that changes
// the file is done again under the file's lock, on what the file holds then.
template <class Edit>
Result<void> editProfile(std::string_view fileName, Edit edit) {
    const std::string path = resolveProfilePath(fileName);
    // The lock and the new file are both placed by the link's target, so writers that come through
    // a link and those that use the real path share one lock.
    auto target = detail::profileTarget(path);
    if (!target) return target.error();
    const std::string& file = target.value();
    // Gives the new text, or nullopt when there is nothing to write; a missing file is edited as
    // empty text. It may run twice, each time on a new document, so edit must give the same change
    // when repeated.
    auto changedText = [&]() -> Result<std::optional<std::string>> {
        auto existing = detail::readProfileForUpdate(file);
        if (!existing) return existing.error();
        const std::string before = existing.value().value_or("");
        IniDocument document(before);
        edit(document);
        std::string after = document.text();
        // Unchanged also covers deleting from a missing file: nothing is created.
        if (after == before) return std::optional<std::string>{};
        return std::optional<std::string>{std::move(after)};
    };
    auto first = changedText();
    if (!first) return first.error();
    if (!first.value()) return success();
    auto lock = detail::ProfileLock::acquire(file);
    if (!lock) return lock.error();
    // Another process may have changed the file between the first read and the lock, so writing
    // the first result could undo its change. It may also have made this very edit, which leaves
    // nothing to write.
    auto locked = changedText();
    if (!locked) return locked.error();
    if (!locked.value()) return success();
    // The lock is a local, so it is held until the replacement is finished.
    return detail::replaceProfileFile(file, *locked.value());
}

}  // namespace

// Only the last component is matched without case; the directories in a path must be spelled
// exactly. With "app.ini" on disk, "/etc/App.ini" gives "/etc/app.ini". When nothing matches, the
// requested spelling is kept, which is the name a write then creates.
std::string resolveProfilePath(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string_view::npos) {
        const std::string dir = windowsDirectory();
        return joinPath(dir, findNoCase(dir, fileName).value_or(std::string(fileName)));
    }
    const std::string_view base = fileName.substr(slash + 1);
    if (base.empty()) return std::string(fileName);
    // For "/app.ini" the part before the slash is empty, so the root has to be named outright.
    const std::string dir = slash == 0 ? "/" : std::string(fileName.substr(0, slash));
    const auto match = findNoCase(dir, base);
    if (!match || *match == base) return std::string(fileName);
    return joinPath(dir, *match);
}

std::string getProfileString(std::string_view fileName, std::string_view section,
                             std::string_view key, std::string_view defaultValue,
                             std::size_t maxChars) {
    // The default stands unless a value is found. A key that is present with an empty value gives
    // the empty text, not the default.
    std::string result(defaultValue);
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!section.empty() && !key.empty()) {
        if (const auto text = detail::readProfileText(resolveProfilePath(fileName))) {
            if (auto value = IniDocument(*text).value(section, key)) result = std::move(*value);
        }
    }
    // The limit counts bytes and cuts the default as well.
    if (result.size() > maxChars) result.resize(maxChars);
    return result;
}

int getProfileInt(std::string_view fileName, std::string_view section, std::string_view key,
                  int defaultValue) {
    // With an empty default, a missing key and an empty value both end in defaultValue below.
    const std::string text = getProfileString(fileName, section, key, "");
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    // A digit must follow the optional sign directly, so "-" and "abc" give the default. Whatever
    // follows the digits is ignored: "12abc" gives 12.
    if (at == text.size() || text[at] < '0' || text[at] > '9') return defaultValue;
    // Accumulate the magnitude as a negative number so INT_MIN fits.
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 - (text[at] - '0');
        // Checking after every digit also keeps the long long from overflowing, however long the
        // number is. "2147483648" passes here, as its negative fits, and is turned down by the
        // check for positive numbers below.
        if (value < std::numeric_limits<int>::min()) return defaultValue;   // out of range
    }
    if (!negative) {
        if (-value > std::numeric_limits<int>::max()) return defaultValue;
        value = -value;
    }
    return static_cast<int>(value);
}

Result<void> writeProfileString(std::string_view fileName, std::string_view section,
                                std::string_view key, std::string_view value) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (auto ok = checkSection(section); !ok) return ok;
    if (auto ok = checkKey(key); !ok) return ok;
    // The rest of such a value would become a line of its own in the file, perhaps a key or a
    // header.
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        return Error::ofErrno(EINVAL, "cannot write profile key '" + std::string(key) +
                                 "': the value holds a line break");
    }
    return editProfile(fileName, [&](IniDocument& doc) { doc.setValue(section, key, value); });
}

Result<void> deleteProfileKey(std::string_view fileName, std::string_view section,
                              std::string_view key) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (auto ok = checkSection(section); !ok) return ok;
    return editProfile(fileName, [&](IniDocument& doc) {
        // An empty key means the whole section. Other keys need no checkKey: one holding '='
        // matches no line, so it deletes nothing.
        if (key.empty()) {
            doc.removeSection(section);
        } else {
            doc.removeKey(section, key);
        }
    });
}

std::vector<std::string> profileSections(std::string_view fileName) {
    const auto text = detail::readProfileText(resolveProfilePath(fileName));
    if (!text) return {};
    return IniDocument(*text).sectionNames();
}

}  // namespace plat
