// Rectangles in pixels, shared by the window model and the canvas, so that
// painting needs no window to say where it paints.
#pragma once

namespace plat {

// Left and top inside, right and bottom just outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

}  // namespace plat
