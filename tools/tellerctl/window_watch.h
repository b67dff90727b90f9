// What tellerctl tells a person about the windows the object opens.
//
// It watches the desktop (an observer of what it shows) and asks the UI
// script's runner whether a rule answers each dialog; on standard error it:
//   - names a dialog, with its caption and controls, once no rule of the UI
//     script has answered it for a second (it then waits until it ends by
//     itself, or --timeout runs out), so that a wait screen that closes by
//     itself says nothing; verbose, names each dialog as it opens and says
//     when no rule matches it; message boxes the desktop prints itself;
//   - while a dialog is up and standard error is a terminal, shows its text
//     and the seconds it has been up on one line, redrawn in place;
//   - keeps ready, for the moment --timeout runs out, a report of the call
//     still running and the windows still open.
// Rule: the runner outlives the watch.
#pragma once

#include "platform/headless/ui_script_runner.h"
#include "platform/ui/desktop_observer.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tellerctl {

class WindowWatch : public plat::DesktopObserver {
public:
    // runner: the desktop's, which says whether a rule answers a window.
    // err: where the echo goes. terminal: whether err is a terminal (the
    // redrawn line). verbose: name every dialog as it opens (--verbose).
    WindowWatch(const plat::UiScriptRunner& runner, std::FILE* err, bool terminal, bool verbose);
    ~WindowWatch() override;
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    void windowOpened(plat::Window& window) override;
    void windowChanged(plat::Window& window) override;
    void windowClosed(plat::Window& window) override;

    // The call being run, for the time-limit report ("" when none).
    void running(const std::string& call, const std::string& where);

    // Names the dialogs no rule has answered for a second (also from a finer
    // timer of its own), and redraws the terminal line (once a second from
    // the message loop).
    void tick();

    // Writes the time-limit report to fd; only async-signal-safe calls.
    static void writeTimeLimitReport(int fd);

private:
    struct Shown {
        std::string windowClass;
        std::string caption;
        std::string text;          // what its visible controls read, on one line
        std::string controls;      // its visible controls' classes and texts, for naming it
        bool answered = false;     // a rule of the UI script matches it
        bool named = false;        // told on err as unanswered
        std::uint32_t openedAt = 0;
        bool sameAs(const Shown& other) const {
            return windowClass == other.windowClass && caption == other.caption && text == other.text &&
                   controls == other.controls && answered == other.answered;
        }
    };
    void shown(plat::Window& window, bool isNew);
    void nameUnanswered();
    void clearProgress();
    void updateReport();

    const plat::UiScriptRunner& runner_;
    std::FILE* err_;
    bool terminal_;
    bool verbose_;
    std::map<std::uint32_t, Shown> open_;
    std::string call_;
    std::string where_;
    bool progressShown_ = false;
};

}  // namespace tellerctl
