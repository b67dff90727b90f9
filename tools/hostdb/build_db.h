// hostdb build: a host database made from a readable SQL file.
//
// The SQL runs in a new SQLite file beside the output; only when it ran
// without error and the result loads as the host module would load it does
// that file take the output's name (a rename, so a reader never sees half a
// file). The SQL may create and fill tables, nothing else: it cannot attach
// other files, set pragmas or load extensions.
#pragma once

#include "platform/base/result.h"

#include <cstddef>
#include <string>

namespace hostdb {

struct BuildResult {
    std::size_t rows = 0;   // rows of HostCodes in the file built
};

// force: replace an existing output; without it an existing output is an
// error and is left as it was.
plat::Result<BuildResult> BuildHostDb(const std::string& sqlPath, const std::string& outPath, bool force);

}  // namespace hostdb
