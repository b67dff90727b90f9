/*
 * Carries out the statements of a rule by changing a RuleDraft. RuleStatement looks the keyword up
 * in a table and runs its handler, which returns an empty string on success and a message
 * otherwise. Conditions and faults go straight into the rule, while reply keywords gather in the
 * draft's current page until FinishPage moves it into the rule. Two key sets catch repeated
 * keywords, one cleared with each page and one kept for the whole rule.
 */
#include "rule_statements.h"

#include "reply_builder.h"
#include "rule_values.h"
#include "telnet_codes.h"

#include <algorithm>
#include <functional>
#include <map>

namespace hostsim {
namespace {

using Args = std::vector<Word>;

// Request fields that "when" can name, by position and length in the record.
struct FieldName {
    const char* name;
    std::size_t position, length;
};
// Positions count from 0. DescribeRequest in responder.cpp cuts out the code and the account by
// the same numbers, so a change of layout must reach both.
constexpr FieldName kFields[] = {
    {"code", 5, 4}, {"reversal", 9, 1}, {"reentry", 10, 1}, {"override", 14, 1}, {"account", 48, 12},
};
// The same length stands in rule_selection.h; change both together. The last valid position is
// 190.
constexpr std::size_t kRequestLength = 191;

// Without a star, a pattern of the wrong length could never match its field, so it is refused
// here: code 110 is an error, while 11?0 and 11* are accepted.
std::string CheckPattern(const std::string& label, const std::string& pattern, std::size_t length, bool star) {
    if (pattern.empty()) return label + ": the pattern is empty";
    bool hasStar = pattern.find('*') != std::string::npos;
    if (hasStar && !star) return label + ": '*' is not allowed here; use '?' for one character";
    if (!hasStar && pattern.size() != length)
        return label + ": \"" + pattern + "\" has " + std::to_string(pattern.size()) + " characters, but the field holds " +
               std::to_string(length) + " (or use '*')";
    return {};
}

// The conditions of one line go into one Match and must hold together; several when lines are
// alternatives, since SelectRule takes a rule as soon as one of them matches. The Match is stored
// only after the whole line was read, so a line with an error adds nothing.
std::string When(const Args& args, RuleDraft& d) {
    if (args.empty()) return "when: name at least one condition (code, account, override, reversal, reentry, at, malformed)";
    Match match;
    for (std::size_t i = 0; i < args.size();) {
        const std::string& key = args[i].text;
        if (key == "malformed") {
            match.malformed = true;
            ++i;
            continue;
        }
        if (key == "at") {
            if (i + 2 >= args.size()) return "when at: needs a position and a text, as in: at 14 T";
            auto pos = ParseCount(args[i + 1].text, 0, kRequestLength - 1);
            if (!pos) return "when at: " + pos.error().message;
            // The length is that of the text itself, so CheckPattern can only object to an empty
            // text or a star here. A '?' still stands for one character.
            Condition c{pos.value(), args[i + 2].text.size(), args[i + 2].text, "at " + args[i + 1].text};
            if (std::string e = CheckPattern(c.label, c.pattern, c.length, false); !e.empty()) return "when " + e;
            // The end may touch the end of the record but not pass it: four characters at 187 give
            // 191 and fit, at 188 they give 192 and are refused.
            if (c.position + c.length > kRequestLength) return "when " + c.label + ": the text runs past the request's end";
            match.all.push_back(std::move(c));
            i += 3;
            continue;
        }
        auto field = std::find_if(std::begin(kFields), std::end(kFields), [&](const FieldName& f) { return key == f.name; });
        if (field == std::end(kFields))
            return "when: unknown condition \"" + key +
                   "\" (known: code, account, override, reversal, reentry, at, malformed)";
        if (i + 1 >= args.size()) return "when " + key + ": the pattern is missing";
        Condition c{field->position, field->length, args[i + 1].text, key};
        if (std::string e = CheckPattern(key, c.pattern, c.length, true); !e.empty()) return "when " + e;
        match.all.push_back(std::move(c));
        // Steps over the keyword and its pattern; "at" takes three words and "malformed" one.
        i += 2;
    }
    d.rule.when.push_back(std::move(match));
    return {};
}

// Marks a single-valued page keyword as given; an error if it was.
std::string Once(RuleDraft& d, const std::string& key) {
    // Set even for a repeated keyword, so FinishPage knows that the page has content.
    d.pageStarted = true;
    if (!d.pageKeys.insert(key).second) return key + ": given twice on this page";
    return {};
}

std::string OneArg(const std::string& key, const Args& args) {
    return args.size() == 1 ? std::string() : key + ": takes one value, got " + std::to_string(args.size());
}

std::string Kind(const Args& a, RuleDraft& d) {
    if (auto e = OneArg("kind", a); !e.empty()) return e;
    const std::string& k = a[0].text;
    // Accepts one visible ASCII character. Blank is refused, and so are bytes above '~', whether
    // char is signed or not. Kind 0, which CheckPage reads as not given, cannot be entered.
    if (k.size() != 1 || k[0] <= ' ' || k[0] > '~') return "kind: expected one character such as A, N, R, T, S, P or Z, got \"" + k + "\"";
    d.page.kind = k[0];
    return Once(d, "kind");
}

std::string Balance(const Args& a, RuleDraft& d) {
    if (auto e = OneArg("balance", a); !e.empty()) return e;
    if (a[0].text == "none") {
        // Needed because a balance carries over from the page before; this is how a later page
        // drops it.
        d.page.balanceCents.reset();
    } else {
        auto cents = ParseAmount(a[0].text);
        if (!cents) return "balance: " + cents.error().message + " or none";
        // The absolute value is compared, so the limit holds for negative balances too.
        if (std::llabs(cents.value()) > kMaxBalanceCents)
            return "balance: 99999999.99 reads as \"no balance\" to the client; write balance none";
        d.page.balanceCents = cents.value();
    }
    return Once(d, "balance");
}

std::string Time(const Args& a, RuleDraft& d) {
    if (auto e = OneArg("time", a); !e.empty()) return e;
    auto t = ParseHostTime(a[0].text);
    if (!t) return "time: " + t.error().message;
    d.page.time = t.value();
    return Once(d, "time");
}

std::string Flag(const Args& a, RuleDraft& d) {
    if (auto e = OneArg("flag", a); !e.empty()) return e;
    if (a[0].text != "L" && a[0].text != "M") return "flag: expected L (last page) or M (more pages), got \"" + a[0].text + "\"";
    // Holds for this page only: FinishPage resets the flag, while kind, balance, time and fill
    // carry over.
    d.page.flag = a[0].text[0];
    return Once(d, "flag");
}

std::string Text(const Args& a, RuleDraft& d) {
    if (a.empty()) return "text: the text is missing";
    // Words of one line are joined by one blank, but a further text line is appended with nothing
    // between: "text AB CD" and then "text EF" give "AB CDEF". Extra blanks survive only inside
    // quotes.
    for (std::size_t i = 0; i < a.size(); ++i) d.page.text += (i ? " " : "") + a[i].text;
    d.pageStarted = true;
    return {};
}

std::string Row(const Args& a, RuleDraft& d) {
    if (a.size() > 1) return "row: takes one quoted text, got " + std::to_string(a.size()) + " words";
    std::string row = a.empty() ? std::string() : a[0].text;
    if (row.size() > kRowWidth)
        return "row: " + std::to_string(row.size()) + " characters, a row holds " + std::to_string(kRowWidth);
    // Pads to the full width so that the next row starts on a new line; a row without a value
    // becomes a blank one. The row begins where the text so far ends, so columns line up only if
    // that text fills whole rows.
    d.page.text += row + std::string(kRowWidth - row.size(), ' ');
    d.pageStarted = true;
    return {};
}

std::string PassbookLine(const Args& a, RuleDraft& d) {
    d.pageStarted = true;
    // A single value is taken as a finished line, and just its length is checked.
    if (a.size() == 1) {
        if (a[0].text.size() != kPassbookLineLength)
            return "line: a quoted line has 22 characters, got " + std::to_string(a[0].text.size());
        d.page.passbookLines.push_back(a[0].text);
        return {};
    }
    if (a.size() != 4) return "line: expected KIND CODE MMDDYY AMOUNT (as in: line D 0111 123191 6543.21) or one quoted 22-character line";
    if (a[0].text.size() != 1 || a[0].text[0] <= ' ' || a[0].text[0] > '~') return "line: the kind is one letter such as D, W or I, got \"" + a[0].text + "\"";
    auto code = ParseCount(a[1].text, 0, 9999);
    // The size check insists on leading zeros: 0111 passes with the value 111, while 111 alone is
    // refused.
    if (!code || a[1].text.size() != 4) return "line: the code is four digits, got \"" + a[1].text + "\"";
    auto date = ParsePassbookDate(a[2].text);
    if (!date) return "line: " + date.error().message;
    auto amount = ParseAmount(a[3].text);
    if (!amount) return "line: " + amount.error().message;
    d.page.passbookLines.push_back(FormatPassbookLine(a[0].text[0], static_cast<int>(code.value()), date.value(), amount.value()));
    return {};
}

std::string Fill(const Args& a, RuleDraft& d) {
    if (!a.empty()) return "fill: takes no value";
    // Stays set for the later pages of the rule; no statement here turns it off.
    d.page.fill = true;
    return Once(d, "fill");
}

std::string Page(const Args& a, RuleDraft& d) {
    if (!a.empty()) return "page: takes no value";
    return FinishPage(d);
}

// --- Faults -------------------------------------------------------------------

std::string FaultOnce(RuleDraft& d, const std::string& key) {
    // Faults belong to the rule and not to a page, so FinishPage leaves these keys alone and a
    // second delay is an error even after "page".
    if (!d.faultKeys.insert(key).second) return key + ": given twice in this rule";
    return {};
}

std::string Delay(const Args& a, RuleDraft& d) {
    if (auto e = OneArg("delay", a); !e.empty()) return e;
    auto t = ParseDuration(a[0].text);
    if (!t) return "delay: " + t.error().message;
    d.rule.faults.delay = t.value();
    return FaultOnce(d, "delay");
}

std::string Pause(const Args& a, RuleDraft& d) {
    if (auto e = OneArg("pause", a); !e.empty()) return e;
    auto t = ParseDuration(a[0].text);
    if (!t) return "pause: " + t.error().message;
    d.rule.faults.pause = t.value();
    return FaultOnce(d, "pause");
}

std::string Split(const Args& a, RuleDraft& d) {
    if (a.size() != 1 && !(a.size() == 3 && a[1].text == "pause")) return "split: expected BYTES [pause DURATION], as in: split 16 pause 30ms";
    auto n = ParseCount(a[0].text, 1, kReplyLength);
    if (!n) return "split: " + n.error().message;
    d.rule.faults.split = n.value();
    // The short form goes through Pause and uses up its key, so "split 16 pause 30ms" and a
    // separate pause line in the same rule collide. An error from there gets "split " in front.
    if (a.size() == 3)
        if (std::string e = Pause({a[2]}, d); !e.empty()) return "split " + e;
    return FaultOnce(d, "split");
}

// May be given several times in a rule, so there is no FaultOnce; the inserts are kept in the
// order written.
std::string Iac(const Args& a, RuleDraft& d) {
    constexpr const char* kUsage = "iac: expected COMMAND [OPTION] at POSITION|end [split], as in: iac do terminal-type at 40";
    if (a.empty()) return kUsage;
    auto command = telnet::CommandByName(a[0].text);
    // These three are refused because IAC stands for the escape byte itself, and SB and SE only
    // make sense as a pair around a subnegotiation.
    if (!command || *command == telnet::kIAC || *command == telnet::kSB || *command == telnet::kSE)
        return "iac: unknown command \"" + a[0].text + "\" (known: nop, ga, dm, brk, ip, ao, ayt, ec, el, do, dont, will, wont)";
    IacInsert insert;
    insert.bytes = {static_cast<char>(telnet::kIAC), static_cast<char>(*command)};
    std::size_t i = 1;
    // With IAC refused above, the codes from WILL upwards are WILL, WONT, DO and DONT, the
    // commands that carry an option byte. For "do terminal-type at 40" the insert has three bytes
    // and i moves to 2, where "at" must stand; for "nop at end" it has two and i stays 1.
    if (*command >= telnet::kWILL) {
        if (a.size() < 2) return "iac " + a[0].text + ": the option is missing";
        auto option = telnet::OptionByName(a[1].text);
        if (!option) return "iac: unknown option \"" + a[1].text + "\" (a name such as echo or terminal-type, or 0-255)";
        insert.bytes += static_cast<char>(*option);
        i = 2;
    }
    if (i + 1 >= a.size() || a[i].text != "at") return kUsage;
    if (a[i + 1].text != "end") {
        // A coarse limit, since the length of the reply is not known yet; CheckRule compares the
        // offset with the shortest reply. For "end" the offset stays unset.
        auto at = ParseCount(a[i + 1].text, 0, 100000);
        if (!at) return "iac at: " + at.error().message + " or end";
        insert.offset = at.value();
    }
    i += 2;
    if (i < a.size() && a[i].text == "split") {
        insert.split = true;
        ++i;
    }
    // Words left over mean a mistake, so the insert is not stored.
    if (i != a.size()) return kUsage;
    d.rule.faults.iac.push_back(std::move(insert));
    return {};
}

std::string CloseAfter(const Args& a, RuleDraft& d) {
    if (auto e = OneArg("close-after", a); !e.empty()) return e;
    auto n = ParseCount(a[0].text, 0, 100000);
    if (!n) return "close-after: " + n.error().message;
    // Zero is a valid value and differs from no close-after at all, so test whether the field is
    // set, not its number.
    d.rule.faults.closeAfter = n.value();
    return FaultOnce(d, "close-after");
}

std::string Silence(const Args& a, RuleDraft& d) {
    if (!a.empty()) return "silence: takes no value";
    d.rule.faults.silence = true;
    return FaultOnce(d, "silence");
}

std::string Garbage(const Args& a, RuleDraft& d) {
    if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1].text != "binary")) return "garbage: expected COUNT [binary], as in: garbage 120";
    auto n = ParseCount(a[0].text, 1, 65536);
    if (!n) return "garbage: " + n.error().message;
    d.rule.faults.garbage = n.value();
    d.rule.faults.garbageBinary = a.size() == 2;
    return FaultOnce(d, "garbage");
}

