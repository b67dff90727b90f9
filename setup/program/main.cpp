// Setup: copies the product's files from the installation media (the
// current directory) to the workstation's Windows and System directories and
// to the product's directory on the branch's file server.
//
// It reads no arguments. The desktop settings drive a session without a
// person (CORVID_UI_SCRIPT, CORVID_TRANSCRIPT, CORVID_SNAPSHOT_DIR); at a
// terminal without a UI script, the lines typed are the actions for the
// window on top, and the status line is echoed as it changes. What it did
// to the disk goes to standard output, one line a file, its paths escaped.
#include "copy_procedure.h"
#include "drive_list.h"
#include "frm_main.h"
#include "record_line.h"
#include "typed_actions.h"

#include "platform/desktop.h"
#include "platform/desktop_settings.h"
#include "platform/directories.h"
#include "platform/headless_desktop.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The windows as they open, for a person at a terminal (message boxes the
// desktop itself prints).
class TerminalDesktop : public plat::HeadlessDesktop {
public:
    using plat::HeadlessDesktop::HeadlessDesktop;
    void windowOpened(plat::Window& window) override {
        plat::HeadlessDesktop::windowOpened(window);
        if (window.windowClass() == plat::WindowClass::MessageBox) return;
        std::string buttons;
        for (const plat::Window* c : window.children())
            if (c->windowClass() == plat::WindowClass::Button && c->visible())
                buttons += (buttons.empty() ? "" : ", ") + ("\"" + plat::withoutMnemonic(c->text()) + "\"");
        std::fprintf(stderr, "%s: %s\n", window.text().c_str(), buttons.c_str());
    }
};

}  // namespace

int main() {
    auto resources = plat::openDesktopResources(plat::desktopSettingsFromEnvironment());
    if (!resources) {
        std::fprintf(stderr, "Setup: %s\n", resources.error().message.c_str());
        return 2;
    }
    const bool interactive = !resources.value().scripted() && isatty(0) && isatty(2);
    std::unique_ptr<plat::HeadlessDesktop> desktop;
    if (interactive) {
        desktop = std::make_unique<TerminalDesktop>(std::move(resources.value().rules), resources.value().transcript.get(), true);
        if (!resources.value().snapshotDir.empty())
            if (auto set = desktop->setSnapshotDirectory(resources.value().snapshotDir); !set) {
                std::fprintf(stderr, "Setup: %s\n", set.error().message.c_str());
                return 2;
            }
    } else {
        auto made = plat::makeHeadlessDesktop(resources.value(), true);
        if (!made) {
            std::fprintf(stderr, "Setup: %s\n", made.error().message.c_str());
            return 2;
        }
        desktop = std::move(made.value());
    }
    plat::setDesktop(desktop.get());
    std::optional<setup::TypedActions> typed;
    if (interactive) {
        std::fputs("Setup: type an action for the window on top, one a line: press \"Text\", type \"text\", "
                   "key Enter, select \"Item\", close\n",
                   stderr);
        typed.emplace(*desktop, 0, stderr);
    }

    setup::frmMain::Options options;
    if (isatty(2) && !resources.value().scripted())
        // The status line names a media file: at a terminal, its control
        // characters show as the record shows them, never act.
        options.onStatus = [](const std::string& line) {
            std::fprintf(stderr, "%s\n", setup::RecordText(line).c_str());
        };
    options.onRecord = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    options.drives = setup::MountPoints();
    setup::frmMain window(
        setup::StartSetup(plat::currentDirectory(), plat::windowsDirectory(), plat::systemDirectory()),
        std::move(options));
    const bool copied = window.Run();
    typed.reset();
    plat::setDesktop(nullptr);
    return copied ? 0 : 1;
}
