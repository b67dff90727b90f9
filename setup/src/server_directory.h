// Where Setup copies a product's files on the branch's file server: the
// directory the workstation's settings name, or the one the technician
// types into the Server Path window, checked against the files that
// identify a server directory.
#pragma once

#include <string>

namespace setup {

enum class Product { Corvid, Avocet };

// A directory read from a settings file: cut at its first NUL; when its last
// non-blank character is not '/', trimmed of blanks with a '/' appended.
std::string SettingDirectory(std::string value);

// The product's server directory from the Windows directory's settings:
// Corvid from "File Server Directory" of Corvid.ini, else of Grebe.ini;
// Avocet from "LocationofMainDrive" of AVOCET32.ini. Empty when none names
// one: the Server Path window then asks.
std::string ServerDirectoryFromSettings(Product product);

// What the Server Path window makes of the path typed into it (OK).
enum class ServerPathVerdict {
    NotCopied,         // empty: "The Files have not been copied." and the program ends
    AskLocalDisk,      // the product's usual local place: ask whether it is the server
    NotTheServer,      // no identifying file in it: say so, and the window stays
    Accepted,          // the server directory, as typed
};
ServerPathVerdict CheckServerPath(const std::string& typed, bool localDiskConfirmed);

// The local place a server directory usually is not: on this platform the
// product directory at the root of the workstation's own disk, "/CORVID32/"
// (compared without regard to case), where Windows had "C:\CORVID32\".
inline constexpr const char* kLocalProductDirectory = "/CORVID32/";

}  // namespace setup
