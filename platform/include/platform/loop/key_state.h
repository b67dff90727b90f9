// The keyboard as the loop sees it: the modifier bits a key message
// carries, the modifiers held as the loop delivers key messages, and the one
// place keys become characters.
//
// Keys become characters in translate() only, which a modal loop calls on
// every key-down nobody took, as the Windows loop calls TranslateMessage; so
// a source of input posts key-downs and never characters of its own for
// them. The characters are those of a US keyboard (letters, digits, Space and
// the punctuation keys, Shift giving the upper row); Ctrl or Alt with a key
// types none. The modifiers held (Shift, Ctrl, Alt) follow the key-downs and
// key-ups of their keys as the loop delivers them, so a control handling a
// key asks heldModifiers() what was held when that key went down (as
// GetKeyState answers on Windows).
//
// Rules: user-interface thread only.
#pragma once

#include "platform/loop/message_loop.h"

#include <cstdint>
#include <optional>

namespace plat {

// The modifier bits a key message's lParam carries: what the source held
// when it pressed the key.
inline constexpr std::intptr_t kShiftDown = 0x01000000;
inline constexpr std::intptr_t kCtrlDown = 0x02000000;
inline constexpr std::intptr_t kAltDown = 0x04000000;

namespace input {

enum Modifier : std::uint32_t { NoModifier = 0, Shift = 1, Ctrl = 2, Alt = 4 };
using Modifiers = std::uint32_t;

// The modifier a key is (Shift, Control, Menu), or none.
Modifiers modifierOfKey(std::uint32_t key);
// The lParam bits of a set of modifiers.
std::intptr_t modifierBits(Modifiers modifiers);

// What was held as the key being handled went down.
Modifiers heldModifiers();
bool shiftHeld();

// The character a key types with the modifiers of a key message's lParam,
// if any.
std::optional<char> characterOf(std::uint32_t key, std::intptr_t bits);
// Posts the character of a key-down to the window it went to, if it types one.
void translate(const Message& keyDown);

}  // namespace input
}  // namespace plat
