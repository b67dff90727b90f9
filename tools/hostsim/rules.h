// The rules that decide how the simulated host answers: which requests a
// rule takes, the reply pages it gives, and the faults it injects.
//
// The rules file is read once at start-up (rules_parser) into a RuleSet that
// never changes afterwards, so sessions share it without locking. Rule order
// is the file's: the first rule whose conditions match answers; the rule
// without conditions is the default and answers what no other takes.
#pragma once

#include "reply_page.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hostsim {

using Millis = std::chrono::milliseconds;

// One request field compared with a pattern: '*' matches any run of
// characters, '?' any one character.
struct Condition {
    std::size_t position = 0;
    std::size_t length = 0;
    std::string pattern;
    std::string label;   // "code", "account", "at 14", for the diagnostic log
};

// One "when" line: all of its conditions must hold. `malformed` takes the
// requests that are not a 191-character "CORVD" record.
struct Match {
    std::vector<Condition> all;
    bool malformed = false;
};

struct IacInsert {
    std::optional<std::size_t> offset;   // before this reply character; none: after the whole reply
    std::string bytes;                   // the raw command, IAC first
    bool split = false;                  // a segment boundary right after the IAC
};

struct Faults {
    std::optional<Millis> delay;          // before the reply
    std::optional<std::size_t> split;     // segment size in bytes
    std::optional<Millis> pause;          // between segments
    std::vector<IacInsert> iac;
    std::optional<std::size_t> closeAfter;   // reply characters sent before the connection is closed
    bool silence = false;                    // never answer
    std::optional<std::size_t> garbage;      // random characters instead of the reply
    bool garbageBinary = false;              // any byte value, not only printable ones
};

struct Rule {
    std::string name;
    int line = 0;                     // where it starts in the rules file
    std::vector<Match> when;          // any of them; empty: the default rule
    std::vector<ReplyPage> pages;     // answered one by one: the first now, the next on a next-page request
    Faults faults;
};

struct RuleSet {
    std::vector<Rule> rules;          // in file order, without the default
    Rule fallback;                    // the default rule
    std::optional<std::string> time;  // fixed host time; none: the clock
    std::string banner = "\r\nhostsim: simulated bank host\r\n\r\n";
    std::string greeting = "hostsim ready~E";   // once the session takes requests; the client waits for its "~E"
};

// The name of the default rule a rules file without one gets. The log names
// the rule that answered each request, so no rule of a file may take it.
inline constexpr const char* kBuiltInRuleName = "built-in";

// The rule set used without a rules file: every request is accepted.
RuleSet BuiltInRules();

}  // namespace hostsim
