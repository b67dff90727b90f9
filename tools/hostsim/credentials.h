// Where the login's user name and password come from: a file named by
// --login-file, or the environment variable HOSTSIM_LOGIN, never the command
// line (every user of the machine can read a command line).
//
// Both hold one line USER:PASSWORD. The file must not be readable by group
// or others, as ssh insists for its keys. The password is kept only in the
// returned value and never written anywhere.
#pragma once

#include "login_dialog.h"
#include "result.h"

#include <optional>
#include <string>
#include <string_view>

namespace hostsim {

inline constexpr const char* kLoginVariable = "HOSTSIM_LOGIN";

// "USER:PASSWORD", one line (a final line end is allowed).
Result<Credentials> ParseCredentials(std::string_view text, std::string_view source);

// From the file if one is named, else from `environmentValue` if set, else none.
Result<std::optional<Credentials>> LoadCredentials(const std::optional<std::string>& file,
                                                   const char* environmentValue);

}  // namespace hostsim
