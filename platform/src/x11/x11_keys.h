// The layer's virtual key of an X keysym: what an X key event means to the
// windows. Letters and digits, F1-F24, the cursor and editing keys, Escape,
// Enter, Tab, Back, Space, the modifiers and the US punctuation keys; any
// other keysym is no key (0), and its event is dropped.
#pragma once

#include <cstdint>

namespace plat::x11 {

std::uint32_t virtualKeyOf(unsigned long keysym);

}  // namespace plat::x11
