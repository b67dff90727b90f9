#include "server_directory.h"

#include "platform/config/profile.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>

namespace setup {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string setting(const char* file, const char* key) {
    return plat::getProfileString(file, "Settings", key, "", 254);
}

// The real path of a directory, or empty when it cannot be resolved.
std::string realDirectory(const std::string& path) {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return {};
    return resolved;
}

// Whether a real path is the directory or below it.
bool within(const std::string& path, const std::string& dir) {
    if (dir == "/") return true;
    return path.compare(0, dir.size(), dir) == 0 && (path.size() == dir.size() || path[dir.size()] == '/');
}

}  // namespace

std::string SettingDirectory(std::string value) {
    if (const std::size_t nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
    const std::size_t last = value.find_last_not_of(' ');
    if (last != std::string::npos && value[last] == '/') return value;
    return trimmed(value) + "/";
}

std::string ServerDirectoryFromSettings(Product product) {
    std::string value;
    if (product == Product::Corvid) {
        value = setting("Corvid.ini", "File Server Directory");
        if (value.empty()) value = setting("Grebe.ini", "File Server Directory");
    } else {
        value = setting("AVOCET32.ini", "LocationofMainDrive");
    }
    return value.empty() ? std::string() : SettingDirectory(value);
}

bool ServerPathOnMedia(const std::string& server, const std::string& mediaRoot) {
    const std::string media = realDirectory(mediaRoot.empty() ? "/" : mediaRoot);
    if (media.empty()) return false;
    // The path as typed: the media, in it or holding it.
    if (const std::string typed = realDirectory(server); !typed.empty())
        if (within(typed, media) || within(media, typed)) return true;
    // Where the files land: a path without its trailing '/' puts them beside
    // it, joined to its last name, and that directory must not be the
    // media's either.
    const std::size_t slash = server.rfind('/');
    const std::string landing = realDirectory(slash == std::string::npos ? "." : server.substr(0, slash + 1));
    return !landing.empty() && within(landing, media);
}

ServerPathVerdict CheckServerPath(const std::string& typed, bool localDiskConfirmed, const std::string& mediaRoot) {
    if (trimmed(typed).empty()) return ServerPathVerdict::NotCopied;
    if (!localDiskConfirmed && upper(typed) == kLocalProductDirectory) return ServerPathVerdict::AskLocalDisk;
    if (ServerPathOnMedia(typed, mediaRoot)) return ServerPathVerdict::OnTheMedia;
    // Any one of them is enough. The path is taken as typed: one without its
    // trailing '/' only passes when a file of that joined name exists.
    for (const char* file : {"Tern.EXE", "ext.exe", "Avocet32.mdb", "branch.mdb", "Grebe.exe"})
        if (exists(typed + file)) return ServerPathVerdict::Accepted;
    return ServerPathVerdict::NotTheServer;
}

}  // namespace setup
