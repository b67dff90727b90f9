// Reads a rules file into a RuleSet.
//
// The format is line-based; docs/tools/hostsim.md describes it with
// examples. The parser goes on after an error so that one run reports every
// bad line ("rules.txt:12: kind: expected ..."), and returns either the whole
// rule set or the errors, never a partly read set: a host that silently drops
// a rule answers the wrong thing later.
//
// Nothing in a rules file names another file or a command: a rule can only
// shape the bytes of a reply.
#pragma once

#include "result.h"
#include "rules.h"

#include <string_view>

namespace hostsim {

// `source` names the text in messages (the file's path).
Result<RuleSet> ParseRules(std::string_view text, std::string_view source);

}  // namespace hostsim
