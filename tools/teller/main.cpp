// teller: the teller application for people. It creates "Marten.HostTarget",
// registers the teller application's routines with it, and shows the main
// window "Corvid" with the transaction form over it; the form's buttons post,
// inquire, sign on and off and update passbooks. See docs/tools/teller.md.
#include "host_simulation_switch.h"
#include "transaction_form.h"

#include "call_runner.h"
#include "options.h"
#include "product_version.h"
#include "teller_callbacks.h"
#include "teller_window.h"

#include "platform/automation/object_creation.h"
#include "platform/headless/desktop_settings.h"
#include "platform/headless/headless_desktop.h"
#include "platform/x11/desktop_choice.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The exit statuses listed here are literal numbers in main, in usageError and in the signal
// handler, so a change in one place needs the same change in the other. A desktop that cannot be
// made also ends with 2.
constexpr const char* kHelp = R"(usage: teller [OPTIONS]

The teller application: the main window "Corvid" with the teller's menus and
the transaction form. Closing the form ends the session.

Options:
  --sim             simulation for this run: Marten's canned replies, no host
                    (the Windows directory's Corvid.ini gets Simulation=1 while
                    teller runs; its earlier value is put back at the end)
  --verify-file FILE
                    the tellers the override verification knows, one
                    ID:PASSWORD:LEVEL a line; FILE must not be readable by group
                    or others (chmod 600)
  --authority N     the override verification's answer without a table (default 1)
  --ui FILE         answer the windows by the rules of a UI script (docs/ui-scripts.md)
  --transcript FILE write what was shown as JSON lines
  --snapshot DIR    write a PNG image of each window into DIR
                    (the desktop settings: CORVID_UI_SCRIPT, CORVID_TRANSCRIPT
                    and CORVID_SNAPSHOT_DIR when the option is not given)
  --timeout SECONDS end the run with exit status 4 after this long
  --help, -h        this text
  --version         print the product's version

Each call the form makes is printed as tellerctl prints it, one JSON line.
Exit status: 0 when every call succeeded, 1 when one failed, 2 for bad usage,
3 when the object cannot be created, 4 when --timeout ran out.
)";

// Can interrupt the program at any moment, so it keeps to write and _exit, which POSIX allows in a
// signal handler; stdio could wait for a lock that the interrupted code holds. The size less 1
// leaves out the terminating zero.
extern "C" void timeLimitReached(int) {
    static const char kReport[] = "teller: the time limit ran out\n";
    (void)!write(2, kReport, sizeof kReport - 1);
    _exit(4);
}

int usageError(const std::string& why) {
    std::fprintf(stderr, "teller: %s (see teller --help)\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    bool simulation = false;
    for (int i = 1; i < argc; ++i) {
        // Picked out here, wherever it stands, so that the shared parser gets only the other
        // arguments.
        if (std::string(argv[i]) == "--sim") simulation = true;
        else args.emplace_back(argv[i]);
    }
    auto parsed = tellerctl::ParseOptions(args);
    if (!parsed) return usageError(parsed.error().message);
    tellerctl::Options& options = parsed.value();
    if (options.help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("teller %s\n", corvid::kProductVersion);
        return 0;
    }
    // The form is the only source of calls.
    if (!options.calls.empty()) return usageError("unknown argument " + options.calls.front());
    if (!options.script.empty() || options.list) return usageError("--script and --list are tellerctl's, not teller's");

    tellerctl::SetVerifierAuthority(options.authority);
    if (!options.verifyFile.empty()) {
        if (auto loaded = tellerctl::LoadVerifyFile(options.verifyFile, options.verify); !loaded)
            return usageError("--verify-file " + loaded.error().message);
        // A file that loads but yields no entry is refused, because the table is handed on below
        // even when no file was given, and an empty one could not be told from that case.
        if (options.verify.empty()) return usageError("--verify-file " + options.verifyFile + ": names no teller");
    }
    tellerctl::SetVerifierTable(options.verify);

    // A program for people: on the X11 display when DISPLAY is set and no
    // other desktop was chosen (CORVID_DESKTOP), else headless.
    auto resources = plat::openDesktopResources(options.desktopSettings(plat::desktopSettingsFromEnvironment()));
    if (!resources) return usageError(resources.error().message);
    auto madeDesktop = plat::makeChosenDesktop(resources.value(), options.desktopSettings(plat::desktopSettingsFromEnvironment()),
                                               plat::DefaultDesktop::X11WhenDisplaySet, true);
    if (!madeDesktop) {
        std::fprintf(stderr, "teller: %s\n", madeDesktop.error().message.c_str());
        return 2;
    }
    std::unique_ptr<plat::Desktop> desktop = std::move(madeDesktop.value());
    plat::setDesktop(desktop.get());
    // Declared after the desktop, so on each return below it clears the global pointer first, and
    // nothing is left pointing to a destroyed desktop.
    struct DesktopGuard {
        ~DesktopGuard() { plat::setDesktop(nullptr); }
    } desktopGuard;
    // The time starts here, after the desktop is made, so opening it does not count. A value of 0
    // sets no alarm.
    if (options.timeoutSeconds > 0) {
        std::signal(SIGALRM, timeLimitReached);
        alarm(static_cast<unsigned>(options.timeoutSeconds));
    }

    // Stands outside the block that holds the session and the object, so its destructor runs only
    // after both are gone. Without --sim, or when turnOn fails, the destructor changes nothing.
    teller::HostSimulationSwitch simulationSwitch;
    if (simulation) {
        if (auto on = simulationSwitch.turnOn(); !on) {
            std::fprintf(stderr, "teller: cannot switch simulation on: %s\n", on.error().message.c_str());
            return 2;
        }
    }

    tellerctl::TellerWindow mainWindow;
    int status = 0;
    {
        plat::AutomationSession session;
        auto created = plat::createObject(options.progId);
        if (!created) {
            std::fprintf(stderr, "teller: cannot create \"%s\": %s\n", options.progId.c_str(),
                         created.error().message.c_str());
            return 3;
        }
        plat::DispatchPtr object = std::move(created.value());
        tellerctl::RegisterCallbacks(*object);
        {
            // The inner block destroys the form while the object it calls is still there. The
            // status goes to an outer variable because it is returned only after the cleanup.
            teller::TransactionForm form(*object, mainWindow, stdout);
            form.runModal();
            status = form.anyFailed() ? 1 : 0;
        }
        // The order matters: releasing the object may run code in its module, which must still be
        // loaded then. Both steps happen while the automation session is open.
        object.reset();
        plat::unloadAllModules();
    }
    return status;
}
