// How every log file of the support library is opened: for writing only,
// never through a symbolic link at its final name (a link there means the
// line is lost, as with any file that cannot be opened), never a FIFO or a
// device, and created readable and writable by its owner alone, since a
// trace may hold what a teller typed.
#pragma once

#include <string>

namespace support {

enum class LogOpen {
    Append,           // at the end, created when missing
    CreateNew,        // only when missing (fails with EEXIST otherwise), at the end
    AppendExisting,   // at the end, never created
    Truncate,         // emptied, created when missing
};

// A descriptor (O_CLOEXEC), or -1 with errno set.
int openLogFile(const std::string& path, LogOpen how);

}  // namespace support
