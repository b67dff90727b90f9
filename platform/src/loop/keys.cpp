/*
 * Maps key names to key codes and back, covering named keys, US punctuation, letters, digits and
 * F1 to F24. fromName accepts any case and a few aliases; nameOf returns one fixed spelling, which
 * fromName reads back to the same code. Both search kNames first and work out the remaining keys
 * by rule.
 */
#include "platform/loop/keys.h"

#include "base/text_compare.h"

#include <array>
#include <cctype>
#include <string>

namespace plat::vk {

namespace {

using detail::equalsNoCase;

struct KeyName {
    std::uint32_t key;
    std::string_view name;
};

// Punctuation goes by its unshifted character, so the key OemPlus is written "=" and "+" is no
// name. Script chords depend on that, since '+' separates their parts.
constexpr std::array kNames{
    KeyName{Back, "Back"},     KeyName{Tab, "Tab"},       KeyName{Enter, "Enter"},   KeyName{Shift, "Shift"},
    KeyName{Escape, "Escape"}, KeyName{Space, "Space"},   KeyName{End, "End"},       KeyName{Home, "Home"},
    KeyName{Left, "Left"},     KeyName{Up, "Up"},         KeyName{Right, "Right"},   KeyName{Down, "Down"},
    KeyName{Insert, "Insert"}, KeyName{Delete, "Delete"},   KeyName{Control, "Ctrl"},  KeyName{Menu, "Alt"},
    KeyName{OemSemicolon, ";"}, KeyName{OemPlus, "="},       KeyName{OemComma, ","},    KeyName{OemMinus, "-"},
    KeyName{OemPeriod, "."},   KeyName{OemSlash, "/"},     KeyName{OemBackquote, "`"}, KeyName{OemOpenBracket, "["},
    KeyName{OemBackslash, "\\"}, KeyName{OemCloseBracket, "]"}, KeyName{OemQuote, "'"},
};


}  // namespace

std::optional<std::uint32_t> fromName(std::string_view name) {
    for (const KeyName& k : kNames)
        if (equalsNoCase(k.name, name)) return k.key;
    if (equalsNoCase(name, "Esc")) return Escape;
    if (equalsNoCase(name, "Return")) return Enter;
    if (equalsNoCase(name, "Backspace")) return Back;
    // Punctuation was already found in the table, so letters and digits are what is left for a
    // single character. "f" alone is the letter F, not a function key.
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c)) return static_cast<std::uint32_t>(std::toupper(c));
        if (std::isdigit(c)) return static_cast<std::uint32_t>(c);
    }
    // F1 to F24, as Windows has them, spelled without sign, blank or leading
    // zero; at most two digits, so no count can overflow.
    if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f') && name[1] != '0') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        // The codes run on from F1: "F13" gives F1 + 12. "F25" passes the length test and is
        // refused here.
        if (n >= 1 && n <= 24) return F1 + static_cast<std::uint32_t>(n - 1);
    }
    return std::nullopt;
}

// Gives an empty view for a code without a name. Other results point into static storage and stay
// valid after the call.
std::string_view nameOf(std::uint32_t key) {
    static const std::array<std::string, 24> fkeys = [] {
        std::array<std::string, 24> a;
        for (int i = 0; i < 24; ++i) a[static_cast<std::size_t>(i)] = "F" + std::to_string(i + 1);
        return a;
    }();
    // Indexed directly by key code; entries other than capitals and digits stay empty and mean no
    // name.
    static const std::array<std::string, 128> single = [] {
        std::array<std::string, 128> a;
        for (char c = 'A'; c <= 'Z'; ++c) a[static_cast<std::size_t>(c)] = std::string(1, c);
        for (char c = '0'; c <= '9'; ++c) a[static_cast<std::size_t>(c)] = std::string(1, c);
        return a;
    }();
    for (const KeyName& k : kNames)
        if (k.key == key) return k.name;
    if (key >= F1 && key <= F24) return fkeys[key - F1];
    // The size test comes first, since codes of 128 and above would index past the array.
    if (key < single.size() && !single[key].empty()) return single[key];
    return "";
}

}  // namespace plat::vk
