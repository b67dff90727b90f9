// UI scripts: what the headless desktop does in place of a person.
//
//     # the host name dialog: type a host and accept
//     on caption "Telnet Communications - Identify Host"
//       type "127.0.0.1:2323"
//       press "OK"
//     # the wait screen has no caption: match the text it shows
//     on text "not responding"
//       key Q
//
// A rule starts with `on` and one or both of `caption "..."` (the window's
// caption contains it) and `text "..."` (one of its controls, or the message
// box text, contains it); `class dialog|messagebox` narrows it further and a
// trailing `repeat` lets it fire again each time it comes to match anew
// (otherwise once per window). The actions follow, one per line:
//
//     press "Text"      press the button with that text ('&' ignored)
//     key K [K ...]     keys pressed and released, by name: Enter Escape Tab
//                       Back Delete Insert Left Right Up Down Home End Space
//                       Shift Ctrl Alt F1-F24, letters, digits and the US
//                       punctuation keys ; = , - . / ` [ \ ] ' (a key types
//                       what it types on a US keyboard); modifiers held go
//                       before the name, joined with '+', in any case and
//                       order: shift+Left, Ctrl+C, alt+O, ctrl+shift+End
//     type "text"       type characters into the focused control
//     focus N | "Text"  move the focus to control id N, or the one showing Text
//     click N | "Text"  click the middle of control id N, or of the one
//                       showing Text (a button is pressed, an edit or a
//                       list takes the focus, a list's item is chosen)
//     select "Item"     choose the item in the list (list box or drop-down) that has it
//     close             close the window by its frame's close box
//     wait MS           let MS milliseconds pass before the next action
//
// Strings are quoted words (platform/base/quoted_words.h): the escapes \" \\ \n \r \t
// and \xHH. '#' starts a comment line.
#pragma once

#include "platform/base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct UiAction {
    enum class Kind { Press, Key, Type, Focus, Wait, Select, Close, Click };
    Kind kind = Kind::Press;
    std::string text;                       // press, type, focus or click by text, select
    std::vector<std::uint32_t> keys;        // key: codes
    std::vector<std::uint32_t> modifiers;   // key: the input::Modifier bits held, per key
    int number = 0;                         // focus or click by id, wait in ms
    int line = 0;                      // where it was written
};

struct UiRule {
    std::optional<std::string> caption;
    std::optional<std::string> text;
    std::optional<std::string> windowClass;
    bool repeat = false;
    std::vector<UiAction> actions;
    int line = 0;
};

// Parses a script; the error names the line and what was wrong with it.
Result<std::vector<UiRule>> parseUiScript(std::string_view script);

// Action lines alone, without an `on` (what a person types at a terminal):
// the syntax, comments and errors of a rule's actions; an `on` line is an
// error.
Result<std::vector<UiAction>> parseUiActions(std::string_view lines);

// The button text without its mnemonic marks: "&Quit" reads "Quit".
std::string withoutMnemonic(std::string_view text);

// A key with its modifiers as scripts and transcripts write it:
// "Ctrl+Alt+Shift+Left", the modifiers in that order.
std::string keyChordName(std::uint32_t key, std::uint32_t modifiers);

}  // namespace plat
