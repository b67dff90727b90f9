// The headless desktop: the display of a program that has no screen.
//
// It shows nothing; it acts on the windows that open by the rules of a UI
// script and writes a transcript of what a person would have seen, one JSON
// object per line: windows opened, changed and closed with their caption and
// each control's text and visible and enabled states, message boxes with
// their text, icon, buttons and the answer given, the actions it took, menu
// items whose text or check mark changed, beeps, keys posted to the
// application's main window, and the application's notes. Without a rule a message
// box takes its default button and a dialog waits. One without rules or
// transcript, echoing message boxes, is the layer's default desktop.
//
// It can also take snapshots: an image of each window (canvas.h), written as
// a PNG file as the window opens and each time what it shows changes.
//
// Rules: install it on the user-interface thread before any window opens and
// keep it alive while windows may open. Its actions run from the message
// loop, never from inside the call that opened a window.
#pragma once

#include "platform/ui/desktop.h"
#include "platform/base/result.h"
#include "platform/headless/ui_script.h"
#include "platform/ui/window_render.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class HeadlessDesktop : public Desktop {
public:
    // transcript: where the JSON lines go (not owned; nullptr for none).
    // echoMessageBoxes: also print each message box to standard error.
    HeadlessDesktop(std::vector<UiRule> rules, std::FILE* transcript, bool echoMessageBoxes = false);
    ~HeadlessDesktop() override;

    void windowOpened(Window& window) override;
    void windowChanged(Window& window) override;
    void windowClosed(Window& window) override;
    void menuItemChanged(int commandId, const std::string& text, bool checked) override;
    void beeped() override;
    void keyPostedToMainWindow(std::uint32_t key) override;
    void idle() override;
    void timer(std::uint32_t id) override;
    void note(std::string_view text) override;

    // From now on, writes DIRECTORY/NNNN-wHANDLE-open.png as a window opens and
    // NNNN-wHANDLE-change.png each time its picture changes (NNNN counts the
    // images from 0001). Fails when the directory cannot be written to or
    // the font cannot be loaded. A later write that fails is reported on
    // standard error, and the run goes on.
    Result<void> setSnapshotDirectory(std::string directory);
    // Runs the actions on the top window (the one opened last of those still
    // open) from the message loop, as a matched rule's actions run; false,
    // and nothing done, when no window is open.
    bool perform(std::vector<UiAction> actions);

    // The window as it looks now.
    static Result<Canvas> render(const Window& window) { return renderWindow(window); }

    // Keys the application posted to its main window, in order (for tests).
    const std::vector<std::uint32_t>& keysToMainWindow() const { return mainWindowKeys_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::uint32_t> mainWindowKeys_;
};

}  // namespace plat
