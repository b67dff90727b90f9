/*
 * Turns the text of a rules file into a RuleSet, or into one message that lists what is wrong with
 * it. ParseRules cuts the text into lines and hands them to one Parser, which treats a line by
 * whether a rule is open: draft_ is empty at the top level and engaged between "rule" and "end".
 * Complaints collect in errors_ while reading goes on, and finish(), called once after the last
 * line, decides which of the two comes back.
 */
#include "rules_parser.h"

#include "printable_text.h"

#include "rule_statements.h"
#include "rule_values.h"

#include <cctype>
#include <optional>
#include <set>

namespace hostsim {
namespace {

// Errors from the 21st on are only counted, so 23 errors give 20 lines and "(3 more errors not
// shown)".
constexpr std::size_t kMaxErrors = 20;

bool GoodName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // isalnum is undefined for negative values other than EOF, and a plain char above 127 can be
    // negative; hence the cast.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

class Parser {
public:
    explicit Parser(std::string_view source) : source_(source) {}

    void line(int number, std::string_view text) {
        number_ = number;
        auto words = SplitWords(text);
        if (!words) return fail(words.error().message);
        if (words.value().empty()) return;
        std::vector<Word> args(words.value().begin() + 1, words.value().end());
        const Word& first = words.value().front();
        if (first.quoted) return fail("a line starts with a keyword, not a quoted text");
        // "time" is a keyword in both places, so the open draft decides whether it goes to
        // RuleStatement or sets the host time.
        if (draft_) return inRule(first.text, args);
        topLevel(first.text, args);
    }

    Result<RuleSet> finish() {
        if (draft_) {
            number_ = draft_->rule.line;
            fail("rule \"" + draft_->rule.name + "\" has no end");
        }
        if (!errors_.empty()) {
            std::string message;
            for (const std::string& e : errors_) message += (message.empty() ? "" : "\n") + e;
            if (dropped_) message += "\n(" + std::to_string(dropped_) + " more errors not shown)";
            return Error{message};
        }
        return std::move(set_);
    }

private:
    void fail(const std::string& message) {
        // A message quotes the file, whose escapes can hold a line break or a
        // terminal's control sequence; the report keeps one error per line.
        if (errors_.size() < kMaxErrors)
            errors_.push_back(source_ + ":" + std::to_string(number_) + ": " + PrintableText(message));
        else ++dropped_;
    }

    void topLevel(const std::string& keyword, const std::vector<Word>& args) {
        if (keyword == "rule") {
            if (args.size() != 1 || !GoodName(args[0].text))
                return fail("rule: expected one name of letters, digits, '-', '_' or '.', as in: rule deposit-ok");
            // Either name error still lets the draft open below, so the rule's own lines are
            // checked instead of being reported as outside a rule.
            if (args[0].text == kBuiltInRuleName)
                fail("rule \"" + args[0].text + "\": the name is the built-in default's, which answers when the file "
                     "has no default rule; choose another");
            else if (!names_.insert(args[0].text).second) fail("rule \"" + args[0].text + "\" is defined twice");
            draft_.emplace();
            draft_->rule.name = args[0].text;
            draft_->rule.line = number_;
        } else if (keyword == "time") {
            if (args.size() != 1) return fail("time: expected clock or HHMMSS");
            if (args[0].text == "clock") return set_.time.reset();
            auto t = ParseHostTime(args[0].text);
            if (!t) return fail("time: " + t.error().message + " or clock");
            set_.time = t.value();
        } else if (keyword == "greeting" || keyword == "banner") {
            if (args.size() != 1) return fail(keyword + ": expected one quoted text");
            (keyword == "greeting" ? set_.greeting : set_.banner) = args[0].text;
        } else if (keyword == "end") {
            fail("end without a rule");
        } else {
            fail("unknown keyword \"" + keyword + "\" outside a rule (known: rule, time, greeting, banner)");
        }
    }

    void inRule(const std::string& keyword, const std::vector<Word>& args) {
        if (keyword == "end") {
            if (!args.empty()) fail("end: takes no value");
            return endRule();
        }
        if (keyword == "rule") {
            fail("rule \"" + draft_->rule.name + "\" has no end before this rule");
            // The unfinished rule is dropped and this line opens the next one, so a forgotten
            // "end" does not spoil the reading of what follows.
            draft_.reset();
            return topLevel(keyword, args);
        }
        std::string error;
        // The result says whether the keyword is known; a known keyword with a bad value returns
        // true and fills error.
        if (!RuleStatement(keyword, args, *draft_, error))
            return fail("unknown keyword \"" + keyword +
                        "\" in a rule (known: when, kind, balance, time, flag, text, row, line, fill, page, delay, "
                        "split, pause, iac, close-after, silence, garbage, end)");
        if (!error.empty()) fail(error);
    }

    void endRule() {
        RuleDraft& d = *draft_;
        // A page still being built has no later statement to finish it, so this happens here,
        // before CheckRule looks at the whole rule.
        if (d.pageStarted || !d.pageKeys.empty())
            if (std::string e = FinishPage(d); !e.empty()) fail(e);
        for (const std::string& e : CheckRule(d.rule)) fail("rule \"" + d.rule.name + "\": " + e);
        if (d.rule.when.empty()) {
            // set_.fallback is filled from the start by BuiltInRules, so only this flag can tell a
            // file's own default from the built-in one.
            if (haveDefault_) fail("rule \"" + d.rule.name + "\" is a second default rule (a rule without when)");
            set_.fallback = std::move(d.rule);
            haveDefault_ = true;
        } else {
            set_.rules.push_back(std::move(d.rule));
        }
        // Last, because d refers into the draft.
        draft_.reset();
    }

    std::string source_;
    int number_ = 0;
    RuleSet set_ = BuiltInRules();
    bool haveDefault_ = false;
    std::optional<RuleDraft> draft_;
    std::set<std::string> names_;
    std::vector<std::string> errors_;
    std::size_t dropped_ = 0;
};

}  // namespace

Result<RuleSet> ParseRules(std::string_view text, std::string_view source) {
    Parser parser(source);
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        parser.line(++number, line);
        // With npos the rest was the last line; a final newline adds no empty line after it, and
        // an empty text yields the built-in rules.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return parser.finish();
}

RuleSet BuiltInRules() {
    RuleSet set;
    set.fallback.name = kBuiltInRuleName;
    ReplyPage accept;
    accept.kind = 'A';
    accept.text = "  Accepted ";
    set.fallback.pages.push_back(accept);
    return set;
}

}  // namespace hostsim
