// The two dump files beside a module's trace: "trandump.txt", the last
// invalid host reply (emptied, then written whole), and "pbtrace.txt", the
// passbook pages the host sent (appended). They are opened as every log
// file is: never through a symbolic link, created for their owner alone,
// since they hold customers' data.
#pragma once

#include "platform/base/result.h"

#include <string>
#include <string_view>

namespace support {

enum class DumpMode { Replace, Append };

plat::Result<void> WriteDumpFile(const std::string& path, std::string_view bytes, DumpMode mode);

}  // namespace support
