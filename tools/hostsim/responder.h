// The host application of one session: takes a request line, finds the
// rule, builds the reply page and plans its faults.
//
// A rule with several pages answers its first page at once and keeps the
// rest; a next-page request (host code "0099" at positions 5-8) gets the next
// one, and any other request forgets them, as a host forgets a listing the
// teller has left.
//
// Rules for callers: one Responder per session (it holds the pages still to
// come); the RuleSet must outlive it.
#pragma once

#include "fault_plan.h"
#include "rules.h"

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

inline constexpr std::string_view kNextPageCode = "0099";

struct Answer {
    std::vector<Step> steps;
    std::string note;   // one line for the diagnostic log
};

class Responder {
public:
    using Clock = std::function<std::string()>;   // the host time, HHMMSS

    Responder(const RuleSet& rules, Faults globals, Clock clock, std::uint32_t seed);

    // `trailer`: what follows every reply on the wire; `telnet`: encode for Telnet.
    Answer answer(std::string_view request, std::string_view trailer, bool telnet);

private:
    const RuleSet& rules_;
    Faults globals_;
    Clock clock_;
    std::mt19937 random_;
    const Rule* pendingRule_ = nullptr;   // pages still to come, of this rule
    std::size_t nextPage_ = 0;
};

// "code 1100, account 000001234567" or what the request lacks, for notes.
std::string DescribeRequest(std::string_view request);

}  // namespace hostsim
