// Filling the translation map from the host database file (host.mdb).
//
// The engine's start-up load calls LoadHostCodes once; the hostdb tool's
// check calls it to show what the map would hold. On an error the rows read
// before it stay in the map, and the outcome says which of the two start-up
// messages the teller gets. A load succeeds only when the file is sound,
// HostCodes has at most kMaxHostCodeRows rows, and the installation ends up
// with a Sign-On entry.
#pragma once

#include "host/host_code_map.h"

#include <cstddef>
#include <string>

namespace marten {

inline constexpr const char* kHostDbNotFoundMessage =
    "The file host.mdb could not be found!  On-line operation is not possible.\n"
    "Please contact your system administrator.";
inline constexpr const char* kHostDbInvalidMessage =
    "The file host.mdb is invalid!  On-line operation is not possible.\n"
    "Please contact your system administrator.";

// The most rows HostCodes may hold. A branch's table has some fifty; every
// Marten process keeps the whole map, so a table far larger is refused.
inline constexpr std::size_t kMaxHostCodeRows = 10000;

enum class HostDbFailure { None, NotFound, Invalid };

struct HostCodeLoad {
    HostDbFailure failure = HostDbFailure::None;
    std::string detail;         // for the trace: what failed, on which file, table, row or column
    std::size_t rowsRead = 0;   // rows applied to the map before the end or the error

    bool ok() const { return failure == HostDbFailure::None; }
    // The message for the teller: kHostDbNotFoundMessage or
    // kHostDbInvalidMessage, or null when the load succeeded.
    const char* Message() const;
};

// Empties the map, then applies every row of HostCodes in path for the
// installation.
HostCodeLoad LoadHostCodes(const std::string& path, HostInstallation installation, CHostCodeMap& map);

}  // namespace marten
