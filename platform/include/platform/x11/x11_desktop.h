// The X11 desktop: the display of a program a person sits at, on an X
// server.
//
// Each top-level window of the layer (main window, dialog, message box,
// wait screen) is an X window titled with its caption, showing the picture
// the layer renders of it (renderWindow), so that what a person sees is
// what the snapshots show, pixel for pixel. The person's keys, clicks and
// the window manager's close box come back through the layer's one input
// path (input.h), so a disabled window refuses them as on any display; the
// beep is the X bell. The X connection is an input descriptor of the
// message loop: the loop waits on it in the same poll() as its sockets and
// timers, and an idle window costs nothing.
//
// What was shown is told to a headless desktop's observers as well (the UI
// script runner, transcript and snapshots), so that a scripted run can be
// watched on the screen.
//
// Rules: user-interface thread only. Make it before any window opens and
// keep it alive while windows may be open; it needs a 24- or 32-bit
// TrueColor visual (open() fails otherwise).
#pragma once

#include "platform/base/result.h"
#include "platform/headless/headless_desktop.h"
#include "platform/ui/desktop.h"

#include <memory>
#include <string>

namespace plat {

class X11Desktop : public Desktop {
public:
    // Opens `displayName` ("" for $DISPLAY). Fails with a message that names
    // the display: "cannot open X display :9". `recorder` hears everything
    // shown, as a headless desktop would (it must not be installed itself).
    static Result<std::unique_ptr<X11Desktop>> open(const std::string& displayName,
                                                    std::unique_ptr<HeadlessDesktop> recorder);
    ~X11Desktop() override;

    void windowOpened(Window& window) override;
    void windowChanged(Window& window) override;
    void windowClosed(Window& window) override;
    void menuItemChanged(int commandId, const std::string& text, bool checked) override;
    void menuStructureChanged(const MenuStructureChange& change) override;
    void beeped() override;
    void keyPostedToMainWindow(std::uint32_t key) override;
    void idle() override;
    void timer(std::uint32_t id) override;
    void note(std::string_view text) override;
    Rect screen() const override;

    // The headless desktop that records what is shown.
    HeadlessDesktop& recorder();
    // The X window that shows a layer window (0 while it is not open).
    unsigned long xWindowOf(const Window& window) const;
    // Sends every request made so far and waits until the server did it.
    void sync();

private:
    struct Impl;
    explicit X11Desktop(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
