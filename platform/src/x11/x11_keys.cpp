/*
 * Translates a keysym in two stages: runs of consecutive keysyms are mapped by their offset from
 * the first, and the rest are searched for in a table. Several keysyms may share one virtual key,
 * so the mapping cannot be reversed.
 */
#include "x11/x11_keys.h"

#include "platform/loop/keys.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace plat::x11 {

std::uint32_t virtualKeyOf(unsigned long keysym) {
    // The unshifted keysym of the key: Shift+A arrives as 'a', Shift+1 as '1'.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<std::uint32_t>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<std::uint32_t>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<std::uint32_t>(keysym);
    // Both sides must number the function keys consecutively: F5 is XK_F1 + 4 and becomes vk::F1 +
    // 4.
    if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<std::uint32_t>(vk::F1 + (keysym - XK_F1));
    // Keypad digits become the same keys as the main row, so XK_KP_7 gives '7'.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<std::uint32_t>('0' + (keysym - XK_KP_0));
    // The size must follow the rows: too small does not compile, too large leaves zero pairs at
    // the end. Left and right modifiers share one key.
    static constexpr std::array<std::pair<unsigned long, std::uint32_t>, 37> kTable{{
        {XK_BackSpace, vk::Back},       {XK_Tab, vk::Tab},
        {XK_ISO_Left_Tab, vk::Tab},     {XK_Return, vk::Enter},
        {XK_KP_Enter, vk::Enter},       {XK_Escape, vk::Escape},
        {XK_space, vk::Space},          {XK_Shift_L, vk::Shift},
        {XK_Shift_R, vk::Shift},        {XK_Control_L, vk::Control},
        {XK_Control_R, vk::Control},    {XK_Alt_L, vk::Menu},
        {XK_Alt_R, vk::Menu},           {XK_Home, vk::Home},
        {XK_End, vk::End},              {XK_Left, vk::Left},
        {XK_Up, vk::Up},                {XK_Right, vk::Right},
        {XK_Down, vk::Down},            {XK_Insert, vk::Insert},
        {XK_Delete, vk::Delete},        {XK_KP_Delete, vk::Delete},
        {XK_semicolon, vk::OemSemicolon}, {XK_equal, vk::OemPlus},
        {XK_comma, vk::OemComma},       {XK_minus, vk::OemMinus},
        {XK_period, vk::OemPeriod},     {XK_slash, vk::OemSlash},
        {XK_grave, vk::OemBackquote},   {XK_bracketleft, vk::OemOpenBracket},
        {XK_backslash, vk::OemBackslash}, {XK_bracketright, vk::OemCloseBracket},
        {XK_apostrophe, vk::OemQuote},  {XK_KP_Home, vk::Home},
        {XK_KP_End, vk::End},           {XK_KP_Left, vk::Left},
        {XK_KP_Right, vk::Right},
    }};
    // A linear search, where the first match would win if a keysym were listed twice.
    for (const auto& [sym, key] : kTable)
        if (sym == keysym) return key;
    return 0;
}

}  // namespace plat::x11
