// Where the product is installed, and the paths of its shared files.
//
// The product directory is recorded as "Corvid Path" in section "Settings" of
// corvid.ini in the Windows directory (the locator), so that every
// workstation sharing that file finds the product in the same place. A module
// runs FindProductPath() once when it loads; everything else asks
// ProductPath() and the helpers below, which build on what the search stored
// in the module's application object.
// Rules: run FindProductPath() after the application object has registered
// itself (module_app_access.h), or the result is not remembered and every
// path request reads the locator again. No function here reports an error:
// a path that cannot be found comes out empty and the paths built from it
// start at the root ("/viriza.ini"), where the reads find their defaults.
#pragma once

#include <string>

namespace support {

// Removes one trailing '/' and reports true; an empty path is left alone and
// reports false.
bool TrimPath(std::string& path);

// The configuration search: the recorded "Corvid Path", else the current
// directory, which is then recorded in the locator for the next load. The
// result is stored in the application object when there is one, and returned.
std::string FindProductPath();

// The product directory, with a trailing '/' when withSeparator is set.
std::string ProductPath(bool withSeparator);

std::string BankIniPath();      // <product directory>/viriza.ini
std::string HostDbPath();       // <product directory>/host.mdb

// "Corvid Path" as recorded in the locator right now, with one trailing '/'
// ("/" alone when it is not recorded). The audit log builds its file path on
// it; it neither falls back to the current directory nor records anything.
std::string AuditDirectory();

// The locator file's path: the Windows directory + "/corvid.ini".
std::string LocatorPath();

}  // namespace support
