// What tellerctl says on standard error about the windows the object opens.
#include "window_watch.h"

#include "platform/base/clock.h"
#include "platform/headless/headless_desktop.h"
#include "platform/headless/ui_script_runner.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tellerctl {
namespace {

// The wait screen: no caption, its text, and a Quit button not shown yet.
struct WaitScreen {
    // Members are built in the order they are declared, so dialog exists before text and quit take
    // its address. Hiding quit matters to the rules: one that looks for the text Quit must not
    // match this screen.
    explicit WaitScreen(const char* text = "Reading from host...") : text(&dialog, -1, text, {}) { quit.show(false); }
    plat::Window dialog{plat::WindowClass::Dialog, nullptr, 0, "", 0, {}};
    plat::StaticControl text;
    plat::ButtonControl quit{&dialog, 2, "&Quit", 0, {}};
};

// The runner of a UI script, as the desktop has it.
struct Script {
    // told is declared before runner, so it is ready when runner is built with it and outlives it.
    explicit Script(const char* text) : runner(plat::parseUiScript(text).value(), told) {}
    plat::DesktopObservers told;
    plat::UiScriptRunner runner;
};

class WindowWatchTest : public ::testing::Test {
protected:
    WindowWatchTest() { plat::setClock(&clock); }
    ~WindowWatchTest() override {
        // The clock is set for the whole process, so it is taken back before the member it points
        // to is destroyed.
        plat::setClock(nullptr);
        std::fclose(err);
    }
    // Returns what was written since the file was made, not since the last call. The rewind is
    // needed between writing and reading one stream.
    std::string said() {
        std::fflush(err);
        std::string out;
        std::rewind(err);
        char buf[1024];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, err)) out.append(buf, n);
        return out;
    }
    plat::ManualClock clock;
    std::FILE* err = std::tmpfile();
};

TEST_F(WindowWatchTest, SaysWhetherARuleAnswersADialog) {
    struct Case {
        const char* script;
        bool answered;
    };
    // The dialog has no caption, so the caption rule misses, and the rule for Quit misses because
    // that button is hidden. The watch is verbose here, so it speaks at the opening and the clock
    // need not move.
    for (const Case& c : {Case{"on text \"from host\"\n  key Q\n", true}, Case{"on caption \"Identify\"\n  key Q\n", false},
                          Case{"on text \"Quit\"\n  key Q\n", false}, Case{"on class dialog\n  key Q\n", true}}) {
        std::FILE* out = std::tmpfile();
        {
            Script script(c.script);
            WaitScreen screen;
            WindowWatch watch(script.runner, out, false, true);
            watch.windowOpened(screen.dialog);
        }
        std::rewind(out);
        char buf[2048] = {};
        (void)!std::fread(buf, 1, sizeof buf - 1, out);
        std::fclose(out);
        std::string text = buf;
        EXPECT_NE(text.find("tellerctl: dialog \"\" opened: static \"Reading from host...\"\n"),
                  std::string::npos)
            << text;
        // Compares two truth values: the line must be absent if a rule answers and present if none
        // does.
        EXPECT_EQ(text.find("no rule of the UI script answers it:") == std::string::npos, c.answered)
            << c.script << text;
    }
}

TEST_F(WindowWatchTest, OnATerminalRedrawsOneLineWithTheSeconds) {
    Script script("");
    WaitScreen screen;
    WindowWatch watch(script.runner, err, true, true);
    watch.windowOpened(screen.dialog);
    clock.advance(3000);
    watch.tick();
    watch.windowClosed(screen.dialog);
    std::string text = said();
    EXPECT_NE(text.find("no rule answers it (no --ui given)"), std::string::npos) << text;
    // \r returns to the start of the line and \033[K erases it. The opening draws 0 s, the tick
    // after 3000 ms draws 3 s, and the close erases the line without drawing it again.
    EXPECT_NE(text.find("\r\033[KReading from host... (0 s)\r\033[KReading from host... (3 s)\r\033[K"), std::string::npos)
        << text;
}

