#include "server_directory.h"

#include "platform/profile.h"

#include <sys/stat.h>

#include <cctype>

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

ServerPathVerdict CheckServerPath(const std::string& typed, bool localDiskConfirmed) {
    if (trimmed(typed).empty()) return ServerPathVerdict::NotCopied;
    if (!localDiskConfirmed && upper(typed) == kLocalProductDirectory) return ServerPathVerdict::AskLocalDisk;
    // Any one of them is enough. The path is taken as typed: one without its
    // trailing '/' only passes when a file of that joined name exists.
    for (const char* file : {"Tern.EXE", "ext.exe", "Avocet32.mdb", "branch.mdb", "Grebe.exe"})
        if (exists(typed + file)) return ServerPathVerdict::Accepted;
    return ServerPathVerdict::NotTheServer;
}

}  // namespace setup
