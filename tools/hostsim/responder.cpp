/*
 * Turns one request line into the steps to send and a note for the log. The rule comes from the
 * listing in progress or from SelectRule, its faults are combined with the session's through
 * WithDefaults, and PlanReply makes the steps from the finished text. The page position and the
 * random generator live on between calls, so the order of requests shapes the answers.
 */
#include "responder.h"

#include "reply_builder.h"
#include "rule_selection.h"

#include <utility>

namespace hostsim {

Responder::Responder(const RuleSet& rules, Faults globals, Clock clock, std::uint32_t seed)
    : rules_(rules), globals_(std::move(globals)), clock_(std::move(clock)), random_(seed) {}

Answer Responder::answer(std::string_view request, std::string_view trailer, bool telnet) {
    const Rule* rule = nullptr;
    std::size_t page = 0;
    bool nextPage = request.size() >= 9 && request.substr(5, 4) == kNextPageCode;
    if (nextPage && pendingRule_) {
        rule = pendingRule_;
        page = nextPage_;
    } else {
        rule = &SelectRule(rules_, request);
    }
    // Cleared on each request and set again only while a page remains. With three pages, the first
    // answer stores 1, a next-page request sends index 1 and stores 2, and another sends index 2
    // and leaves nothing pending.
    pendingRule_ = nullptr;
    if (page + 1 < rule->pages.size()) {
        pendingRule_ = rule;
        nextPage_ = page + 1;
    }

    Answer out;
    out.note = DescribeRequest(request) + ": rule \"" + rule->name + "\"";
    Faults faults = WithDefaults(rule->faults, globals_);
    std::string reply;
    if (faults.silence) {
        out.note += ", silence";
        return out;
    }
    if (faults.garbage) {
        reply = Garbage(*faults.garbage, faults.garbageBinary, random_);
        out.note += ", " + std::to_string(*faults.garbage) + " characters of garbage";
    } else {
        // The index needs a rule with at least one page; CheckRule reports a rule that has no
        // page, garbage or silence.
        const ReplyPage& p = rule->pages[page];
        char flag = page + 1 < rule->pages.size() ? 'M' : 'L';
        reply = BuildReply(p, rules_.time ? *rules_.time : clock_(), flag);
        if (rule->pages.size() > 1)
            out.note += ", page " + std::to_string(page + 1) + " of " + std::to_string(rule->pages.size());
        out.note += ", kind " + std::string(1, p.kind);
    }
    out.steps = PlanReply(reply, faults, telnet, trailer);
    if (faults.delay && faults.delay->count() > 0) out.note += ", delay " + std::to_string(faults.delay->count()) + "ms";
    std::size_t writes = 0;
    for (const Step& s : out.steps) writes += s.kind == Step::Kind::Write;
    if (writes > 1) out.note += ", " + std::to_string(writes) + " segments";
    if (!faults.iac.empty()) out.note += ", " + std::to_string(faults.iac.size()) + " IAC commands inside";
    if (faults.closeAfter) out.note += ", closing after " + std::to_string(*faults.closeAfter) + " characters";
    return out;
}

std::string DescribeRequest(std::string_view request) {
    std::string d = "request of " + std::to_string(request.size()) + " characters";
    if (!WellFormedRequest(request)) d += " (not a 191-character CORVD record)";
    // A field is cut out only when the request reaches its end, 5 + 4 = 9 here and 48 + 12 = 60
    // below, because substr throws when the start lies past the end.
    if (request.size() >= 9) d += ", code " + std::string(request.substr(5, 4));
    if (request.size() >= 60) d += ", account " + std::string(request.substr(48, 12));
    return d;
}

}  // namespace hostsim
