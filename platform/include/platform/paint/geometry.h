// Rectangles and points in pixels, shared by the window model and the canvas, so that
// painting needs no window to say where it paints.
#pragma once

namespace plat {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Left and top inside, right and bottom just outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

}  // namespace plat
