// Setup: copies the product's files from the installation media (the
// current directory) to the workstation's Windows and System directories and
// to the product's directory on the branch's file server.
//
// Its only arguments are --help and --version. The desktop settings drive a
// session without a person (CORVID_UI_SCRIPT, CORVID_TRANSCRIPT,
// CORVID_SNAPSHOT_DIR); at a terminal without a UI script, the lines typed
// are the actions for the window on top, and the status line is echoed as it
// changes. With neither, nothing could answer its windows: it says so and
// ends rather than wait. What it did to the disk goes to standard output, one
// line a file, its paths escaped.
#include "copy_procedure.h"
#include "drive_list.h"
#include "frm_main.h"
#include "product_version.h"
#include "record_line.h"
#include "typed_actions.h"

#include "platform/ui/desktop.h"
#include "platform/headless/desktop_settings.h"
#include "platform/config/directories.h"
#include "platform/headless/headless_desktop.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace {

// The windows as they open, and their buttons again when they change (after
// a copy "Don't Copy" reads "Exit"), for a person at a terminal (message
// boxes the desktop itself prints).
class TerminalDesktop : public plat::HeadlessDesktop {
public:
    using plat::HeadlessDesktop::HeadlessDesktop;
    void windowOpened(plat::Window& window) override {
        plat::HeadlessDesktop::windowOpened(window);
        Show(window);
    }
    void windowChanged(plat::Window& window) override {
        plat::HeadlessDesktop::windowChanged(window);
        Show(window);
    }
    void windowClosed(plat::Window& window) override {
        m_shown.erase(&window);
        plat::HeadlessDesktop::windowClosed(window);
    }

private:
    // Prints the window's caption and buttons unless that is what it shows already.
    void Show(const plat::Window& window) {
        if (window.windowClass() == plat::WindowClass::MessageBox) return;
        std::string buttons;
        for (const plat::Window* c : window.children())
            if (c->windowClass() == plat::WindowClass::Button && c->visible())
                buttons += (buttons.empty() ? "" : ", ") + ("\"" + plat::withoutMnemonic(c->text()) + "\"");
        std::string line = window.text() + ": " + buttons;
        auto [it, added] = m_shown.try_emplace(&window, line);
        if (!added && it->second == line) return;
        it->second = std::move(line);
        std::fprintf(stderr, "%s\n", it->second.c_str());
    }

    std::map<const plat::Window*, std::string> m_shown;
};

constexpr const char* kUsage =
    "Usage: Setup [--help | --version]\n"
    "\n"
    "Copies the product's files from the installation media (the current\n"
    "directory) to the workstation's Windows and Windows System directories and\n"
    "to the product's directory on the branch's file server, saving each file it\n"
    "replaces in the target's Dunlin directory. What it did to the disk goes to\n"
    "standard output, one line a file.\n"
    "\n"
    "Its windows are answered by a person at a terminal, or by a UI script:\n"
    "  at a terminal    (standard input and standard error), each line typed is\n"
    "                   an action for the window on top: press \"Copy Corvid Files\",\n"
    "                   type \"/srv/corvid/\", select \"srv\", key Enter, close\n"
    "  CORVID_UI_SCRIPT     a UI script whose rules answer the windows\n"
    "  CORVID_TRANSCRIPT    a file for what the windows showed (JSON lines)\n"
    "  CORVID_SNAPSHOT_DIR  a directory for a picture of each window\n"
    "  CORVID_WINDOWS_DIR, CORVID_SYSTEM_DIR  the two workstation directories\n"
    "\n"
    "Exit status: 0 after a copy finished, 1 when nothing was copied to the\n"
    "server, 2 when it cannot start (a bad argument, a desktop setting that\n"
    "cannot be used, or neither a terminal nor a UI script).\n"
    "\n"
    "See docs/tools/setup.md and docs/ui-scripts.md.\n";

// Nothing could answer a window: a dialog without a rule waits for ever.
constexpr const char* kNoWayToAnswer =
    "Setup: nothing can answer its windows: standard input or standard error is not a terminal, "
    "and CORVID_UI_SCRIPT names no UI script. Run it at a terminal, or set CORVID_UI_SCRIPT to a UI "
    "script that answers its windows (see docs/tools/setup.md and docs/ui-scripts.md, or Setup --help).\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::printf("Setup %s\n", corvid::kProductVersion);
            return 0;
        }
        // The argument is anyone's bytes: shown escaped, as the record shows names.
        const bool firstKnown = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0;
        const char* unknown = firstKnown ? argv[2] : argv[1];
        std::fprintf(stderr, "Setup: unknown argument \"%s\"\n\n%s", setup::RecordText(unknown).c_str(), kUsage);
        return 2;
    }
    const plat::DesktopSettings settings = plat::desktopSettingsFromEnvironment();
    if (settings.uiScript.empty() && !(isatty(0) && isatty(2))) {
        std::fputs(kNoWayToAnswer, stderr);
        return 2;
    }
    auto resources = plat::openDesktopResources(settings);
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
