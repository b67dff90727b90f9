// The application's main window: the one window of the process that the
// teller application owns and everything else stands over. A module in the
// same process (a dialog that needs its owner, a capture of the teller's
// screen) finds it here.
//
// Rules: user-interface thread only. The registry keeps the window's handle,
// not the object, so a main window that has gone reads as none.
#pragma once

namespace plat {

class Window;

// nullptr: the process has no main window (any more).
void setMainWindow(Window* window);
Window* mainWindow();

}  // namespace plat
