/*
 * Translates between key codes and the names people write for them. Both directions share the
 * kNames table; letters, digits and function keys are worked out by rule instead. fromName ignores
 * case and accepts some aliases, while nameOf gives a single spelling per key.
 */
#include "platform/keys.h"

#include "ini_document.h"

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

// The spelling here is the one nameOf returns; a further alias belongs in fromName.
constexpr std::array kNames{
    KeyName{Back, "Back"},     KeyName{Tab, "Tab"},       KeyName{Enter, "Enter"},   KeyName{Shift, "Shift"},
    KeyName{Escape, "Escape"}, KeyName{Space, "Space"},   KeyName{End, "End"},       KeyName{Home, "Home"},
    KeyName{Left, "Left"},     KeyName{Up, "Up"},         KeyName{Right, "Right"},   KeyName{Down, "Down"},
    KeyName{Insert, "Insert"}, KeyName{Delete, "Delete"},
};


}  // namespace

// Tries the table, then aliases, single letters or digits, and last F1 to F12. Anything else gives
// nullopt.
std::optional<std::uint32_t> fromName(std::string_view name) {
    for (const KeyName& k : kNames)
        if (equalsNoCase(k.name, name)) return k.key;
    if (equalsNoCase(name, "Esc")) return Escape;
    if (equalsNoCase(name, "Return")) return Enter;
    if (equalsNoCase(name, "Backspace")) return Back;
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        // Letter codes are the capitals, so "a" and "A" both give 'A'.
        if (std::isalpha(c)) return static_cast<std::uint32_t>(std::toupper(c));
        if (std::isdigit(c)) return static_cast<std::uint32_t>(c);
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            n = n * 10 + (c - '0');
            if (n > 12) return std::nullopt;   // before a long number overflows
        }
        // Function key codes are consecutive: "F4" gives F1 + 3. "F0" fails the lower bound.
        if (n >= 1 && n <= 12) return F1 + static_cast<std::uint32_t>(n - 1);
    }
    return std::nullopt;
}

std::string_view nameOf(std::uint32_t key) {
    // Built once and kept for the whole run, because the returned view points into these strings.
    static const std::array<std::string, 12> fkeys = [] {
        std::array<std::string, 12> a;
        for (int i = 0; i < 12; ++i) a[static_cast<std::size_t>(i)] = "F" + std::to_string(i + 1);
        return a;
    }();
    static const std::array<std::string, 128> single = [] {
        std::array<std::string, 128> a;
        for (char c = 'A'; c <= 'Z'; ++c) a[static_cast<std::size_t>(c)] = std::string(1, c);
        for (char c = '0'; c <= '9'; ++c) a[static_cast<std::size_t>(c)] = std::string(1, c);
        return a;
    }();
    for (const KeyName& k : kNames)
        if (k.key == key) return k.name;
    if (key >= F1 && key <= F12) return fkeys[key - F1];
    // The size test guards the index, and an empty entry means the code is no letter or digit.
    if (key < single.size() && !single[key].empty()) return single[key];
    return "";
}

}  // namespace plat::vk
