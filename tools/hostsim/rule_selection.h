// Picks the rule that answers a request.
//
// The first rule, in file order, with a "when" line whose conditions all
// hold; else the default rule. A condition on a field the request is too
// short to have does not hold.
#pragma once

#include "rules.h"

#include <string_view>

namespace hostsim {

inline constexpr std::size_t kRequestLength = 191;

// '*' any run of characters (also none), '?' any one character.
bool GlobMatch(std::string_view pattern, std::string_view text);

// A 191-character record starting "CORVD".
bool WellFormedRequest(std::string_view request);

bool Matches(const Match& match, std::string_view request);

const Rule& SelectRule(const RuleSet& rules, std::string_view request);

}  // namespace hostsim
