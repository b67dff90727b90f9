// Reading and replacing a profile file whole.
//
// Reads for lookups treat any failure as a missing file. Reads before an
// update tell "missing" (the update creates the file) from "there but
// unreadable" (the update must fail rather than replace what it could not
// read). A replacement is written to a temporary file in the same directory
// and renamed over the old one, so a reader or a crash sees the old file or
// the new one, never half of either.
#pragma once

#include "platform/result.h"

#include <optional>
#include <string>

namespace plat::detail {

std::optional<std::string> readProfileText(const std::string& path);

// nullopt inside: the file does not exist.
Result<std::optional<std::string>> readProfileForUpdate(const std::string& path);

// Keeps the old file's permissions, and writes through a symbolic link to
// its target instead of replacing the link.
Result<void> replaceProfileFile(const std::string& path, const std::string& text);

}  // namespace plat::detail
