// The headless desktop: the display of a program that has no screen.
//
// It shows nothing; it tells its observers (desktop_observer.h) what a
// person would have seen, and they do the work: the UI script runner acts on
// the windows by the rules of a script (ui_script_runner.h), the transcript
// writer writes them down as JSON lines (transcript_writer.h), the snapshot
// writer keeps a picture of each (snapshot_writer.h), and with
// echoMessageBoxes each message box is printed to standard error. Without a
// rule a message box takes its default button and a dialog waits. A program
// may add observers of its own (observers()).
//
// Rules: install it on the user-interface thread before any window opens and
// keep it alive while windows may open. Its actions run from the message
// loop, never from inside the call that opened a window.
#pragma once

#include "platform/ui/desktop.h"
#include "platform/ui/desktop_observer.h"
#include "platform/base/result.h"
#include "platform/headless/ui_script.h"
#include "platform/ui/window_render.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class UiScriptRunner;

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
    void menuStructureChanged(const MenuStructureChange& change) override;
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

    // Those told what the desktop shows; an observer added here hears it
    // after the desktop's own.
    DesktopObservers& observers();
    // The runner of the desktop's UI script, for what it answers.
    const UiScriptRunner& runner() const;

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
