/*
 * Tests the text form of UI scripts: whole scripts of "on" rules through parseUiScript, and bare
 * action lines through parseUiActions. Most tests run a table of inputs, comparing either the
 * parsed keys, modifiers, texts and numbers or the message of the error. Messages carry the line
 * of the mistake, so their wording and line numbers are part of what is checked. Key names are
 * also turned back into text, to show that reading and writing agree.
 */
#include "platform/headless/ui_script.h"

#include "platform/ui/input.h"
#include "platform/loop/keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace plat {
namespace {

TEST(UiScript, ReportsTheLineOfAMistake) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c : {
             Case{"press \"OK\"", "line 1: \"press\" comes before any \"on\" rule"},
             Case{"on caption \"A\"\n  key Hyper", "line 2: unknown key \"Hyper\""},
             Case{"on caption \"A\n", "line 1: unterminated string starting at column 12 after caption"},
             Case{"on\n", "line 1: a rule needs a caption, a text or a class to match"},
             Case{"on caption \"A\"\n\n  wait soon", "line 3: wait needs a number of milliseconds"},
             Case{"on caption \"A\"\n  jump", "line 2: unknown action \"jump\""},
             Case{"on caption \"A\"\n  close now", "line 2: unexpected \"now\" after the close action"},
             Case{"on caption \"A\"\n  select C:", "line 2: expected a quoted string"},
         }) {
        auto r = parseUiScript(c.script);
        ASSERT_FALSE(r) << c.script;
        EXPECT_NE(r.error().message.find(c.message), std::string::npos) << r.error().message;
    }
}

TEST(UiScript, FunctionKeysAreF1ToF24AndNoOtherSpelling) {
    struct Case {
        const char* name;
        // Empty when the name must be refused.
        std::optional<std::uint32_t> key;
    };
    // The function key codes are consecutive, so F13 is F1 + 12. A leading zero, sign or space is
    // refused even where a lenient number parser would accept it; 4294967297 is 2^32 + 1, which
    // would pass for F1 if the number were cut to 32 bits before the range check.
    for (const Case& c : {
             Case{"F1", vk::F1},
             Case{"f12", vk::F12},
             Case{"F13", vk::F1 + 12},
             Case{"F24", vk::F24},
             Case{"F0", std::nullopt},
             Case{"F25", std::nullopt},
             Case{"F01", std::nullopt},
             Case{"F+1", std::nullopt},
             Case{"F-1", std::nullopt},
             Case{"F 1", std::nullopt},
             Case{"F1 ", std::nullopt},
             Case{"F", 'F'},   // the letter
             Case{"F4294967297", std::nullopt},   // wraps to 1 in 32 bits
             Case{"F99999999999999999999", std::nullopt},
         }) {
        EXPECT_EQ(vk::fromName(c.name), c.key) << c.name;
        std::string upper = c.name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // An accepted name must come back from its code in upper case: "f12" gives "F12", and "F"
        // gives the letter itself.
        if (c.key) {
            EXPECT_EQ(vk::nameOf(*c.key), upper);
        }
    }
    // The same overflowing name inside a script must reach the user as an unknown key, with its
    // line.
    auto r = parseUiScript("on caption \"A\"\n  key F4294967297\n");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.find("UI script line 2: unknown key \"F4294967297\""), std::string::npos)
        << r.error().message;
}

TEST(UiScript, ReadsRulesAndActions) {
    auto r = parseUiScript("# comment\non text \"not responding\" repeat\n  key Shift+Tab Q F2\n  focus 1000\n");
    ASSERT_TRUE(r) << r.error().message;
    ASSERT_EQ(r.value().size(), 1u);
    const UiRule& rule = r.value()[0];
    EXPECT_EQ(rule.text, "not responding");
    EXPECT_TRUE(rule.repeat);
    // One "key" line is one action however many keys it lists, so the three keys and the focus
    // line make two.
    ASSERT_EQ(rule.actions.size(), 2u);
    // keys and modifiers run in parallel, one entry each per key: Shift belongs to Tab alone, and
    // Q and F2 have 0.
    EXPECT_EQ(rule.actions[0].keys, (std::vector<std::uint32_t>{vk::Tab, 'Q', vk::F2}));
    EXPECT_EQ(rule.actions[0].modifiers, (std::vector<std::uint32_t>{input::Shift, 0, 0}));
    EXPECT_EQ(rule.actions[1].number, 1000);
    EXPECT_EQ(withoutMnemonic("&Quit"), "Quit");
}

