// The statements inside a rule ("when", "kind", "text", "delay", ...) and
// the checks of a finished rule: the parts of the rules parser that know
// what each keyword means. rules_parser.cpp walks the lines and calls these.
//
// Rule for callers: pass the words after the keyword; a statement either
// changes the rule or page it is given and returns an empty string, or
// returns an error message and changes nothing a later check relies on.
#pragma once

#include "rule_words.h"
#include "rules.h"

#include <set>
#include <string>
#include <vector>

namespace hostsim {

// A rule while its lines are read.
struct RuleDraft {
    Rule rule;
    ReplyPage page;                 // the page being written
    std::set<std::string> pageKeys; // single-valued keywords given on this page
    bool pageStarted = false;       // some reply keyword on this page
    std::set<std::string> faultKeys;
};

// Handles one statement; false when the keyword is not one of a rule's.
bool RuleStatement(const std::string& keyword, const std::vector<Word>& args, RuleDraft& draft, std::string& error);

// Closes the page being written (at "page" and at "end").
std::string FinishPage(RuleDraft& draft);

// Checks a rule whose "end" was read; the messages of everything wrong.
std::vector<std::string> CheckRule(const Rule& rule);

}  // namespace hostsim
