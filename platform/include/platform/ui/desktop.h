// The desktop: what shows the top-level windows to a person (or to a script
// standing in for one). Each display implements it: the headless one today
// (headless_desktop.h), a screen's later.
//
// The layer reports every top-level window as it opens, changes and closes,
// every change of a menu (an item's text or check mark, an item inserted,
// replaced or removed), every beep, and every key the application posts to
// its main window; the application may add notes of its own. What a display
// records or acts on is for its observers (desktop_observer.h).
//
// The program chooses the desktop: it installs the one it wants at start.
// Until it does, the default stands in: it records nothing, prints each
// message box to standard error and answers it with its default button, and
// lets dialogs wait.
//
// Rules: user-interface thread only; change the desktop while no window is
// up.
#pragma once

#include "platform/paint/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

class Window;

// An item placed in a menu or taken out of it (menu.h), as it stands after
// the change (for a removal, as it stood before).
struct MenuStructureChange {
    enum class Kind { Inserted, Replaced, Removed };
    Kind kind = Kind::Inserted;
    int position = 0;        // zero-based, in the menu that holds the item
    int commandId = 0;       // 0 for a separator or a popup
    std::string text;
    std::uint32_t flags = 0;   // menuflag bits
};

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void windowOpened(Window& window) = 0;
    virtual void windowChanged(Window& window) = 0;
    virtual void windowClosed(Window& window) = 0;
    virtual void beeped() = 0;
    // A key-down the application posted to its main window (the client's).
    virtual void keyPostedToMainWindow(std::uint32_t key) = 0;
    // A menu item's text or check mark changed (menu.h).
    virtual void menuItemChanged(int /*commandId*/, const std::string& /*text*/, bool /*checked*/) {}
    // A menu item was inserted, replaced or removed (menu.h).
    virtual void menuStructureChanged(const MenuStructureChange&) {}
    // The message loop is about to wait: the desktop may act now.
    virtual void idle() {}
    // A timer the desktop set on kDesktopWindow came due.
    virtual void timer(std::uint32_t) {}
    // A line for whoever reads what was shown: what the application wants
    // on record beside its windows (a stand-in for a window not built yet).
    virtual void note(std::string_view) {}
    // The screen the windows stand on, in pixels (window_placement.h). A
    // display without a screen answers kHeadlessScreen.
    virtual Rect screen() const;
};

// The screen of a display that has none: 800 x 600, the smallest the
// dialogs were laid out for, so that a dialog placed on it stands where it
// would on a teller's workstation.
inline constexpr Rect kHeadlessScreen{0, 0, 800, 600};

// The handle on which a desktop sets its own timers.
inline constexpr std::uint32_t kDesktopWindow = 1;

// The desktop in use: the one set for a while, else the one installed, else
// the default.
Desktop& desktop();

// Installs the program's desktop, which the layer keeps until another is
// installed; answers the one it replaces (nullptr: the default). nullptr:
// back to the default.
std::unique_ptr<Desktop> installDesktop(std::unique_ptr<Desktop> desktop);

// A desktop for a while, over the installed one (a test's, a run's); the
// caller keeps it alive until it sets nullptr again.
void setDesktop(Desktop* desktop);

// The default desktop (made on first use; default_desktop.cpp).
Desktop& defaultDesktop();

// Posts a key-down to the application's main window: the desktop hears of
// it, and the window registered as the main window (main_window.h), if any,
// gets it in its queue.
void postKeyToMainWindow(std::uint32_t key);

}  // namespace plat
