// tellerctl: the teller-side command-line client of any automation class.
//
// It creates an object by ProgID, registers its own routines where the class
// takes callbacks, and runs calls given as arguments or in a script, printing
// one JSON line per call. See docs/tools/tellerctl.md.
#include "call_runner.h"
#include "call_syntax.h"
#include "json_writer.h"
#include "options.h"
#include "product_version.h"
#include "script_commands.h"
#include "window_watch.h"
#include "teller_callbacks.h"
#include "teller_window.h"

#include "platform/headless/desktop_settings.h"
#include "platform/automation/dispatch.h"
#include "platform/headless/headless_desktop.h"
#include "platform/x11/desktop_choice.h"
#include "platform/loop/message_loop.h"
#include "platform/automation/object_creation.h"
#include "platform/headless/ui_script.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Goes to standard error with exit status 2, while kHelp goes to standard output with 0.
constexpr const char* kUsage = R"(usage: tellerctl [OPTIONS] CALL ...
       tellerctl [OPTIONS] --script FILE
       tellerctl [OPTIONS] --list
Give at least one call, a script or --list; tellerctl --help tells more.
)";

constexpr const char* kHelp = R"(usage: tellerctl [OPTIONS] [CALL ...]

Creates an automation object and runs calls on it, one JSON line per call.

Options:
  --progid PROGID   the class to create (default "Marten.HostTarget")
  --script FILE     run the calls in FILE, one per line, after those given as arguments
  --list            print the class's members in DISPID order and exit
  --authority N     the authority level tellerctl's override verification answers
                    for any teller, when there is no --verify table (default 1)
  --verify ID:PASSWORD:LEVEL
                    a teller the override verification knows (repeatable); the
                    answer is LEVEL for that ID and password, -1 for any other.
                    The process list shows it: prefer --verify-file
  --verify-file FILE
                    the same, one ID:PASSWORD:LEVEL a line; FILE must not be
                    readable by group or others (chmod 600)
  --ui FILE         answer the windows the object opens by the rules of a UI script
                    (see docs/ui-scripts.md); without one, message boxes take their
                    default button and dialogs wait
  --transcript FILE write what was shown (windows, message boxes, beeps) as JSON lines
  --snapshot DIR    write a PNG image of each window into DIR as it opens and
                    each time it changes (DIR is created if need be)
                    --ui, --transcript and --snapshot are the desktop settings of
                    every program: without the option, the environment variable
                    CORVID_UI_SCRIPT, CORVID_TRANSCRIPT or CORVID_SNAPSHOT_DIR gives
                    the setting; an option given wins, one given empty (--ui=)
                    turns it off
  --timeout SECONDS end the run with an error (exit status 4) after this long
                    (a whole number of seconds)
  --verbose         name every dialog on standard error as it opens (without it,
                    only a dialog no rule answers that has been open for a second)
  --help, -h        this text
  --version         print the product's version
An option's value may also follow an '=': --progid=Plover.CommTarget.

A call is a member name followed by its arguments, separated by blanks; give
each call as one shell argument ('SetTranAmt 1234.56'). An argument is a bare
word or a double-quoted string with the escapes \" \\ \n \r \t and \xHH. In a
script, a line starting with # is a comment.

Lines starting with ':' are tellerctl's own, never a call:
  :wait MS      run the message loop for MS milliseconds (a reply arrives)
  :echo TEXT    print {"echo":"TEXT"}, to mark the output
  :menus        print the teller application's menu bar as one JSON line

Arguments convert to the member's declared types:
  short, long   integers
  BOOL          0, 1, true or false
  CY            a decimal with up to four decimals, such as -1234.56
  DATE          YYYY-MM-DD, YYYY-MM-DDTHH:MM:SS or HH:MM:SS
  strings       as given
A property is read by its name alone and written by its name and a value.
Parameters that are addresses (long*: a reply buffer, a callback routine, the
teller application's menu object) are supplied by tellerctl: write 0 there.

Output, one line per call:
  {"member":"GetType","dispid":20,"result":"Native Host"}
  {"member":"Nope","dispid":null,"error":"..."}   (and the exit status is 1)
Results: null when the member has none; currency as "-1234.5600"; dates as
ISO text; BOOL as true or false. A Read call also shows its reply "buffer".
Callbacks the object makes into tellerctl print lines such as
  {"callback":"online","online":true}

Exit status: 0 when every call succeeded, 1 when a call failed, 2 for bad
usage, 3 when the object cannot be created, 4 when --timeout ran out.
)";

int timeLimitSeconds = 0;

