/*
 * Tracks which modifier keys are down and turns key presses into characters. noteDelivered updates
 * the shared held state from key messages, and must see them before a handler asks heldModifiers
 * or shiftHeld. translate works apart from that state: it reads the modifier bits carried in the
 * message itself and posts a Char message.
 */
#include "platform/loop/key_state.h"

#include "loop/held_keys.h"
#include "platform/loop/keys.h"

#include <array>

namespace plat::input {

namespace {

// What was held as the loop delivered the last key message.
Modifiers held = NoModifier;

struct Punctuation {
    std::uint32_t key;
    char plain;
    char shifted;
};

// A US keyboard's punctuation keys.
constexpr std::array kPunctuation{
    Punctuation{vk::OemSemicolon, ';', ':'}, Punctuation{vk::OemPlus, '=', '+'},
    Punctuation{vk::OemComma, ',', '<'},     Punctuation{vk::OemMinus, '-', '_'},
    Punctuation{vk::OemPeriod, '.', '>'},    Punctuation{vk::OemSlash, '/', '?'},
    Punctuation{vk::OemBackquote, '`', '~'}, Punctuation{vk::OemOpenBracket, '[', '{'},
    Punctuation{vk::OemBackslash, '\\', '|'}, Punctuation{vk::OemCloseBracket, ']', '}'},
    Punctuation{vk::OemQuote, '\'', '"'},
};

}  // namespace

Modifiers modifierOfKey(std::uint32_t key) {
    switch (key) {
    case vk::Shift: return Shift;
    case vk::Control: return Ctrl;
    case vk::Menu: return Alt;
    default: return NoModifier;
    }
}

// Converts modifier flags to the bit layout that characterOf tests in a message's lParam.
std::intptr_t modifierBits(Modifiers m) {
    return ((m & Shift) ? kShiftDown : 0) | ((m & Ctrl) ? kCtrlDown : 0) | ((m & Alt) ? kAltDown : 0);
}

namespace detail {

void noteDelivered(const Message& m) {
    // The Sys variants count too, as Windows sends those for Alt and for keys pressed with it;
    // without them Alt could seem stuck or never held.
    if (m.id != msg::KeyDown && m.id != msg::KeyUp && m.id != msg::SysKeyDown && m.id != msg::SysKeyUp) return;
    const Modifiers bit = modifierOfKey(static_cast<std::uint32_t>(m.wParam));
    if (bit == NoModifier) return;
    if (m.id == msg::KeyDown || m.id == msg::SysKeyDown) held |= bit;
    else held &= ~bit;
}

}  // namespace detail

Modifiers heldModifiers() { return held; }
bool shiftHeld() { return (held & Shift) != 0; }

std::optional<char> characterOf(std::uint32_t key, std::intptr_t bits) {
    // A chord with Ctrl or Alt is a command and types no character.
    if (bits & (kCtrlDown | kAltDown)) return std::nullopt;
    const bool shift = (bits & kShiftDown) != 0;
    if (key >= 'A' && key <= 'Z') return static_cast<char>(shift ? key : key - 'A' + 'a');
    // The string is indexed by digit, starting at 0: Shift with '2' picks index 2, '@'.
    if (key >= '0' && key <= '9') return shift ? ")!@#$%^&*("[key - '0'] : static_cast<char>(key);
    if (key == vk::Space) return ' ';
    for (const Punctuation& p : kPunctuation)
        if (p.key == key) return shift ? p.shifted : p.plain;
    return std::nullopt;
}

void translate(const Message& keyDown) {
    // SysKeyDown is left out, so it gives no Char message.
    if (keyDown.id != msg::KeyDown) return;
    // Next, as Windows hands a key's character before the input after it:
    // a display that passes on keys typed ahead queues them all at once.
    if (auto c = characterOf(static_cast<std::uint32_t>(keyDown.wParam), keyDown.lParam))
        messageLoop().postNext({keyDown.window, msg::Char, static_cast<std::uintptr_t>(static_cast<unsigned char>(*c)), 0});
}

}  // namespace plat::input
