/*
 * Parses the line-based UI script language into rules and actions, and formats key chords and
 * control texts. forEachLine cuts the input into lines and hands the first word of each, with a
 * Cursor after it, to a callback. In parseUiScript an "on" line starts a rule and later action
 * lines join the latest rule; parseUiActions takes bare actions. Parsing stops at the first error,
 * which carries its line number, and no partial result is returned.
 */
#include "platform/headless/ui_script.h"

#include "base/text_compare.h"
#include "platform/ui/input.h"
#include "platform/loop/keys.h"
#include "platform/base/quoted_words.h"

#include <cctype>
#include <charconv>

namespace plat {

namespace {

// A reading position in one line. The text is a view into the script, so the script must outlive
// the cursor. Carriage return counts as a blank, which lets files with CRLF line ends parse like
// those with LF.
struct Cursor {
    std::string_view text;
    std::size_t pos = 0;

    void skipBlanks() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r')) ++pos;
    }
    // Moves past blanks as well as testing, so after a false result pos is on a character that is
    // not blank. forEachLine relies on this to look for '#'.
    bool atEnd() {
        skipBlanks();
        return pos >= text.size();
    }
    // Returns an empty string at the end of the line; callers turn that into an error of their
    // own, as number("") fails.
    std::string word() {
        skipBlanks();
        std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t' && text[pos] != '\r') ++pos;
        return std::string(text.substr(start, pos - start));
    }
    // A quoted string; nullopt with `error` set when malformed.
    std::optional<std::string> quoted(std::string& error) {
        skipBlanks();
        auto s = readQuotedString(text, pos);
        if (!s) {
            error = s.error().message;
            return std::nullopt;
        }
        return std::move(s.value());
    }
};

Error lineError(int line, const std::string& what) {
    return Error::plain("UI script line " + std::to_string(line) + ": " + what);
}

// Takes a whole word as a non-negative decimal int. "250" gives 250; "12x" stops early, "-3" is
// negative, and an empty or too large number sets ec, so these all give nullopt.
std::optional<int> number(const std::string& w) {
    int n = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
    if (ec != std::errc() || end != w.data() + w.size() || n < 0) return std::nullopt;
    return n;
}

// Reads the conditions after "on" until the line ends. They may come in any order, and a condition
// given twice keeps its last value. For example, caption "Save" repeat sets the caption and the
// repeat flag.
Result<UiRule> parseRule(Cursor& c, int line) {
    UiRule rule;
    rule.line = line;
    std::string error;
    while (!c.atEnd()) {
        std::string w = c.word();
        if (w == "caption" || w == "text" || w == "class") {
            std::optional<std::string> value;
            if (w == "class") {
                value = c.word();
                // A missing class name arrives as an empty word and is refused here too.
                if (*value != "dialog" && *value != "messagebox")
                    return lineError(line, "class must be dialog or messagebox, not \"" + *value + "\"");
            } else {
                value = c.quoted(error);
                if (!value) return lineError(line, error + " after " + w);
            }
            (w == "caption" ? rule.caption : w == "text" ? rule.text : rule.windowClass) = std::move(value);
        } else if (w == "repeat") {
            rule.repeat = true;
        } else {
            return lineError(line, "unknown condition \"" + w + "\" (caption, text, class or repeat)");
        }
    }
    // "repeat" alone is no condition: a rule without any would match every window.
    if (!rule.caption && !rule.text && !rule.windowClass)
        return lineError(line, "a rule needs a caption, a text or a class to match");
    return rule;
}

// The modifiers a key name's prefixes hold ("shift+ctrl+"), or an error.
Result<std::uint32_t> modifiersOf(std::string_view prefixes, std::string_view word, int line) {
    std::uint32_t held = 0;
    while (!prefixes.empty()) {
        const std::size_t plus = prefixes.find('+');
        const std::string_view name = prefixes.substr(0, plus);
        // Each name must end in '+', or find would return npos and the arithmetic would wrap. The
        // caller ensures this by passing the word up to and including its last '+'.
        prefixes.remove_prefix(plus + 1);
        std::uint32_t bit = 0;
        if (detail::equalsNoCase(name, "Shift")) bit = input::Shift;
        else if (detail::equalsNoCase(name, "Ctrl")) bit = input::Ctrl;
        else if (detail::equalsNoCase(name, "Alt")) bit = input::Alt;
        // An empty name, as between the two signs of "Ctrl++", has no bit and ends here as well.
        if (!bit)
            return lineError(line, "unknown modifier \"" + std::string(name) + "\" in \"" + std::string(word) +
                                       "\" (Shift, Ctrl or Alt, joined with '+')");
        if (held & bit)
            return lineError(line, "modifier \"" + std::string(name) + "\" twice in \"" + std::string(word) + "\"");
        held |= bit;
    }
    return held;
}

// An id or a quoted text: what focus and click act on.
Result<void> controlTarget(const std::string& verb, Cursor& c, UiAction& a, int line) {
    std::string error;
    c.skipBlanks();
    // The bounds test comes first, since skipBlanks may have run to the end of the line.
    if (c.pos < c.text.size() && c.text[c.pos] == '"') {
        auto s = c.quoted(error);
        if (!s) return lineError(line, error + " after " + verb);
        a.text = *s;
        return success();
    }
    auto n = number(c.word());
    if (!n) return lineError(line, verb + " needs a control id or a quoted text");
    a.number = *n;
    return success();
}

// Builds one action from its verb and the rest of the line. Text goes to a.text, ids and
// milliseconds to a.number, and key presses to a.keys with a.modifiers.
Result<UiAction> parseAction(const std::string& verb, Cursor& c, int line) {
    UiAction a;
    a.line = line;
    std::string error;
    if (verb == "press" || verb == "type" || verb == "select") {
        a.kind = verb == "press"  ? UiAction::Kind::Press
                 : verb == "type" ? UiAction::Kind::Type
                                  : UiAction::Kind::Select;
        auto s = c.quoted(error);
        if (!s) return lineError(line, error + " after " + verb);
        a.text = *s;
    } else if (verb == "key") {
        a.kind = UiAction::Kind::Key;
        while (!c.atEnd()) {
            const std::string word = c.word();
            // The key's name follows the last '+'; what is before it are modifiers.
            const std::size_t plus = word.rfind('+');
            // For "shift+ctrl+F4" the last '+' is at 10: the name is "F4" and the prefixes are
            // "shift+ctrl+". A plain "Tab" has no '+' and passes empty prefixes.
            const std::string name = plus == std::string::npos ? word : word.substr(plus + 1);
            auto held = modifiersOf(plus == std::string::npos ? std::string_view() : std::string_view(word).substr(0, plus + 1),
                                    word, line);
            if (!held) return held.error();
            if (name.empty()) return lineError(line, "no key after the modifiers in \"" + word + "\"");
            auto key = vk::fromName(name);
            if (!key) return lineError(line, "unknown key \"" + name + "\"");
            // keys and modifiers grow together, so entry i of one belongs to entry i of the other.
            a.keys.push_back(*key);
            a.modifiers.push_back(held.value());
        }
        if (a.keys.empty()) return lineError(line, "key needs at least one key name");
    } else if (verb == "focus" || verb == "click") {
        a.kind = verb == "focus" ? UiAction::Kind::Focus : UiAction::Kind::Click;
        if (auto target = controlTarget(verb, c, a, line); !target) return target.error();
    } else if (verb == "wait") {
        a.kind = UiAction::Kind::Wait;
        auto n = number(c.word());
        if (!n) return lineError(line, "wait needs a number of milliseconds");
        a.number = *n;
    } else if (verb == "close") {
        a.kind = UiAction::Kind::Close;
    } else {
        return lineError(line, "unknown action \"" + verb + "\" (press, key, type, focus, click, select, close or wait)");
    }
    // Checked for all verbs, so leftover words are an error instead of being ignored.
    if (!c.atEnd()) return lineError(line, "unexpected \"" + c.word() + "\" after the " + verb + " action");
    return a;
}

}  // namespace

