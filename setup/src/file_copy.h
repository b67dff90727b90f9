// Copying one file for Setup: never through a symbolic link, written to a
// temporary file in the target's directory and renamed over the target, with
// the source's modification time and permission bits (never its setuid,
// setgid or sticky bit). The file is synced before the rename and the
// directory after it. Answers 0, or the errno of the step that failed (the
// temporary file is then removed); a source that changed while it was read
// (its size, modification or change time) is EAGAIN, and the target stays
// as it was.
#pragma once

#include <functional>
#include <string>

namespace setup {

// Which of the two files a failed copy was about: the source when it could
// not be opened or read or changed while it was read, the target when its
// directory would not take the temporary file, the write, the rename or the
// sync.
enum class CopySide { Source, Target };

// failedSide, when given, is set on a failure (and left alone on success).
int CopyFileSafely(const std::string& source, const std::string& target, CopySide* failedSide = nullptr);

// A test's hand inside a copy, to change the source between two blocks
// without a race: called with the source's path after each block is
// written. The program never sets one; an empty hook removes it.
using BlockCopiedHook = std::function<void(const std::string& source)>;
void SetBlockCopiedHook(BlockCopiedHook hook);

}  // namespace setup
