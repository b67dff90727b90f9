// Virtual key codes, with the values Windows programmers know, and their
// names as UI scripts write them ("Enter", "Escape", "F2", "Q", "Shift",
// "/"). The punctuation keys are those of a US keyboard, named by the
// character they type without Shift.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace plat::vk {

inline constexpr std::uint32_t Back = 0x08;
inline constexpr std::uint32_t Tab = 0x09;
inline constexpr std::uint32_t Enter = 0x0D;
inline constexpr std::uint32_t Shift = 0x10;
inline constexpr std::uint32_t Control = 0x11;   // "Ctrl"
inline constexpr std::uint32_t Menu = 0x12;      // "Alt"
inline constexpr std::uint32_t Escape = 0x1B;
inline constexpr std::uint32_t Space = 0x20;
inline constexpr std::uint32_t End = 0x23;
inline constexpr std::uint32_t Home = 0x24;
inline constexpr std::uint32_t Left = 0x25;
inline constexpr std::uint32_t Up = 0x26;
inline constexpr std::uint32_t Right = 0x27;
inline constexpr std::uint32_t Down = 0x28;
inline constexpr std::uint32_t Insert = 0x2D;
inline constexpr std::uint32_t Delete = 0x2E;
inline constexpr std::uint32_t F1 = 0x70;
inline constexpr std::uint32_t F2 = 0x71;
inline constexpr std::uint32_t F12 = 0x7B;
inline constexpr std::uint32_t F24 = 0x87;
inline constexpr std::uint32_t OemSemicolon = 0xBA;      // ; :
inline constexpr std::uint32_t OemPlus = 0xBB;           // = +
inline constexpr std::uint32_t OemComma = 0xBC;          // , <
inline constexpr std::uint32_t OemMinus = 0xBD;          // - _
inline constexpr std::uint32_t OemPeriod = 0xBE;         // . >
inline constexpr std::uint32_t OemSlash = 0xBF;          // / ?
inline constexpr std::uint32_t OemBackquote = 0xC0;      // ` ~
inline constexpr std::uint32_t OemOpenBracket = 0xDB;    // [ {
inline constexpr std::uint32_t OemBackslash = 0xDC;      // \ |
inline constexpr std::uint32_t OemCloseBracket = 0xDD;   // ] }
inline constexpr std::uint32_t OemQuote = 0xDE;          // ' "

// Letters are their capital's code ('Q' is 81), digits their character's;
// a punctuation key is named by its unshifted character ("/", "-");
// function keys are F1 to F24. Any other name, or another spelling of these
// ("F01", "F+1"), is no key.
std::optional<std::uint32_t> fromName(std::string_view name);
std::string_view nameOf(std::uint32_t key);   // "" for a code without a name

}  // namespace plat::vk