// Runs on SIGALRM, possibly in the middle of a call into the object, so it may not allocate, lock
// or use stdio.
extern "C" void timeLimitReached(int) {
    // Only async-signal-safe calls here: the report is ready made.
    tellerctl::WindowWatch::writeTimeLimitReport(2);
    // _exit runs no destructors and flushes no stdio buffers, neither of which a handler may do.
    // Call lines that run has already flushed are kept.
    _exit(4);
}

// A script read a line at a time, so that each call runs as its line
// arrives (a program that drives tellerctl through a pipe waits for each
// answer) and a long script costs no more memory than its longest line.
class ScriptReader {
public:
    ScriptReader() = default;
    ~ScriptReader() {
        // getline allocates and grows the buffer with malloc, so it has to go back through free.
        std::free(buffer_);
        if (in_) std::fclose(in_);
    }
    // A copy would free the same buffer and close the same file a second time.
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    // Must succeed before next is called, since next uses in_ without checking it. Call it once
    // per reader: it does not close a file opened before.
    plat::Result<bool> open(const std::string& path) {
        path_ = path;
        in_ = std::fopen(path.c_str(), "rb");
        if (!in_) return plat::Error::ofErrno(errno, path + ": " + std::strerror(errno));
        return true;
    }
    // The next line without its line feed; false at the end or on a read
    // error (then failure() tells why).
    bool next(std::string& line) {
        const ssize_t n = ::getline(&buffer_, &capacity_, in_);
        if (n < 0) {
            // getline gives -1 both at the end and on an error; ferror tells them apart, and errno
            // is saved before a later call can change it.
            if (std::ferror(in_)) error_ = errno;
            return false;
        }
        std::size_t length = static_cast<std::size_t>(n);
        if (length > 0 && buffer_[length - 1] == '\n') --length;
        // Assigned by length, so a zero byte within the line does not cut it short.
        line.assign(buffer_, length);
        return true;
    }
    std::string failure() const { return error_ ? path_ + ": " + std::strerror(error_) : std::string(); }

private:
    std::string path_;
    std::FILE* in_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    int error_ = 0;
};

int usageError(const std::string& why) {
    std::fprintf(stderr, "tellerctl: %s (see tellerctl --help)\n", why.c_str());
    return 2;
}

}  // namespace

