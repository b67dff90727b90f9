// The desktop a program's settings choose (desktop_settings.h), made: the
// headless desktop, or the X11 desktop recording through a headless one, so
// that UI scripts, transcripts and snapshots work on either.
//
//     auto desk = plat::makeChosenDesktop(resources.value(), settings, plat::DefaultDesktop::Headless, true);
//     if (!desk) { report desk.error().message; exit with the settings' status }
//     plat::installDesktop(std::move(desk.value()));
//
// Rules: as makeHeadlessDesktop: the desktop is not installed, and it takes
// the transcript file over from the resources.
#pragma once

#include "platform/base/result.h"
#include "platform/headless/desktop_settings.h"
#include "platform/ui/desktop.h"

#include <memory>

namespace plat {

class HeadlessDesktop;

// Fails with chooseDesktop's message, makeHeadlessDesktop's, or the X11
// desktop's ("cannot open X display :9").
Result<std::unique_ptr<Desktop>> makeChosenDesktop(DesktopResources& resources, const DesktopSettings& settings,
                                                   DefaultDesktop byDefault, bool echoMessageBoxes);

// The headless desktop that records what a chosen desktop shows: the
// desktop itself, or the one the X11 desktop records through. Where a
// program finds the script runner and the observers, whichever was chosen.
HeadlessDesktop& recordingDesktopOf(Desktop& desktop);

}  // namespace plat
