// The UI script reader, on any text.
//
// Checked:
// - an error names a line of the script ("UI script line N: ...");
// - a script that reads is well formed: every rule matches on something,
//   a class is dialog or messagebox, every key action has keys with names
//   and a set of modifiers (Shift, Ctrl, Alt, nothing else) each, lines
//   only go forward;
// - a key word read is the modifiers before its last '+', each Shift, Ctrl
//   or Alt in any case and at most once, and a key name after it (the
//   model below reads each word of a key line so and must agree);
// - written out again in the script language, the rules read back the same;
// - the same text read as action lines alone fails with a line's error or
//   gives actions that read back the same, and never holds an "on" rule;
// - a button text with its '&'s doubled loses its mnemonic marks and reads
//   as the text again.
#include "fuzz_check.h"
#include "platform/ui/input.h"
#include "platform/loop/keys.h"
#include "platform/base/quoted_words.h"
#include "platform/headless/ui_script.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using plat::UiAction;
using plat::UiRule;

std::string scriptString(std::string_view text) { return plat::quoteWord(text); }

std::string render(const std::vector<UiAction>& actions) {
    std::string out;
    for (const UiAction& a : actions) {
        switch (a.kind) {
        case UiAction::Kind::Press: out += "  press " + scriptString(a.text); break;
        case UiAction::Kind::Type: out += "  type " + scriptString(a.text); break;
        case UiAction::Kind::Select: out += "  select " + scriptString(a.text); break;
        case UiAction::Kind::Close: out += "  close"; break;
        case UiAction::Kind::Key:
            out += "  key";
            for (std::size_t i = 0; i < a.keys.size(); ++i) out += " " + plat::keyChordName(a.keys[i], a.modifiers[i]);
            break;
        case UiAction::Kind::Focus:
            out += a.text.empty() ? "  focus " + std::to_string(a.number) : "  focus " + scriptString(a.text);
            break;
        case UiAction::Kind::Click:
            out += a.text.empty() ? "  click " + std::to_string(a.number) : "  click " + scriptString(a.text);
            break;
        case UiAction::Kind::Wait: out += "  wait " + std::to_string(a.number); break;
        }
        out += "\n";
    }
    return out;
}

std::string render(const std::vector<UiRule>& rules) {
    std::string out;
    for (const UiRule& rule : rules) {
        out += "on";
        if (rule.caption) out += " caption " + scriptString(*rule.caption);
        if (rule.text) out += " text " + scriptString(*rule.text);
        if (rule.windowClass) out += " class " + *rule.windowClass;
        if (rule.repeat) out += " repeat";
        out += "\n" + render(rule.actions);
    }
    return out;
}

bool sameAction(const UiAction& a, const UiAction& b) {
    return a.kind == b.kind && a.text == b.text && a.keys == b.keys && a.modifiers == b.modifiers && a.number == b.number;
}

bool sameRule(const UiRule& a, const UiRule& b) {
    return a.caption == b.caption && a.text == b.text && a.windowClass == b.windowClass && a.repeat == b.repeat &&
           std::equal(a.actions.begin(), a.actions.end(), b.actions.begin(), b.actions.end(), sameAction);
}

void checkWellFormed(const std::vector<UiRule>& rules, int lines) {
    int last = 0;
    for (const UiRule& rule : rules) {
        CHECK(rule.caption || rule.text || rule.windowClass);
        if (rule.windowClass) CHECK(*rule.windowClass == "dialog" || *rule.windowClass == "messagebox");
        CHECK(rule.line > last && rule.line <= lines);
        last = rule.line;
        for (const UiAction& a : rule.actions) {
            CHECK(a.line > last && a.line <= lines);
            last = a.line;
            CHECK(a.number >= 0);
            if (a.kind == UiAction::Kind::Key) {
                CHECK(!a.keys.empty() && a.keys.size() == a.modifiers.size());
                for (const std::uint32_t key : a.keys) CHECK(!plat::vk::nameOf(key).empty());
                for (const std::uint32_t held : a.modifiers)
                    CHECK((held & ~std::uint32_t{plat::input::Shift | plat::input::Ctrl | plat::input::Alt}) == 0);
            }
        }
    }
}