// How often `needle` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST_F(WindowWatchTest, NamesADialogOnlyWhenNothingAnswersItForASecondUnlessVerbose) {
    struct Case {
        const char* what;
        const char* script;
        bool verbose;
        std::uint32_t upFor;   // milliseconds from its opening to the once-a-second tick; it closes after it
        bool named;
        bool unanswered;
    };
    const char kAnswers[] = "on text \"from host\"\n  key Q\n";
    const char kMisses[] = "on caption \"Identify\"\n  key Q\n";
    // The limit is exactly one second: 999 ms says nothing, 1000 ms names the dialog. Verbose
    // names it at 0 ms, even when a rule answers. The clock is not reset between rows, so the time
    // has to be counted from the opening, not from the clock's start.
    for (const Case& c : {
             Case{"a wait screen that closes by itself within the second", "", false, 999, false, false},
             Case{"a dialog nothing answers, up for a second", "", false, 1000, true, true},
             Case{"a dialog no rule of the script answers, up for longer", kMisses, false, 2500, true, true},
             Case{"a dialog a rule answers, up for long", kAnswers, false, 5000, false, false},
             Case{"verbose: a wait screen that closes at once", "", true, 0, true, true},
             Case{"verbose: a dialog a rule answers", kAnswers, true, 0, true, false},
         }) {
        std::FILE* out = std::tmpfile();
        {
            Script script(c.script);
            WaitScreen screen;
            WindowWatch watch(script.runner, out, false, c.verbose);
            watch.windowOpened(screen.dialog);
            clock.advance(c.upFor);
            watch.tick();
            watch.tick();   // named once, not at every tick
            watch.windowClosed(screen.dialog);
            // A closed window must be forgotten. In the first row this tick comes 2999 ms after
            // the opening, past the second, and still nothing may be printed.
            clock.advance(2000);
            watch.tick();
        }
        std::rewind(out);
        char buf[4096] = {};
        (void)!std::fread(buf, 1, sizeof buf - 1, out);
        std::fclose(out);
        const std::string text = buf;
        EXPECT_EQ(occurrences(text, "tellerctl: dialog \"\" opened: static \"Reading from host...\"\n"), c.named ? 1u : 0u)
            << c.what << "\n" << text;
        EXPECT_EQ(occurrences(text, "it waits until it ends by itself"), c.unanswered ? 1u : 0u) << c.what << "\n" << text;
        if (!c.named) {
            EXPECT_EQ(text, "") << c.what;
        }
    }
}

TEST_F(WindowWatchTest, WatchesTheDesktopBesideItsTranscript) {
    std::FILE* transcript = std::tmpfile();
    {
        plat::HeadlessDesktop desktop({}, transcript);
        WindowWatch watch(desktop.runner(), err, false, true);
        const auto watching = desktop.observers().add(watch);
        WaitScreen screen;
        // The test tells the desktop, not the watch. This one call has to reach the watch as an
        // observer and the transcript as well, so adding a watch must not displace the transcript.
        desktop.windowOpened(screen.dialog);
        EXPECT_NE(said().find("tellerctl: dialog \"\" opened"), std::string::npos);
    }
    std::rewind(transcript);
    char buf[2048] = {};
    (void)!std::fread(buf, 1, sizeof buf - 1, transcript);
    std::fclose(transcript);
    EXPECT_NE(std::string(buf).find(R"("event":"open")"), std::string::npos) << buf;
}

// The script's rules and the window's text are the same Windows-1252 bytes:
// the watch asks the rule that answers, not a reading of the transcript's
// UTF-8.
TEST_F(WindowWatchTest, ARuleThatNamesANoBreakSpaceAnswersTheWaitScreen) {
    // The doubled backslash leaves \xA0 for the script's parser to decode; the 6 after it is an
    // ordinary digit.
    Script script("on text \"after\\xA06 seconds\"\n  wait 5000\n");
    // The literal is split because a C++ hex escape takes as many hex digits as follow, so \xA06
    // would be read as one number.
    WaitScreen screen("Host is not responding after\xA0" "6 seconds.");
    WindowWatch watch(script.runner, err, false, false);
    watch.windowOpened(screen.dialog);
    clock.advance(2000);
    watch.tick();
    // After two seconds an unanswered dialog would have been named, so silence shows that the rule
    // matched.
    EXPECT_EQ(said(), "");
}

}  // namespace
}  // namespace tellerctl
