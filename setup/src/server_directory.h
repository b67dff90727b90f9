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

// Whether a server path is the media root, lies below it or holds it,
// compared by real paths with every link resolved: copying the media there
// would back up and overwrite the media's own files. The directory the files
// land in (the path up to its last '/', as the copy joins names to it) must
// not be on the media either. An empty media root is the root of the file
// system. A directory that does not exist is not on the media (its copy
// fails with a path error instead).
bool ServerPathOnMedia(const std::string& server, const std::string& mediaRoot);

// What Setup says when the server path is on the media; the technician then
// chooses again.
inline constexpr const char* kServerOnMediaText =
    "This directory is on the installation media, or holds it.  Choose the server directory, not a directory of "
    "the media.";

// What the Server Path window makes of the path typed into it (OK).
enum class ServerPathVerdict {
    NotCopied,         // empty: "The Files have not been copied." and the program ends
    AskLocalDisk,      // the product's usual local place: ask whether it is the server
    OnTheMedia,        // the media, in it or holding it: say so, and the window stays
    NotTheServer,      // no identifying file in it: say so, and the window stays
    Accepted,          // the server directory, as typed
};
ServerPathVerdict CheckServerPath(const std::string& typed, bool localDiskConfirmed, const std::string& mediaRoot);

// The local place a server directory usually is not: on this platform the
// product directory at the root of the workstation's own disk, "/CORVID32/"
// (compared without regard to case), where Windows had "C:\CORVID32\".
inline constexpr const char* kLocalProductDirectory = "/CORVID32/";

}  // namespace setup