// The model of one key word: the modifiers before the last '+', the key's
// name after it; nullopt when the reader must refuse it.
struct Chord {
    std::uint32_t key;
    std::uint32_t modifiers;
};

std::optional<Chord> modelChord(std::string_view word) {
    const std::size_t plus = word.rfind('+');
    const std::string_view name = plus == std::string_view::npos ? word : word.substr(plus + 1);
    std::uint32_t held = 0;
    std::string_view rest = plus == std::string_view::npos ? std::string_view() : word.substr(0, plus + 1);
    while (!rest.empty()) {
        const std::size_t at = rest.find('+');
        std::string lower(rest.substr(0, at));
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        rest.remove_prefix(at + 1);
        const std::uint32_t bit = lower == "shift" ? plat::input::Shift
                                  : lower == "ctrl" ? plat::input::Ctrl
                                  : lower == "alt"  ? plat::input::Alt
                                                    : 0;
        if (!bit || (held & bit)) return std::nullopt;
        held |= bit;
    }
    auto key = plat::vk::fromName(name);
    if (!key) return std::nullopt;
    return Chord{*key, held};
}

// Each line that is a key action alone: the reader agrees with the model.
void checkKeyLines(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.rfind("key ", 0) == 0 && line.find_first_of("\t\r#\"") == std::string_view::npos) {
            std::vector<Chord> model;
            bool refused = false;
            std::size_t at = 4;
            while (at < line.size()) {
                const std::size_t blank = std::min(line.find(' ', at), line.size());
                if (blank > at) {
                    auto chord = modelChord(line.substr(at, blank - at));
                    if (!chord) refused = true;
                    else model.push_back(*chord);
                }
                at = blank + 1;
            }
            if (model.empty()) refused = true;
            auto read = plat::parseUiActions(line);
            CHECK(read.ok() == !refused, std::string(line));
            if (read.ok()) {
                const UiAction& a = read.value().at(0);
                CHECK(a.keys.size() == model.size(), std::string(line));
                for (std::size_t i = 0; i < model.size() && i < a.keys.size(); ++i)
                    CHECK(a.keys[i] == model[i].key && a.modifiers[i] == model[i].modifiers, std::string(line));
            }
        }
        if (end == text.size()) break;
    }
}

void checkLineError(const std::string& message, int lines) {
    const std::string prefix = "UI script line ";
    CHECK(message.rfind(prefix, 0) == 0, message);
    const int line = std::atoi(message.c_str() + prefix.size());
    CHECK(line >= 1 && line <= lines, message);
}

// The text as action lines alone, as a person types them at a terminal.
void checkActions(std::string_view text, int lines) {
    auto parsed = plat::parseUiActions(text);
    if (!parsed) return checkLineError(parsed.error().message, lines);
    int last = 0;
    for (const UiAction& a : parsed.value()) {
        CHECK(a.line > last && a.line <= lines);
        last = a.line;
    }
    const std::string written = render(parsed.value());
    auto again = plat::parseUiActions(written);
    CHECK(again.ok(), written + " | " + (again.ok() ? "" : again.error().message));
    CHECK(std::equal(parsed.value().begin(), parsed.value().end(), again.value().begin(), again.value().end(),
                     sameAction),
          written);
}

void checkMnemonic(std::string_view text) {
    std::string doubled;
    for (const char c : text) doubled += c == '&' ? std::string("&&") : std::string(1, c);
    CHECK(plat::withoutMnemonic(doubled) == text);
    CHECK(plat::withoutMnemonic(text).size() <= text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(script.begin(), script.end(), '\n')) + 1;
    checkActions(script, lines);
    checkKeyLines(script);
    auto parsed = plat::parseUiScript(script);
    if (!parsed) {
        checkLineError(parsed.error().message, lines);
        return 0;
    }
    const std::vector<UiRule>& rules = parsed.value();
    checkWellFormed(rules, lines);

    const std::string written = render(rules);
    auto again = plat::parseUiScript(written);
    CHECK(again.ok(), written + " | " + (again.ok() ? "" : again.error().message));
    CHECK(std::equal(rules.begin(), rules.end(), again.value().begin(), again.value().end(), sameRule), written);

    for (const UiRule& rule : rules)
        for (const UiAction& a : rule.actions)
            if (a.kind == UiAction::Kind::Press) checkMnemonic(a.text);
    return 0;
}