// Modifiers are a bit set, so the order typed is lost and the written name uses a fixed one: Ctrl,
// Alt, Shift. "ctrl+-" shows that punctuation can be the key, and "Ctrl" alone is a key with no
// modifiers.
TEST(UiScript, ModifiersGoBeforeAKeyInAnyCaseAndOrder) {
    const struct {
        const char* word;
        std::uint32_t key;
        std::uint32_t modifiers;
        const char* written;   // as the transcript names it
    } cases[] = {
        {"shift+Left", vk::Left, input::Shift, "Shift+Left"},
        {"Shift+Tab", vk::Tab, input::Shift, "Shift+Tab"},
        {"ctrl+C", 'C', input::Ctrl, "Ctrl+C"},
        {"ALT+x", 'X', input::Alt, "Alt+X"},
        {"shift+ctrl+End", vk::End, input::Shift | input::Ctrl, "Ctrl+Shift+End"},
        {"Alt+Shift+Ctrl+/", vk::OemSlash, input::Shift | input::Ctrl | input::Alt, "Ctrl+Alt+Shift+/"},
        {"ctrl+-", vk::OemMinus, input::Ctrl, "Ctrl+-"},
        {"Ctrl", vk::Control, 0, "Ctrl"},
        {".", vk::OemPeriod, 0, "."},
    };
    for (const auto& c : cases) {
        auto r = parseUiActions(std::string("key ") + c.word);
        ASSERT_TRUE(r) << c.word << ": " << r.error().message;
        ASSERT_EQ(r.value().size(), 1u);
        EXPECT_EQ(r.value()[0].keys, (std::vector<std::uint32_t>{c.key})) << c.word;
        EXPECT_EQ(r.value()[0].modifiers, (std::vector<std::uint32_t>{c.modifiers})) << c.word;
        EXPECT_EQ(keyChordName(c.key, c.modifiers), c.written);
    }
}

// The last part is taken as the key and each part before it must be a modifier, so "A+shift" is
// faulted for "A" and not for "shift". Empty parts are named as "", and a repeat is found
// regardless of case.
TEST(UiScript, ABadModifierIsAMistakeThatSaysWhatWasWrong) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"key shft+A", "UI script line 1: unknown modifier \"shft\" in \"shft+A\" (Shift, Ctrl or Alt, joined with '+')"},
        {"key +A", "UI script line 1: unknown modifier \"\" in \"+A\""},
        {"key shift++A", "UI script line 1: unknown modifier \"\" in \"shift++A\""},
        {"key A+shift", "UI script line 1: unknown modifier \"A\" in \"A+shift\""},
        {"key shift+", "UI script line 1: no key after the modifiers in \"shift+\""},
        {"key shift+SHIFT+A", "UI script line 1: modifier \"SHIFT\" twice in \"shift+SHIFT+A\""},
        {"key ctrl+Hyper", "UI script line 1: unknown key \"Hyper\""},
        {"key Control+C", "UI script line 1: unknown modifier \"Control\""},
        {"click", "UI script line 1: click needs a control id or a quoted text"},
        {"click OK", "UI script line 1: click needs a control id or a quoted text"},
        {"click 1 2", "UI script line 1: unexpected \"2\" after the click action"},
        {"click \"OK", "UI script line 1: unterminated string"},
    };
    for (const auto& c : cases) {
        auto r = parseUiActions(c.line);
        ASSERT_FALSE(r) << c.line;
        // rfind with position 0 matches only at the start, so the table may give just the
        // beginning of a longer message.
        EXPECT_EQ(r.error().message.rfind(c.message, 0), 0u) << r.error().message;
    }
    // A bare number is stored as a control id and a quoted text as text, with its & kept by the
    // parser.
    auto click = parseUiActions("click 1\nclick \"&OK\"");
    ASSERT_TRUE(click) << click.error().message;
    EXPECT_EQ(click.value()[0].kind, UiAction::Kind::Click);
    EXPECT_EQ(click.value()[0].number, 1);
    EXPECT_EQ(click.value()[1].text, "&OK");
}

TEST(UiScript, ActionsAloneReadAsInARuleAndAnOnLineIsAMistake) {
    // Two layers of escaping: the four backslashes in this literal are two in the script, which
    // the parser reads as one.
    auto read = parseUiActions("# typed at the terminal\nselect \"C:\\\\\"\n\n  close\npress \"OK\"");
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_EQ(read.value().size(), 3u);
    EXPECT_EQ(read.value()[0].kind, UiAction::Kind::Select);
    EXPECT_EQ(read.value()[0].text, "C:\\");
    EXPECT_EQ(read.value()[0].line, 2);
    EXPECT_EQ(read.value()[1].kind, UiAction::Kind::Close);
    EXPECT_EQ(read.value()[2].kind, UiAction::Kind::Press);
    EXPECT_EQ(read.value()[2].line, 5);
    // No actions at all is a valid, empty result, not a mistake.
    EXPECT_TRUE(parseUiActions("").value().empty());

    // The last row fixes only the prefix with the line number, leaving the rest of that message
    // free.
    const struct {
        const char* lines;
        const char* message;
    } mistakes[] = {
        {"on caption \"A\"", "UI script line 1: only actions here, not an \"on\" rule"},
        {"press \"OK\"\nkey Hyper", "UI script line 2: unknown key \"Hyper\""},
        {"select", "UI script line 1: "},
    };
    for (const auto& m : mistakes) {
        auto r = parseUiActions(m.lines);
        ASSERT_FALSE(r) << m.lines;
        EXPECT_EQ(r.error().message.rfind(m.message, 0), 0u) << r.error().message;
    }
}

}  // namespace
}  // namespace plat
