// hostdb check: whether a host database would load, and what the host
// module's translation map would then hold for an installation.
#pragma once

#include "host/host_code_map.h"

#include <ostream>
#include <string>

namespace hostdb {

// Exit statuses of hostdb check.
inline constexpr int kCheckGood = 0;             // loads, every special entry there
inline constexpr int kCheckUnusable = 1;         // missing or invalid: the host would stay off-line
inline constexpr int kCheckSpecialsMissing = 3;  // loads, but some special entries are missing

// Writes the report to out (problems to err) and answers the exit status.
int CheckHostDb(const std::string& path, marten::HostInstallation installation, std::ostream& out, std::ostream& err);

}  // namespace hostdb
