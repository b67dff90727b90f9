// The one way a person's input reaches the windows: keys, typed characters,
// mouse clicks, a list's choice and the close box, whoever stands in for the
// person (a UI script today, a display tomorrow).
//
// A key goes to the focused control of the top-level window it is pressed
// in (to that window itself when the focus is elsewhere), as a key-down and
// later a key-up; while Alt is held it is a system key (SysKeyDown), which
// types nothing and which a dialog reads as a mnemonic. The characters of
// keys are made once, by the loop's translation (platform/loop/key_state.h).
//
// A click goes to the control under the point (Window::childAt), the press
// and the release each with the point in that control's client coordinates;
// the release goes to the control that had the press.
//
// A top-level window that is disabled (the main window while a modal dialog
// is up) takes none of it: its keys, characters, clicks and close box are
// refused, and nothing is posted.
//
// Rules: user-interface thread only. Every key a source presses it also
// releases, or the modifier stays held for every window after.
#pragma once

#include "platform/loop/key_state.h"
#include "platform/paint/geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace plat {

class Window;

namespace input {

// The window a key or a character pressed in `top` goes to.
Window& keyTarget(Window& top);

void keyDown(Window& top, std::uint32_t key);
void keyUp(Window& top, std::uint32_t key);
// The modifiers' keys down, the key down and up, the modifiers' keys up.
void pressKey(Window& top, std::uint32_t key, Modifiers modifiers = NoModifier);
// Characters as they are, each a Char message (no key-downs).
void typeText(Window& top, std::string_view text);

// A mouse message's point as its lParam carries it: x | y << 16, each a
// signed 16-bit number.
std::intptr_t pointParam(Point point);
Point pointOf(std::intptr_t lParam);

// `point` in the client coordinates of `top`.
void mouseDown(Window& top, Point point);
void mouseUp(Window& top, Point point);
void click(Window& top, Point point);

// What the space bar or a mnemonic does to a push button: its click, without
// the focus moving; nothing when it is hidden or disabled.
void pressButton(Window& button);

// The focus moved to a control, as a person moves it (by Tab or a label's
// mnemonic) without clicking.
void focus(Window& control);

// A person's choice of an item in a list box or drop-down list: the list
// takes the focus, the item is selected and the list's parent hears of it.
// False (and nothing happens) when the list does not have the item.
bool chooseItem(Window& list, std::string_view item);

// The frame's close box.
void close(Window& top);

}  // namespace input
}  // namespace plat
