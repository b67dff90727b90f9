// hostsim's command line.
//
// ParseOptions() checks every value and every combination, so that main()
// never starts with a half-understood command line; HelpText() is what
// --help prints and lists every option.
#pragma once

#include "result.h"
#include "rules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hostsim {

struct Options {
    std::string listen = "127.0.0.1:2323";
    bool listenGiven = false;
    bool stdio = false;
    bool once = false;
    bool noLogin = false;
    bool quiet = false;
    bool help = false;
    bool version = false;                    // print the product's version and exit
    bool check = false;                      // read the rules, report, exit
    std::optional<std::string> rulesFile;
    std::optional<std::string> requestLog;
    std::optional<std::string> loginFile;
    std::optional<std::string> logFile;      // diagnostics; default stderr (none with --stdio)
    std::optional<std::string> time;         // fixed host time for every reply
    bool clockTime = false;                  // --time clock: the clock even if the rules fix a time
    Faults globals;                          // --delay, --split, --pause
    std::optional<std::uint32_t> seed;
    std::size_t maxSessions = 8;
};

// `args` without the program name.
Result<Options> ParseOptions(const std::vector<std::string>& args);

std::string HelpText();

}  // namespace hostsim
