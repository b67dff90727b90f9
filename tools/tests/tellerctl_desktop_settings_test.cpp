// tellerctl's desktop from the environment (CORVID_UI_SCRIPT,
// CORVID_TRANSCRIPT, CORVID_SNAPSHOT_DIR), and its options over it.
#include "shell_run.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Without PLOVER.INI, Plover's Open asks for the host name; cancel.ui
// cancels that dialog, and Open answers -6 without going near a host.
class TellerctlDesktopSettings : public ::testing::Test {
protected:
    // Builds a fresh directory for each test: an empty windows directory for CORVID_WINDOWS_DIR,
    // so no PLOVER.INI is found there, and the one script that cancels the host name dialog.
    void SetUp() override {
        char pattern[] = "/tmp/tellerctl-desktop-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so pattern has to be a writable
        // array and not a pointer to a literal.
        dir_ = mkdtemp(pattern);
        fs::create_directories(dir_ + "/windows");
        // The stream is a temporary that closes at the end of the statement, so the script is
        // complete on disk before a test starts tellerctl.
        std::ofstream(dir_ + "/cancel.ui") << "on caption \"Telnet Communications - Identify Host\"\n"
                                           << "  press \"Cancel\"\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs one Open through the shell. `environment` and `args` are pasted in unquoted, so each
    // may hold several words separated by spaces, or none.
    tools_test::ShellRun tellerctl(const std::string& environment, const std::string& args) {
        // env first unsets the four variables under test, so values from the developer's own shell
        // cannot leak in, and then sets what the case asks for. The cd makes relative names such
        // as cancel.ui and env.jsonl resolve inside dir_. Messages on standard error are merged
        // into the text the tests search.
        return tools_test::runShell("cd " + dir_ + " && env -u CORVID_UI_SCRIPT -u CORVID_TRANSCRIPT -u CORVID_SNAPSHOT_DIR -u CORVID_DESKTOP"
                                    " CORVID_WINDOWS_DIR=" + dir_ + "/windows " + environment + " " CORVID_TELLERCTL
                                    " --progid Plover.CommTarget --timeout 10 " + args + " 'Open \"\" \"\" 0 \"\"' 2>&1");
    }

    std::string file(const std::string& name) { return tools_test::fileText(dir_ + "/" + name); }

    std::string dir_;
};

TEST_F(TellerctlDesktopSettings, TheVariablesApplyAsTheOptionsWouldAndAnOptionGivenWins) {
    // A result of -6 shows that the script's Cancel reached the dialog, since Open gives that
    // answer when it is cancelled.
    const std::string cancelled = R"({"member":"Open","dispid":1,"result":-6})";
    const std::string pressed = R"("action":"press","target":"Cancel")";
    struct Case {
        const char* what;
        std::string environment;
        std::string args;
        int status;
        std::string said;          // on standard output or error
        std::string transcript;    // the file that holds the press, "" for none
        std::string notWritten;    // a file that must not be there, "" for none
    };
    // In the second case the variable names a script that does not exist, so status 0 is possible
    // only if --ui replaced it. In the last, the empty --ui= takes the cancel rule away, the
    // dialog stays open, and the one second limit ends the run with 4.
    for (const Case& c : {
             Case{"the variables alone", "CORVID_UI_SCRIPT=cancel.ui CORVID_TRANSCRIPT=env.jsonl", "", 0, cancelled,
                  "env.jsonl", ""},
             Case{"the options over the variables",
                  "CORVID_UI_SCRIPT=missing.ui CORVID_TRANSCRIPT=env.jsonl",
                  "--ui cancel.ui --transcript=opt.jsonl", 0, cancelled, "opt.jsonl", "env.jsonl"},
             Case{"a variable naming a missing script", "CORVID_UI_SCRIPT=missing.ui", "", 2,
                  "tellerctl: cannot read UI script missing.ui: No such file or directory (see tellerctl --help)", "",
                  ""},
             Case{"an empty option turns the variable off",
                  "CORVID_UI_SCRIPT=cancel.ui CORVID_TRANSCRIPT=env.jsonl", "--ui= --transcript= --timeout 1 --verbose", 4,
                  "no rule answers it (no --ui given)", "", "env.jsonl"},
         }) {
        // All cases share one directory. Without these removals the env.jsonl of the first case
        // would still be there when the second checks that it was not written.
        fs::remove(dir_ + "/env.jsonl");
        fs::remove(dir_ + "/opt.jsonl");
        tools_test::ShellRun r = tellerctl(c.environment, c.args);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.what << "\n" << r.out;
        if (!c.transcript.empty()) {
            EXPECT_NE(file(c.transcript).find(pressed), std::string::npos) << c.what << "\n" << file(c.transcript);
        }
        // Checks that the overridden or emptied variable had no effect at all, not merely that the
        // option worked too.
        if (!c.notWritten.empty()) {
            EXPECT_FALSE(fs::exists(dir_ + "/" + c.notWritten)) << c.what;
        }
    }
}

TEST_F(TellerctlDesktopSettings, ItStaysHeadlessUnlessTheDesktopSettingSaysX11) {
    // DISPLAY names a display that is not there: only a run told to use it
    // tries, and says which it could not open.
    const struct {
        const char* environment;
        int status;
        const char* says;   // in what tellerctl printed; "" for nothing asked
    } cases[] = {
        {"DISPLAY=:987", 0, ""},
        {"DISPLAY=:987 CORVID_DESKTOP=headless", 0, ""},
        {"DISPLAY=:987 CORVID_DESKTOP=x11", 2, "cannot open X display :987"},
        {"DISPLAY=:987 CORVID_DESKTOP=gtk", 2, "CORVID_DESKTOP is \"gtk\": it is x11 or headless"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        // The cancelling script is given in each case, so a run that gets as far as the dialog
        // ends with 0, and a 2 comes from the desktop setting.
        tools_test::ShellRun r = tellerctl(std::string("CORVID_UI_SCRIPT=cancel.ui ") + c.environment, "");
        EXPECT_EQ(r.status, c.status) << r.out;
        // Searching for "" finds it at position 0, so for the first two cases this line passes
        // whatever was printed and the status is the real check.
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST_F(TellerctlDesktopSettings, TheSnapshotDirectoryComesFromTheEnvironment) {
    // The fixture does not create shots or shots/run1, so this also covers tellerctl making both
    // levels, relative to its working directory.
    tools_test::ShellRun r = tellerctl("CORVID_UI_SCRIPT=cancel.ui CORVID_SNAPSHOT_DIR=shots/run1", "");
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> pictures;
    // The iterator throws if the directory is missing, which gtest reports as a failure of this
    // test.
    for (const auto& e : fs::directory_iterator(dir_ + "/shots/run1")) pictures.push_back(e.path().filename().string());
    EXPECT_FALSE(pictures.empty()) << r.out;
    for (const std::string& p : pictures) EXPECT_NE(p.find(".png"), std::string::npos) << p;
}

}  // namespace

namespace {

// The teller's main window is on record first and last, with the dialogs
// between; nothing waits for it, so a time limit's report leaves it out.
TEST_F(TellerctlDesktopSettings, TheMainWindowOpensFirstClosesLastAndWaitsForNobody) {
    tools_test::ShellRun r = tellerctl("", "--ui cancel.ui --transcript=shown.jsonl");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string shown = file("shown.jsonl");
    const std::string mainOpen = R"("event":"open","window":)";
    const std::size_t first = shown.find(mainOpen);
    ASSERT_NE(first, std::string::npos) << shown;
    // Both searches give the same newline only when none comes before the match. Were the main
    // window on the second line, the first search would stop at the end of line one and the second
    // at the end of line two.
    EXPECT_EQ(shown.find('\n'), shown.find('\n', first)) << "the main window's line is not the first:\n" << shown;
    EXPECT_NE(shown.find(R"("class":"frame","caption":"Corvid"})", first), std::string::npos) << shown;
    const std::size_t dialog = shown.find("Identify Host");
    ASSERT_NE(dialog, std::string::npos) << shown;
    // Starting at size() - 2 steps over the newline that ends the file. For "a\nb\n" the search
    // starts at 2 and finds the newline at 1, so what follows from there is only the last line,
    // "b".
    const std::size_t lastLine = shown.rfind('\n', shown.size() - 2);
    EXPECT_NE(shown.find(R"("event":"close")", lastLine), std::string::npos) << shown;
    EXPECT_NE(shown.find(R"("caption":"Corvid")", lastLine), std::string::npos) << shown;

    // With no script the dialog is never answered, and the run stops at its limit with the report
    // of what is still open.
    tools_test::ShellRun waited = tellerctl("", "--ui= --timeout 1");
    EXPECT_EQ(waited.status, 4) << waited.out;
    EXPECT_NE(waited.out.find("still open: dialog"), std::string::npos) << waited.out;
    // The transcript gives the main window's class as "frame", so that word in the output would
    // mean the report had counted it among the windows waited for.
    EXPECT_EQ(waited.out.find("frame"), std::string::npos) << waited.out;
}

}  // namespace
