// The Setup program's command line, and what it says when nothing can answer
// its windows: it ends at once with a word on what it needs, never waits.
#include "product_version.h"
#include "setup_run.h"

namespace setup::testing {
namespace {

// Runs Setup without a terminal over a table of command lines and checks, row by row, the exit
// status, the pieces of text expected on each output stream, and which stream stays empty. The
// rows with status 0 write to standard output alone, and those with status 2 to standard error
// alone. runWithoutATerminal takes CORVID_UI_SCRIPT out of the environment and kills a Setup that
// waits, so a hang shows up as a wrong exit status.
TEST_F(SetupProgram, ItsCommandLineAndAWayToAnswerItsWindows) {
    struct Case {
        const char* what;
        std::string arguments;
        std::vector<std::string> extra;   // more environment settings
        int exitCode;
        std::vector<std::string> inOut, inErr;
        bool outEmpty, errEmpty;
    };
    const std::string transcript = "CORVID_TRANSCRIPT=" + (root / "shown.jsonl").string();
    // The shell expands the last row's printf, so Setup receives a real escape byte followed by
    // "[2J"; the message must spell that byte as the four characters \x1b.
    const std::vector<Case> cases = {
        {"no terminal and no UI script", "", {}, 2, {},
         {"Setup: ", "not a terminal", "CORVID_UI_SCRIPT", "docs/tools/setup.md", "Setup --help"}, true, false},
        {"a transcript alone answers nothing", "", {transcript}, 2, {}, {"CORVID_UI_SCRIPT"}, true, false},
        {"--help", "--help", {}, 0,
         {"Usage: Setup", "--version", "CORVID_UI_SCRIPT", "CORVID_TRANSCRIPT", "CORVID_SNAPSHOT_DIR",
          "at a terminal", "Exit status", "docs/tools/setup.md"},
         {}, false, true},
        {"--version", "--version", {}, 0, {std::string("Setup ") + corvid::kProductVersion + "\n"}, {}, false, true},
        {"an unknown argument", "--frobnicate", {}, 2, {}, {"Setup: unknown argument \"--frobnicate\"", "Usage: Setup"},
         true, false},
        {"a second argument", "--help extra", {}, 2, {}, {"unknown argument \"extra\"", "Usage: Setup"}, true, false},
        {"an argument's control characters", "\"$(printf '\\033[2J')\"", {}, 2, {}, {"unknown argument \"\\x1b[2J\""},
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one scratch directory, so a transcript begun by one row would also fail
        // the rows after it.
        const SetupRun r = runWithoutATerminal(c.arguments, c.extra);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        for (const std::string& piece : c.inOut)
            EXPECT_NE(r.out.find(piece), std::string::npos) << piece << " in:\n" << r.out;
        for (const std::string& piece : c.inErr)
            EXPECT_NE(r.err.find(piece), std::string::npos) << piece << " in:\n" << r.err;
        EXPECT_EQ(r.out.empty(), c.outEmpty) << r.out;
        EXPECT_EQ(r.err.empty(), c.errEmpty) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        // Nothing was copied, nor a transcript begun, before it ended.
        EXPECT_FALSE(fs::exists(root / "shown.jsonl"));
    }
}

}  // namespace
}  // namespace setup::testing
