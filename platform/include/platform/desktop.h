// The desktop: what shows the top-level windows to a person (or to a script
// standing in for one) and records what they saw.
//
// The layer reports every top-level window as it opens, changes and closes,
// every beep, and every key the application posts to its main window. The
// only desktop so far is the headless one (headless_desktop.h); until one is
// installed, a headless desktop without a script stands in: it records
// nothing, prints each message box to standard error and answers it with its
// default button, and lets dialogs wait.
#pragma once

#include <cstdint>

namespace plat {

class Window;

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void windowOpened(Window& window) = 0;
    virtual void windowChanged(Window& window) = 0;
    virtual void windowClosed(Window& window) = 0;
    virtual void beeped() = 0;
    // A key-down the application posted to its main window (the client's).
    virtual void keyPostedToMainWindow(std::uint32_t key) = 0;
    // The message loop is about to wait: the desktop may act now.
    virtual void idle() {}
    // A timer the desktop set on kDesktopWindow came due.
    virtual void timer(std::uint32_t) {}
};

// The handle on which a desktop sets its own timers.
inline constexpr std::uint32_t kDesktopWindow = 1;

Desktop& desktop();
void setDesktop(Desktop* desktop);   // nullptr: back to the default

// Posts a key-down to the application's main window.
void postKeyToMainWindow(std::uint32_t key);

}  // namespace plat
