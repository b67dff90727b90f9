// Copying one file for Setup: never through a symbolic link, written to a
// temporary file in the target's directory and renamed over the target, with
// the source's modification time and permission bits. Answers 0, or the
// errno of the step that failed (the temporary file is then removed).
#pragma once

#include <string>

namespace setup {

int CopyFileSafely(const std::string& source, const std::string& target);

}  // namespace setup
