// The tools' command lines agree: a value after a blank or after '=', --help
// on standard output with status 0, a bad option named.
#include "options.h"

#include "shell_run.h"

#include "product_version.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tellerctl {
namespace {

// Both spellings of one command line must give the same options, so a single set of expectations
// runs over both argument lists.
TEST(TellerctlOptions, TakeTheirValueAfterABlankOrAnEqualsSign) {
    for (const std::vector<std::string>& args : {
             // The arguments arrive already split, so the blank inside "a b.txt" belongs to the
             // value and must not end it.
             std::vector<std::string>{"--progid", "Plover.CommTarget", "--timeout", "5", "--script", "a b.txt", "Open"},
             std::vector<std::string>{"--progid=Plover.CommTarget", "--timeout=5", "--script=a b.txt", "Open"},
         }) {
        auto o = ParseOptions(args);
        // A failed parse has no value to read, so ASSERT leaves the test here, before the value()
        // calls below.
        ASSERT_TRUE(o) << o.error().message;
        EXPECT_EQ(o.value().progId, "Plover.CommTarget");
        EXPECT_EQ(o.value().timeoutSeconds, 5);
        EXPECT_EQ(o.value().script, "a b.txt");
        EXPECT_EQ(o.value().calls, std::vector<std::string>{"Open"});
    }
    // Nothing after '=' still counts as a given value, the empty string. The authority is read
    // from its leading digits, so "3x" gives 3, whereas --timeout refuses "1.5" outright.
    auto empty = ParseOptions({"--ui=", "--authority=3x", "GetType"});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.value().uiScript, "");
    EXPECT_EQ(empty.value().authority, 3);
    EXPECT_FALSE(empty.value().verbose);
    // A flag takes no value, so the word after --verbose is kept as a call and not swallowed.
    auto verbose = ParseOptions({"--verbose", "GetType"});
    ASSERT_TRUE(verbose) << verbose.error().message;
    EXPECT_TRUE(verbose.value().verbose);
    EXPECT_EQ(verbose.value().calls, std::vector<std::string>{"GetType"});
}

TEST(TellerctlOptions, NameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // An unknown option is named only up to its '=', so "--bogus=1" is reported as --bogus. The
    // timeout cases cover a fraction, zero, and 99999999999, which is too large for a 32-bit int
    // and has to be refused, not wrapped.
    for (const Case& c : {
             Case{{"--bogus"}, "unknown option --bogus"},
             Case{{"--bogus=1"}, "unknown option --bogus"},
             Case{{"--verfy=7:s3cret:4"}, "unknown option --verfy"},   // a mistyped --verify: its password is not echoed
             Case{{"--progid"}, "--progid needs a ProgID"},
             Case{{"--list=yes"}, "--list takes no value"},
             Case{{"--verbose=yes"}, "--verbose takes no value"},
             Case{{"--timeout", "1.5"}, "--timeout needs a whole number of seconds above 0, got \"1.5\""},
             Case{{"--timeout=0"}, "--timeout needs a whole number of seconds above 0, got \"0\""},
             Case{{"--timeout", "99999999999"}, "--timeout needs a whole number of seconds above 0, got \"99999999999\""},
         }) {
        auto o = ParseOptions(c.args);
        ASSERT_FALSE(o) << c.args.front();
        EXPECT_EQ(o.error().message, c.error);
    }
}

using tools_test::runShell;
using ToolRun = tools_test::ShellRun;

TEST(ToolCommandLines, HelpGoesToStandardOutputAndABadOptionIsNamed) {
    struct Case {
        const char* tool;
        const char* bad;
        // Text that must appear somewhere in the error output; the rest of the wording is left to
        // each tool.
        const char* named;
    };
    for (const Case& c : {Case{CORVID_TELLERCTL, "--frobnicate", "--frobnicate"},
                          Case{CORVID_REGSVR, "-x", "-x"},
                          Case{CORVID_HOSTSIM, "--frobnicate", "--frobnicate"},
                          Case{CORVID_HOSTDB, "--frobnicate", "--frobnicate"}}) {
        // Standard error is dropped, so help printed there would leave the output empty and fail
        // the search. Looking for "sage" accepts both "Usage" and "usage".
        ToolRun help = runShell(std::string(c.tool) + " --help 2>/dev/null");
        EXPECT_EQ(help.status, 0) << c.tool;
        EXPECT_NE(help.out.find("sage"), std::string::npos) << c.tool << ": " << help.out;
        // The order of the redirections matters: standard error is first pointed at the captured
        // output, then standard output alone is discarded. Swapped, both would go to /dev/null and
        // nothing would be captured.
        ToolRun bad = runShell(std::string(c.tool) + " " + c.bad + " 2>&1 >/dev/null");
        EXPECT_EQ(bad.status, 2) << c.tool;
        EXPECT_NE(bad.out.find(c.named), std::string::npos) << c.tool << ": " << bad.out;
    }
}

TEST(ToolCommandLines, VersionIsTheProductsOnStandardOutput) {
    struct Case {
        const char* tool;
        const char* name;
    };
    for (const Case& c : {Case{CORVID_TELLERCTL, "tellerctl"}, Case{CORVID_REGSVR, "regsvr"},
                          Case{CORVID_HOSTSIM, "hostsim"}, Case{CORVID_HOSTDB, "hostdb"}}) {
        // The streams are merged and compared whole, so one extra line on either of them fails the
        // test.
        ToolRun version = runShell(std::string(c.tool) + " --version 2>&1");
        EXPECT_EQ(version.status, 0) << c.tool;
        EXPECT_EQ(version.out, std::string(c.name) + " " + corvid::kProductVersion + "\n") << c.tool;
        // Captures standard error alone, which shows that the version line above came from
        // standard output.
        ToolRun quiet = runShell(std::string(c.tool) + " --version 2>&1 >/dev/null");
        EXPECT_EQ(quiet.out, "") << c.tool << " wrote on standard error";
    }
}

TEST(ToolCommandLines, TellerctlWithoutCallsPrintsItsUsageAndTouchesNothing) {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/tellerctl-nocalls-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::filesystem::create_directories(dir + "/windows");
    // The tool's path is joined to its neighbours as adjacent string literals, so the macro must
    // expand to a literal. An option is given but no call, which must end in the usage text and
    // status 2.
    ToolRun r = runShell("cd " + dir + " && CORVID_WINDOWS_DIR=" + dir + "/windows " CORVID_TELLERCTL " --progid=Marten.HostTarget 2>&1");
    EXPECT_EQ(r.status, 2);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(r.out.rfind("usage: tellerctl", 0), 0u) << r.out;
    // The directory was created empty before the run, so any entry in it now was left by the tool.
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/windows"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tellerctl
