// supervisor's command line: the mailbox directory, where the answers come
// from (a script, one answer, or the terminal), and options that take their
// value as the next argument (--timeout 5000) or after '=' (--timeout=5000).
#pragma once

#include "answer_line.h"
#include "platform/base/result.h"

#include <optional>
#include <string>
#include <vector>

namespace supervisor {

struct Options {
    std::string mailbox;
    std::optional<std::string> script;     // --script FILE
    std::optional<std::string> answer;     // --answer TEXT: one answer, then end
    std::string pictures;                  // --pictures DIR; empty: the mailbox
    bool once = false;                     // end once one request is settled
    std::optional<int> timeoutMs;          // end when nothing comes for so long
    AnswerDefaults defaults;               // --name, --number
    bool help = false;
    bool version = false;
};

// `args` without the program name; an error names the option or argument and
// what it needs.
plat::Result<Options> ParseOptions(const std::vector<std::string>& args);

}  // namespace supervisor
