/*
 * Decides which rule answers a request by testing fields at fixed positions against patterns.
 * SelectRule tries the when lines in order, Matches requires each condition of one line to hold,
 * and GlobMatch compares a single field.
 */
#include "rule_selection.h"

namespace hostsim {

bool GlobMatch(std::string_view pattern, std::string_view text) {
    // Iterative matching with one back-track point: linear enough for the
    // short fields of a request, and no recursion on hostile patterns.
    std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (star != std::string_view::npos) {
            // The last star takes one more character and matching resumes behind it: for 1*0
            // against 1200 the star takes "2", then "20".
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool WellFormedRequest(std::string_view request) {
    return request.size() == kRequestLength && request.starts_with("CORVD");
}

bool Matches(const Match& match, std::string_view request) {
    if (match.malformed && WellFormedRequest(request)) return false;
    for (const Condition& c : match.all) {
        // Must come before substr, which would throw or return a shortened field.
        if (request.size() < c.position + c.length) return false;
        if (!GlobMatch(c.pattern, request.substr(c.position, c.length))) return false;
    }
    return true;
}

// The result refers into the set, and Responder keeps its address between requests, so the set
// must not change meanwhile.
const Rule& SelectRule(const RuleSet& rules, std::string_view request) {
    for (const Rule& rule : rules.rules)
        for (const Match& match : rule.when)
            if (Matches(match, request)) return rule;
    return rules.fallback;
}

}  // namespace hostsim
