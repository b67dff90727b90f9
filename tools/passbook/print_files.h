// Where the stand-in writes, and how: the passbook log (one JSON line per
// call) and the page file beside it.
//
// Each record is handed whole to write() on a file opened with
// O_APPEND and O_NOFOLLOW. A new file is created with mode 0600 whatever the
// umask (both hold customers' amounts); a file that is there keeps the mode
// its owner gave it. A symbolic link at the name is refused rather than
// followed, so the log cannot be pointed at another file.
#pragma once

#include "platform/base/result.h"

#include <string>
#include <string_view>

namespace siskin {

inline constexpr const char* kLogVariable = "SISKIN_PASSBOOK_LOG";
inline constexpr const char* kDefaultLogName = "passbook.jsonl";
inline constexpr const char* kPageFileName = "passbook.txt";

struct PrintFiles {
    std::string strLog;
    std::string strPages;
};

// $SISKIN_PASSBOOK_LOG, else passbook.jsonl, made absolute against the
// current directory now; the pages go to passbook.txt in the log's directory
// (passbook-pages.txt if the log itself is named passbook.txt).
PrintFiles LocatePrintFiles();

plat::Result<void> AppendToFile(const std::string& path, std::string_view bytes);

// The file's bytes; "" when it does not exist.
plat::Result<std::string> ReadExisting(const std::string& path);

}  // namespace siskin
