// A window as a person would see it: the window with its visible children
// painted on a canvas and, for a top-level window, its modal frame and
// caption round them (and a frame window's menu bar, frame_window.h). Snapshots, golden images and a display all take this.
//
// Rule: user-interface thread only, like the windows it paints.
#pragma once

#include "platform/paint/canvas.h"
#include "platform/base/result.h"
#include "platform/ui/window.h"

namespace plat {

// The window with its visible children, and a top-level window with its
// frame and caption. Fails when a font it needs cannot be loaded.
Result<Canvas> renderWindow(const Window& window);

// The client area alone, as the window paints it with its visible children,
// without frame or caption: what a capture of the window's client rectangle
// holds. Fails when a font it needs cannot be loaded.
Result<Canvas> renderClientArea(const Window& window);

// The frame around a top-level window's client area: borders, caption and a
// frame window's menu bar.
struct FrameInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
FrameInsets frameInsets(const Window& window);

}  // namespace plat
