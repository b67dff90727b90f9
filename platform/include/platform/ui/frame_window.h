// An application's own top-level window: a caption, a menu bar and a client
// area the application fills with its controls, the window the dialogs of
// the process stand over (main_window.h registers it as the main window).
//
// open() places it on the screen with its top-left corner in the screen's
// (a window larger than the screen hangs off its right and bottom edges,
// its caption and menu bar in reach, as window_placement.h keeps a large
// dialog's), shows it and tells the desktop; it closes when destroyed.
//
// Rules: user-interface thread only. The menu bar is the caller's and must
// outlive the window; nullptr gives a window without one. Destroy the
// window while no modal dialog it owns is up.
#pragma once

#include "platform/ui/window.h"

#include <string>

namespace plat {

class Menu;

class FrameWindow : public Window {
public:
    FrameWindow(std::string caption, Size client, Menu* menuBar);
    ~FrameWindow() override;

    void open();
    bool isOpen() const { return open_; }
    Menu* menuBar() const { return menuBar_; }

private:
    Menu* menuBar_;
    bool open_ = false;
};

}  // namespace plat
