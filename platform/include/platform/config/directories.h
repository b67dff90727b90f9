// The directories a Windows program takes for granted, as this platform knows
// them.
//
// The Windows directory is $CORVID_WINDOWS_DIR, else ~/.config/corvid/windows;
// the System directory is $CORVID_SYSTEM_DIR, else <Windows directory>/system.
// Both are read from the environment on every call, so a test may point them
// elsewhere. The plain getters never touch the disk; a caller that is about to
// write asks for ensureDirectory() first and reports its error.
#pragma once

#include "platform/base/result.h"

#include <string>
#include <string_view>

namespace plat {

std::string windowsDirectory();   // no trailing '/'
std::string systemDirectory();    // no trailing '/'
std::string currentDirectory();   // the process's working directory, no trailing '/' (but "/" itself)
std::string userConfigDirectory();  // $XDG_CONFIG_HOME, else ~/.config

// Creates the directory and its missing parents. The error names the path and
// the reason ("cannot create directory /x/y: Permission denied").
Result<void> ensureDirectory(const std::string& path);

// "a" + "/" + "b", without doubling a separator that is already there.
std::string joinPath(std::string_view dir, std::string_view name);

// The directory of the running program (from /proc/self/exe), empty when unknown.
std::string executableDirectory();

}  // namespace plat
