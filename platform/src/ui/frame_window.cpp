#include "platform/ui/frame_window.h"

#include "platform/ui/desktop.h"
#include "platform/ui/window_render.h"

namespace plat {

FrameWindow::FrameWindow(std::string caption, Size client, Menu* menuBar)
    : Window(WindowClass::Frame, nullptr, 0, std::move(caption), 0, {}), menuBar_(menuBar) {
    show(false);
    move({0, 0, client.cx, client.cy});
}

FrameWindow::~FrameWindow() {
    if (open_) desktop().windowClosed(*this);
}

void FrameWindow::open() {
    if (open_) return;
    const FrameInsets f = frameInsets(*this);
    const Rect& r = rect();
    const Rect screen = desktop().screen();
    // Not centred: an application's window starts where the screen does,
    // its caption and menu bar on it whatever its size.
    const int left = screen.left + f.left, top = screen.top + f.top;
    move({left, top, left + r.width(), top + r.height()});
    show(true);
    open_ = true;
    desktop().windowOpened(*this);
}

}  // namespace plat