using Handler = std::function<std::string(const Args&, RuleDraft&)>;

// Built on the first call and then shared. A new keyword needs its handler and an entry here; if
// it is missing, RuleStatement reports the keyword as unknown.
const std::map<std::string, Handler>& Handlers() {
    static const std::map<std::string, Handler> table{
        {"when", When},       {"kind", Kind},     {"balance", Balance}, {"time", Time},
        {"flag", Flag},       {"text", Text},     {"row", Row},         {"line", PassbookLine},
        {"fill", Fill},       {"page", Page},     {"delay", Delay},     {"split", Split},
        {"pause", Pause},     {"iac", Iac},       {"close-after", CloseAfter},
        {"silence", Silence}, {"garbage", Garbage},
    };
    return table;
}

}  // namespace

bool RuleStatement(const std::string& keyword, const std::vector<Word>& args, RuleDraft& draft, std::string& error) {
    auto it = Handlers().find(keyword);
    if (it == Handlers().end()) return false;
    // True means that the keyword was known, not that the statement succeeded: the caller must
    // look at error as well. For an unknown keyword error is left untouched.
    error = it->second(args, draft);
    return true;
}

std::string FinishPage(RuleDraft& d) {
    if (!d.pageStarted) return d.rule.pages.empty() ? "page: no reply lines before it" : "page: an empty page";
    // Copied rather than moved, because the draft's page goes on serving as the start of the next
    // one.
    ReplyPage done = d.page;
    // A writer may end the text with the mark; one is taken off. "HELLO~E" becomes "HELLO", while
    // "HELLO~E~E" keeps one and is refused below.
    if (done.text.ends_with("~E")) done.text.resize(done.text.size() - 2);
    // The next page keeps what usually stays the same from page to page.
    d.page.text.clear();
    d.page.passbookLines.clear();
    d.page.flag.reset();
    // Lets the next page give kind, balance, time or fill anew, replacing what it inherited.
    d.pageKeys.clear();
    d.pageStarted = false;
    // Tested after the reset, so a refused page does not leak its text into the next.
    if (done.text.find("~E") != std::string::npos)
        return "text: \"~E\" before the end of the text would end the reply there";
    d.rule.pages.push_back(std::move(done));
    return {};
}

}  // namespace hostsim