namespace {

// Calls `take(verb, cursor, line)` for each line that is not blank or a
// comment; stops at its first error.
template <class Take>
Result<void> forEachLine(std::string_view text, Take&& take) {
    int line = 0;
    std::size_t start = 0;
    // The test is <= so that empty input still counts as one line; being blank, it calls nothing.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Blank and comment lines count too, so error messages give the line an editor shows.
        ++line;
        Cursor c{text.substr(start, end - start)};
        start = end + 1;
        if (!c.atEnd() && c.text[c.pos] != '#') {
            std::string verb = c.word();
            if (auto taken = take(verb, c, line); !taken) return taken.error();
        }
        if (end == text.size()) break;
    }
    return success();
}

}  // namespace

Result<std::vector<UiRule>> parseUiScript(std::string_view script) {
    std::vector<UiRule> rules;
    auto read = forEachLine(script, [&](const std::string& verb, Cursor& c, int line) -> Result<void> {
        if (verb == "on") {
            auto rule = parseRule(c, line);
            if (!rule) return rule.error();
            rules.push_back(std::move(rule.value()));
            return success();
        }
        // Without a rule there is nothing for the action to join, and rules.back() below needs at
        // least one.
        if (rules.empty()) return lineError(line, "\"" + verb + "\" comes before any \"on\" rule");
        auto action = parseAction(verb, c, line);
        if (!action) return action.error();
        rules.back().actions.push_back(std::move(action.value()));
        return success();
    });
    if (!read) return read.error();
    return rules;
}

Result<std::vector<UiAction>> parseUiActions(std::string_view lines) {
    std::vector<UiAction> actions;
    auto read = forEachLine(lines, [&](const std::string& verb, Cursor& c, int line) -> Result<void> {
        if (verb == "on") return lineError(line, "only actions here, not an \"on\" rule");
        auto action = parseAction(verb, c, line);
        if (!action) return action.error();
        actions.push_back(std::move(action.value()));
        return success();
    });
    if (!read) return read.error();
    return actions;
}

// The modifiers come out in a fixed order, Ctrl, Alt, Shift, whatever order a script used:
// "shift+ctrl+F4" is named "Ctrl+Shift+F4".
std::string keyChordName(std::uint32_t key, std::uint32_t modifiers) {
    std::string name;
    if (modifiers & input::Ctrl) name += "Ctrl+";
    if (modifiers & input::Alt) name += "Alt+";
    if (modifiers & input::Shift) name += "Shift+";
    return name + std::string(vk::nameOf(key));
}

// Drops the '&' that marks a mnemonic and turns "&&" into one '&': "&Save && exit" becomes "Save &
// exit". A single '&' at the end is dropped.
std::string withoutMnemonic(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace plat
