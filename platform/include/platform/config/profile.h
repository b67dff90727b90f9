// INI files ("profiles") with the behaviour of the Windows profile functions.
//
// Who calls it: every module reads its settings here, and the automation
// registry is stored as a profile.
//
// Rules a caller relies on:
// - A missing file, section or key reads as the default; so does a malformed
//   line, which is never lost when the file is written back.
// - Section and key names compare without regard to case.
// - A bare file name ("Corvid.ini") means that file in the Windows directory,
//   and the lookup of an existing file ignores case, so Corvid.ini, CORVID.INI
//   and corvid.ini are one file. A name with a '/' is a path and is used as is
//   (its last component is still matched without case).
// - Files are read and written whole on every call; nothing is cached.
// - An update is a read, an edit and a rename done under an advisory lock on
//   "<file>.lock" beside the file, so processes updating one file at once
//   keep each other's changes. The lock file stays (see profile_file.h).
#pragma once

#include "platform/base/result.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The path a profile name stands for: an existing file matched without case,
// else the name as given (in the Windows directory when bare).
std::string resolveProfilePath(std::string_view fileName);

// The value of key in section, at most maxChars characters, else defaultValue
// (also cut to maxChars). Surrounding blanks, and one pair of matching quotes
// around the value, are removed as Windows does.
std::string getProfileString(std::string_view fileName, std::string_view section,
                             std::string_view key, std::string_view defaultValue,
                             std::size_t maxChars = 4096);

// The leading integer of the value, with its sign; the default when the key is
// missing or its value does not start with an integer.
int getProfileInt(std::string_view fileName, std::string_view section,
                  std::string_view key, int defaultValue);

// Sets key in section, creating the file, the section or the key as needed and
// keeping every other line as it was. The file's directory must exist.
Result<void> writeProfileString(std::string_view fileName, std::string_view section,
                                std::string_view key, std::string_view value);

// Removes a key (or, with an empty key, a whole section). A missing key is
// not an error.
Result<void> deleteProfileKey(std::string_view fileName, std::string_view section,
                              std::string_view key);

// The names of the sections, in file order.
std::vector<std::string> profileSections(std::string_view fileName);

// One integer setting kept between calls, for a value asked for on every call
// of a path the teller feels (reading the file each time costs some 30 us).
// value() reads the file again when the file name differs from the last
// call, after this process wrote any profile, after refresh(), and when the
// kernel's watch on the file's directory reports a change or the Windows
// directory (for a bare name) is another one. Those two are looked at no
// more than every 100 ms of plat::clock() (its coarse count, which lags by a
// few ms), so another process's change is
// seen within that time.
class WatchedProfileInt {
public:
    WatchedProfileInt(std::string section, std::string key, int defaultValue);
    ~WatchedProfileInt();
    WatchedProfileInt(const WatchedProfileInt&) = delete;
    WatchedProfileInt& operator=(const WatchedProfileInt&) = delete;

    int value(std::string_view fileName);
    void refresh();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace plat