// Sets up from the outside in: options, verifier, script file, desktop, teller window, automation
// session, object. Calls from the command line run first and then the script, all through run. A
// failed call does not stop the ones after it; it only makes the exit status 1. Locals are
// destroyed in reverse order, so moving a declaration also changes what is still alive when
// another one goes.
int main(int argc, char** argv) {
    auto parsedOptions = tellerctl::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsedOptions) return usageError(parsedOptions.error().message);
    tellerctl::Options& options = parsedOptions.value();
    if (options.help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tellerctl %s\n", corvid::kProductVersion);
        return 0;
    }
    if (!options.hasWork()) {
        // Nothing to run: say how, before the object is created (loading a
        // module records the product directory).
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string& progId = options.progId;
    const std::string& script = options.script;
    const std::vector<std::string>& calls = options.calls;
    const bool list = options.list;
    tellerctl::SetVerifierAuthority(options.authority);
    if (!options.verifyFile.empty()) {
        if (auto loaded = tellerctl::LoadVerifyFile(options.verifyFile, options.verify); !loaded)
            return usageError("--verify-file " + loaded.error().message);
        // By the help text, the --authority level answers for any teller when there is no table,
        // so a file that leaves the table empty ends the run instead.
        if (options.verify.empty()) return usageError("--verify-file " + options.verifyFile + ": names no teller");
    }
    tellerctl::SetVerifierTable(options.verify);
    timeLimitSeconds = options.timeoutSeconds;

    // Opened before anything else is done: a script that cannot be read is
    // bad usage, told before the object is created.
    ScriptReader scriptReader;
    if (!script.empty()) {
        auto opened = scriptReader.open(script);
        if (!opened) return usageError("cannot read script " + opened.error().message);
    }

    // The options are laid over the environment's settings; the same merge is made again below to
    // choose the desktop.
    auto resources = plat::openDesktopResources(options.desktopSettings(plat::desktopSettingsFromEnvironment()));
    if (!resources) return usageError(resources.error().message);
    // Headless unless told (CORVID_DESKTOP=x11): a scripted run can then be
    // watched on a display.
    auto madeDesktop = plat::makeChosenDesktop(resources.value(),
                                               options.desktopSettings(plat::desktopSettingsFromEnvironment()),
                                               plat::DefaultDesktop::Headless, true);
    if (!madeDesktop) {
        std::fprintf(stderr, "tellerctl: %s\n", madeDesktop.error().message.c_str());
        return 2;
    }
    // Owns the desktop, while setDesktop below gets a bare pointer to it, so it is declared before
    // the objects that work on that desktop.
    const std::unique_ptr<plat::Desktop> shownOn = std::move(madeDesktop.value());
    plat::HeadlessDesktop& desktop = plat::recordingDesktopOf(*shownOn);
    tellerctl::WindowWatch watch(desktop.runner(), stderr, isatty(2) != 0, options.verbose);
    // Declared after watch, so the subscription goes before the watcher it refers to.
    const plat::DesktopObservers::Subscription watching = desktop.observers().add(watch);
    plat::setDesktop(shownOn.get());
    // Clears the global pointer on every return from here on, before shownOn, declared earlier, is
    // destroyed.
    struct DesktopGuard {
        ~DesktopGuard() { plat::setDesktop(nullptr); }
    } desktopGuard;
    // The handler must be in place before alarm starts, because SIGALRM by default ends the
    // process with no report. A limit of 0 sets no alarm.
    if (timeLimitSeconds > 0) {
        std::signal(SIGALRM, timeLimitReached);
        alarm(static_cast<unsigned>(timeLimitSeconds));
    }

    // The teller's screen is up before the object: its first dialog (a
    // start-up message box) stands over it.
    tellerctl::TellerWindow mainWindow;

    // Declared before object and so destroyed after it, on the early returns as well.
    plat::AutomationSession session;
    auto created = plat::createObject(progId);
    if (!created) {
        std::fprintf(stderr, "tellerctl: cannot create \"%s\": %s\n", progId.c_str(), created.error().message.c_str());
        return 3;
    }
    plat::DispatchPtr object = std::move(created.value());

    // Listing needs only the member table: no callback is registered and no call is run.
    if (list) {
        for (const plat::MemberInfo& m : object->members())
            std::printf("%s\n", tellerctl::DescribeMember(m).c_str());
        return 0;
    }

    // Done before the first call, so that a callback the call sets off finds its routine
    // registered.
    tellerctl::RegisterCallbacks(*object);

    bool anyFailed = false;
    // Handles one line from either source, so a ':' command works on the command line too. where
    // only says where the line came from; anyFailed, once set, stays set.
    auto run = [&](const std::string& text, const std::string& where) {
        // Tested first, since ParseCall would take a word such as :wait for a member name.
        if (tellerctl::IsScriptCommand(text)) {
            tellerctl::CallReport report = tellerctl::RunScriptCommand(text, where);
            if (!report.json.empty()) {
                std::printf("%s\n", report.json.c_str());
                std::fflush(stdout);
            }
            anyFailed = anyFailed || report.failed;
            return;
        }
        auto call = tellerctl::ParseCall(text);
        if (!call) {
            std::printf("%s\n", tellerctl::JsonObject().text("error", where + ": " + call.error().message).str().c_str());
            anyFailed = true;
            return;
        }
        // A blank or comment line prints nothing and leaves the exit status alone.
        if (call.value().member.empty()) return;
        // As a teller application's loop would, deliver what arrived since
        // the last call (a socket's data for a direct read, say).
        plat::messageLoop().dispatchPending();
        // Tells the watcher which line is running; the same call with empty strings after RunCall
        // clears it, so the name covers this call and nothing later.
        watch.running(text, where);
        // The window is told of the call as typed, before a word is checked, so it also sees calls
        // that RunCall then refuses.
        mainWindow.entering(call.value().member, call.value().args);
        tellerctl::CallReport report = tellerctl::RunCall(*object, call.value());
        watch.running("", "");
        std::printf("%s\n", report.json.c_str());
        // On a pipe stdout is fully buffered; without the flush a program that needs this answer
        // before it sends its next line would be left waiting.
        std::fflush(stdout);
        anyFailed = anyFailed || report.failed;
    };
    // Numbered from 1 for the messages: calls[0] is "call 1 on the command line".
    for (std::size_t i = 0; i < calls.size(); ++i) run(calls[i], "call " + std::to_string(i + 1) + " on the command line");
    std::string scriptFailure;
    if (!script.empty()) {
        std::string line;
        // Each line runs before the next is read. The number counts blank and comment lines too,
        // so it matches the line in the file.
        for (std::size_t number = 1; scriptReader.next(line); ++number) run(line, script + " line " + std::to_string(number));
        scriptFailure = scriptReader.failure();
    }

    // The object has to go before its module is unloaded, because releasing it runs code in that
    // module.
    object.reset();
    plat::unloadAllModules();
    // Told only now, after the lines read before the error have run; it gives status 2 even if a
    // call failed.
    if (!scriptFailure.empty()) return usageError("cannot read script " + scriptFailure);
    return anyFailed ? 1 : 0;
}
