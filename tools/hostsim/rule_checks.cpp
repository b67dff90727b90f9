// The checks of a finished rule: what each statement alone cannot see.
#include "reply_builder.h"
#include "rule_statements.h"

#include <algorithm>

namespace hostsim {
namespace {

// Empty for a rule with one page, so its messages carry no page number; i counts from 0, the
// message from 1.
std::string PageName(const Rule& rule, std::size_t i) {
    return rule.pages.size() > 1 ? "page " + std::to_string(i + 1) + ": " : std::string();
}

void CheckPage(const Rule& rule, std::size_t i, std::vector<std::string>& errors) {
    const ReplyPage& page = rule.pages[i];
    std::string where = PageName(rule, i);
    // Kind 0 means that no kind was given. The checks below depend on the kind, so the page is
    // left with this one message.
    if (page.kind == 0) {
        errors.push_back(where + "no kind; add a line such as: kind A");
        return;
    }
    if (page.kind == 'P' && !page.text.empty())
        errors.push_back(where + "a passbook page (kind P) carries lines, not text");
    if (page.kind != 'P' && !page.passbookLines.empty())
        errors.push_back(where + "passbook lines need kind P");
    // One chain, so a page gets at most one of these messages, and PageBody is called here only
    // when the number of lines fits.
    if (page.passbookLines.size() > kMaxPassbookLines)
        errors.push_back(where + std::to_string(page.passbookLines.size()) + " passbook lines; a page holds " +
                         std::to_string(kMaxPassbookLines));
    else if (std::size_t n = PageBody(page).size(); n > kMaxText)
        errors.push_back(where + "the text has " + std::to_string(n) + " characters; the reply holds " +
                         std::to_string(kMaxText) + " before its \"~E\"");
    else if (page.kind == 'P' && PageBody(page).find("~E") != std::string::npos)
        errors.push_back(where + "\"~E\" inside the passbook lines would end the reply there");
}

// Reply characters that each page (or the garbage) sends; the shortest one
// bounds the positions the faults may name.
std::size_t ShortestReply(const Rule& rule) {
    // Garbage of 120 characters is measured as 122.
    if (rule.faults.garbage) return *rule.faults.garbage + 2;
    std::size_t shortest = kReplyLength;
    // Only the size is used, so a fixed time and flag will do.
    for (const ReplyPage& page : rule.pages) shortest = std::min(shortest, BuildReply(page, "000000", 'L').size());
    return shortest;
}

}  // namespace

// Collects messages instead of stopping at the first, so that a writer sees the problems together.
// The iac positions are the exception: they wait until nothing else is wrong.
std::vector<std::string> CheckRule(const Rule& rule) {
    std::vector<std::string> errors;
    const Faults& f = rule.faults;
    if (f.garbage && !rule.pages.empty())
        errors.push_back("garbage replaces the reply; drop the reply lines or the garbage line");
    if (!f.garbage && !f.silence && rule.pages.empty())
        errors.push_back("gives no reply; add kind and text, garbage or silence");
    if (f.silence && (f.delay || f.split || f.pause || !f.iac.empty() || f.closeAfter || f.garbage))
        errors.push_back("silence sends nothing, so its other faults would have no effect");
    // A pause needs a gap between segments, which comes from split or from an iac with its own
    // split.
    if (f.pause && !f.split && std::none_of(f.iac.begin(), f.iac.end(), [](const IacInsert& i) { return i.split; }))
        errors.push_back("pause: there are no segments to pause between; add split");
    for (std::size_t i = 0; i < rule.pages.size(); ++i) CheckPage(rule, i, errors);
    // Measuring builds the replies, so it waits until the pages have passed their checks; a silent
    // rule has nothing to measure. An offset equal to the length is allowed: with garbage 120, iac
    // at 122 passes and iac at 123 is reported.
    if (errors.empty() && !f.silence) {
        std::size_t shortest = ShortestReply(rule);
        for (const IacInsert& insert : f.iac)
            if (insert.offset && *insert.offset > shortest)
                errors.push_back("iac at " + std::to_string(*insert.offset) + ": the reply has only " +
                                 std::to_string(shortest) + " characters (use at end)");
    }
    return errors;
}

}  // namespace hostsim
