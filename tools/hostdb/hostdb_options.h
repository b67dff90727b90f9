// hostdb's command line: a command word, its files, and options that take
// their value as the next argument (--host 3) or after '=' (--host=3).
#pragma once

#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hostdb {

enum class Command { None, Build, Check };

struct Options {
    Command command = Command::None;
    std::vector<std::string> files;   // build: SQLFILE OUT; check: FILE
    bool force = false;               // build: replace OUT when it exists
    std::int32_t hostId = 0;          // check: the installation's host type
    std::int32_t bankId = 0;          // check: the installation's bank
    bool help = false;
    bool version = false;             // print the product's version and exit
};

// `args` without the program name; an error names the option or argument and
// what it needs.
plat::Result<Options> ParseOptions(const std::vector<std::string>& args);

}  // namespace hostdb
