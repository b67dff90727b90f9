// The UI script reader, on any text.
//
// Checked:
// - an error names a line of the script ("UI script line N: ...");
// - a script that reads is well formed: every rule matches on something,
//   a class is dialog or messagebox, every key action has keys with names
//   and a Shift flag each, lines only go forward;
// - written out again in the script language, the rules read back the same;
// - the same text read as action lines alone fails with a line's error or
//   gives actions that read back the same, and never holds an "on" rule;
// - a button text with its '&'s doubled loses its mnemonic marks and reads
//   as the text again.
#include "fuzz_check.h"
#include "platform/loop/keys.h"
#include "platform/base/quoted_words.h"
#include "platform/headless/ui_script.h"

#include <algorithm>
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
            for (std::size_t i = 0; i < a.keys.size(); ++i)
                out += std::string(" ") + (a.shifted[i] ? "Shift+" : "") + std::string(plat::vk::nameOf(a.keys[i]));
            break;
        case UiAction::Kind::Focus:
            out += a.text.empty() ? "  focus " + std::to_string(a.number) : "  focus " + scriptString(a.text);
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
    return a.kind == b.kind && a.text == b.text && a.keys == b.keys && a.shifted == b.shifted && a.number == b.number;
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
                CHECK(!a.keys.empty() && a.keys.size() == a.shifted.size());
                for (const std::uint32_t key : a.keys) CHECK(!plat::vk::nameOf(key).empty());
            }
        }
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
