// The desktop settings: what a program of the platform shows its windows on,
// the same for every program.
//
//     CORVID_UI_SCRIPT      a UI script (ui_script.h) that answers the windows
//     CORVID_TRANSCRIPT     a file for the transcript of what was shown
//     CORVID_SNAPSHOT_DIR   a directory for a picture of each window
//     CORVID_DESKTOP        x11 or headless: the display the windows go on
//
// Each is unset by default: no script (message boxes take their default
// button, dialogs wait), no transcript, no pictures, and the program's own
// choice of display (chooseDesktop: headless, or for a program meant for
// people the X11 desktop when DISPLAY is set). A program with options
// of its own for them (tellerctl's --ui, --transcript, --snapshot) lets an
// option given win over the variable.
//
// A program without special needs opens its desktop at start:
//
//     auto resources = plat::openDesktopResources(plat::desktopSettingsFromEnvironment());
//     if (!resources) { report resources.error().message; exit }
//     auto desk = plat::makeHeadlessDesktop(resources.value(), true);
//     if (!desk) { report desk.error().message; exit }
//     plat::installDesktop(std::move(desk.value()));
#pragma once

#include "platform/headless/headless_desktop.h"
#include "platform/base/result.h"
#include "platform/headless/ui_script.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct DesktopSettings {
    std::string uiScript;      // CORVID_UI_SCRIPT: a UI script file; empty: none
    std::string transcript;    // CORVID_TRANSCRIPT: the transcript file (JSON lines); empty: none
    std::string snapshotDir;   // CORVID_SNAPSHOT_DIR: a directory for window pictures; empty: none
    std::string desktop = {};  // CORVID_DESKTOP: "x11" or "headless"; empty: the program's own choice
};

// The display a program's windows go on.
enum class DesktopKind { Headless, X11 };

// What a program chooses when CORVID_DESKTOP does not: the headless desktop
// (tools and tests), or the X11 one when DISPLAY is set (the programs meant
// for people).
enum class DefaultDesktop { Headless, X11WhenDisplaySet };

// The desktop the settings name, else the program's default; `display` is
// $DISPLAY. Fails on any other value: "CORVID_DESKTOP is \"gtk\": it is x11
// or headless".
Result<DesktopKind> chooseDesktop(const DesktopSettings& settings, DefaultDesktop byDefault,
                                  const std::string& display);

// The settings from the environment (unset or empty variables: empty).
DesktopSettings desktopSettingsFromEnvironment();

// What the settings name, opened: the parsed rules, the transcript file (open
// for writing, truncated; a new one is made 0600 whatever the umask, an
// existing one keeps its mode), the snapshot directory (created with its
// parents when missing, and checked writable).
struct DesktopResources {
    std::vector<UiRule> rules;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> transcript{nullptr, &std::fclose};
    std::string snapshotDir;
    bool scripted() const { return scripted_; }   // a UI script was named (even an empty one)

private:
    friend Result<DesktopResources> openDesktopResources(const DesktopSettings& settings);
    bool scripted_ = false;
};

// Fails with a message that names what the setting is for and the file:
// "cannot read UI script /x/y.ui: No such file or directory",
// "/x/y.ui: UI script line 3: ...", "cannot write transcript /x: Permission
// denied", "cannot write snapshots to /x: Not a directory". The UI script is
// read first, then the transcript opened, then the directory made, and the
// first failure is the answer.
Result<DesktopResources> openDesktopResources(const DesktopSettings& settings);

// The headless desktop made from the resources and set up with their
// snapshot directory (echoMessageBoxes: print each message box on standard
// error). It is not installed: the caller installs it (installDesktop) or
// sets it for a while (setDesktop).
//
// The desktop takes a copy of the rules. Without transcriptStream it writes
// the transcript to resources.transcript and takes that file over: it closes
// it when it goes, and resources.transcript is then empty (a desktop that
// fails leaves it there). With one, it writes there instead (a stream that
// passes the lines on to resources.transcript, say), and the file stays with
// resources, which must then outlive both the desktop and that stream. A
// program that wants to know what is shown adds an observer to the desktop
// (HeadlessDesktop::observers()) rather than reading the lines back.
//
// Fails when the snapshot pictures cannot be made (the font is missing).
Result<std::unique_ptr<HeadlessDesktop>> makeHeadlessDesktop(DesktopResources& resources, bool echoMessageBoxes,
                                                             std::FILE* transcriptStream = nullptr);

}  // namespace plat
