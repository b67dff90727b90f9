// Where a dialog stands on the screen as it opens: centred on its owner (the
// window a person was working in when it opened), or on the screen when it
// has none, and moved back onto the screen where centring would put part of
// it off an edge, as a person expects a dialog to appear.
//
// Rectangles here are whole windows, frame and caption included, in screen
// pixels. A window taller or wider than the screen keeps its top-left corner
// on the screen, so that its caption and close box stay within reach.
//
// Rules: a pure function; the caller turns a client rectangle into a whole
// window and back (frameInsets(), window_render.h).
#pragma once

#include "platform/paint/geometry.h"

namespace plat {

// The rectangle of the same size as `window` centred on `owner` (nullptr:
// on `screen`) and kept within `screen`.
Rect placedWindow(const Rect& window, const Rect* owner, const Rect& screen);

}  // namespace plat
