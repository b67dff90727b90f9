#include "platform/ui/window_placement.h"

#include <algorithm>

namespace plat {

namespace {

// The start of a span of `size` centred on [from, to), kept within
// [low, high); at `low` when it does not fit.
int centredStart(int size, int from, int to, int low, int high) {
    const int start = from + (to - from - size) / 2;
    return std::max(low, std::min(start, high - size));
}

}  // namespace

Rect placedWindow(const Rect& window, const Rect* owner, const Rect& screen) {
    const Rect& over = owner ? *owner : screen;
    const int left = centredStart(window.width(), over.left, over.right, screen.left, screen.right);
    const int top = centredStart(window.height(), over.top, over.bottom, screen.top, screen.bottom);
    return {left, top, left + window.width(), top + window.height()};
}

}  // namespace plat
