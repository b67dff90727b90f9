/*
 * Builds the desktop that the settings, the default and DISPLAY select, returning the first
 * failure met. The headless desktop is made in either case: it is returned alone or moved into the
 * X11 one, where recordingDesktopOf finds it again.
 */
#include "platform/x11/desktop_choice.h"

#include "platform/x11/x11_desktop.h"

#include <cstdlib>

namespace plat {

Result<std::unique_ptr<Desktop>> makeChosenDesktop(DesktopResources& resources, const DesktopSettings& settings,
                                                   DefaultDesktop byDefault, bool echoMessageBoxes) {
    const char* display = std::getenv("DISPLAY");
    auto kind = chooseDesktop(settings, byDefault, display ? display : "");
    if (!kind) return kind.error();
    auto headless = makeHeadlessDesktop(resources, echoMessageBoxes);
    if (!headless) return headless.error();
    if (kind.value() == DesktopKind::Headless) return std::unique_ptr<Desktop>(std::move(headless.value()));
    auto screen = X11Desktop::open("", std::move(headless.value()));
    if (!screen) return screen.error();
    return std::unique_ptr<Desktop>(std::move(screen.value()));
}

// A desktop of neither kind makes the reference cast throw std::bad_cast.
HeadlessDesktop& recordingDesktopOf(Desktop& desktop) {
    if (auto* screen = dynamic_cast<X11Desktop*>(&desktop)) return screen->recorder();
    return dynamic_cast<HeadlessDesktop&>(desktop);
}

}  // namespace plat
