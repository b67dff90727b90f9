// tellerctl as the client of "Plover.CommTarget" against hostsim: open, send,
// read and close through the wait screen, with a UI script standing in for
// the teller where the host does not answer.
#include "hostsim_child.h"
#include "shell_run.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A request with the host code at positions 5-8 and the account at 48-59.
std::string request(const std::string& code, const std::string& account) {
    // The length matches the 191 that the scripts pass to Send. A code must have 4 characters and
    // an account 12, because replace() would otherwise change the length and shift what follows.
    std::string r(191, '0');
    r.replace(5, 4, code);
    r.replace(48, 12, account);
    return r;
}

// Starts a hostsim of its own for each test and points PLOVER.INI at it. A test that needs no
// host, or one that refuses, removes or rewrites that file afterwards.
class TellerctlWithPlover : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tellerctl-plover-XXXXXX";
        dir_ = mkdtemp(pattern);
        fs::create_directories(dir_ + "/windows");
        host_ = std::make_unique<tools_test::HostsimChild>(
            std::vector<std::string>{"--no-login", "--rules", CORVID_SOURCE_DIR "/data/hostsim/rules.txt"});
        // The port is known only once the child has started, so this check must come before the
        // settings file that uses it. Port 0 would give Plover an address nobody listens on.
        ASSERT_NE(host_->port(), 0) << "hostsim did not say where it listens";
        std::ofstream(dir_ + "/windows/PLOVER.INI") << "[Comm Transport]\nHost Name=127.0.0.1:" << host_->port() << "\n";
    }
    void TearDown() override {
        host_.reset();
        fs::remove_all(dir_);
    }

    // Standard error is dropped unless `withErrors`, which mixes it into out.
    int tellerctl(const std::string& args, std::string& out, bool withErrors = false) {
        // `args` follows the fixed --timeout 60, and a test that means to run out of time adds a
        // shorter one there. The cd lets scripts and transcripts be named without a path.
        std::string command = "cd " + dir_ + " && CORVID_WINDOWS_DIR=" + dir_ + "/windows " CORVID_TELLERCTL
                              " --progid Plover.CommTarget --timeout 60 " + args +
                              (withErrors ? " 2>&1" : " 2>/dev/null");
        tools_test::ShellRun r = tools_test::runShell(command);
        // Appends and does not replace, so a test that runs tellerctl twice has to clear the
        // string between the runs.
        out += r.out;
        return r.status;
    }

    std::string file(const std::string& name) { return tools_test::fileText(dir_ + "/" + name); }

    std::string dir_;
    std::unique_ptr<tools_test::HostsimChild> host_;
};

TEST_F(TellerctlWithPlover, OpensSendsReadsAndCloses) {
    // The first Read takes the greeting the host sends on connecting, and the second takes the
    // reply to Send. Without the first, the greeting would be read in place of the reply.
    std::ofstream(dir_ + "/calls.txt") << "Open \"\" \"\" 0 \"\"\n"
                                       << "Read 0 1219 0 0 0 \"~E\" 1\n"
                                       << "Send \"" << request("1001", "000000012345") << "\" 191 0 0 0\n"
                                       << "Read 0 1219 0 0 0 \"~E\" 1\n"
                                       << "Close\n";
    std::string out;
    EXPECT_EQ(tellerctl("--script calls.txt --transcript shown.jsonl", out), 0) << out;
    EXPECT_NE(out.find(R"({"member":"Open","dispid":1,"result":0})"), std::string::npos) << out;
    EXPECT_NE(out.find(R"({"member":"Send","dispid":2,"result":0})"), std::string::npos) << out;
    // The reply's text, kind first, is handed back in the caller's buffer.
    EXPECT_NE(out.find(R"("buffer":"A)"), std::string::npos) << out;
    std::string shown = file("shown.jsonl");
    // These texts belong to the wait screen, and show that calls with notify 0 go through it.
    EXPECT_NE(shown.find("Sending to host..."), std::string::npos);
    EXPECT_NE(shown.find("Reading from host..."), std::string::npos);
}

TEST_F(TellerctlWithPlover, NamesTheParametersTheCommContractGives) {
    std::string out;
    EXPECT_EQ(tellerctl("--list", out), 0) << out;
    EXPECT_NE(out.find(R"("member":"Read","kind":"method","params":["long*","short","short","short","short*","BSTR*","BOOL"],)"
                       R"("names":["buffer","length","arg3","arg4","notify","markers","flag"])"),
              std::string::npos)
        << out;
    out.clear();
    // Six arguments where seven are due: the flag after "~E" is left out. The error lists the
    // names in the same order as --list does.
    EXPECT_NE(tellerctl("'Read 0 1219 0 0 0 \"~E\"'", out), 0);
    EXPECT_NE(out.find(R"("error":"Read takes 7 arguments (buffer, length, arg3, arg4, notify, markers, flag), got 6")"),
              std::string::npos)
        << out;
}

TEST_F(TellerctlWithPlover, TheTellerQuitsAHostThatDoesNotAnswer) {
    // The host gives no reply to account 000000000104, so the last Read stays on its wait screen
    // until the script presses Quit.
    std::ofstream(dir_ + "/calls.txt") << "Open \"\" \"\" 0 \"\"\n"
                                       << "Read 0 1219 0 0 0 \"~E\" 1\n"
                                       << "Send \"" << request("1001", "000000000104") << "\" 191 0 0 0\n"
                                       << "Read 0 1219 0 0 0 \"~E\" 1\n";
    std::ofstream(dir_ + "/ui.txt") << "# the wait screen has no caption: match its text\n"
                                    << "on text \"Host is not responding\"\n"
                                    << "  press \"Quit\"\n";
    std::string out;
    // The status is 0 although Read answers -2: the result of a member is reported as data, and
    // does not count as a failure of tellerctl.
    EXPECT_EQ(tellerctl("--script calls.txt --ui ui.txt --transcript shown.jsonl", out), 0) << out;
    EXPECT_NE(out.find(R"({"member":"Read","dispid":7,"result":-2,"buffer":"")"), std::string::npos) << out;
    std::string shown = file("shown.jsonl");
    EXPECT_NE(shown.find("not responding after\\u00A06 seconds"), std::string::npos) << shown;
    EXPECT_NE(shown.find(R"("action":"press","target":"Quit")"), std::string::npos) << shown;
}

// The rule names the wait screen's no-break space as the script writes it
// (\xA0): tellerctl knows the rule answers it, and does not name it.
TEST_F(TellerctlWithPlover, AWaitScreenARuleAnswersIsNotNamedAsUnanswered) {
    // The first rule only waits and presses nothing, so the -2 expected from the last Read shows
    // that the second rule matched the "not responding" text and pressed Quit.
    std::ofstream(dir_ + "/calls.txt") << "Open \"\" \"\" 0 \"\"\n"
                                       << "Read 0 1219 0 0 0 \"~E\" 1\n"
                                       << "Send \"" << request("1001", "000000000104") << "\" 191 0 0 0\n"
                                       << "Read 0 1219 0 0 0 \"~E\" 1\n";
    // Each of the wait screen's progress texts has "host" in it, and only its
    // "not responding" text a no-break space.
    std::ofstream(dir_ + "/ui.txt") << "on text \"host\"\n"
                                    << "  wait 60000\n"
                                    << "on text \"not responding after\\xA0\"\n"
                                    << "  wait 1500\n"
                                    << "  press \"Quit\"\n";
    std::string out;
    // Standard error has to be kept here. If it were dropped, the check that the message is absent
    // would pass even when tellerctl had printed it there.
    EXPECT_EQ(tellerctl("--script calls.txt --ui ui.txt", out, true), 0) << out;
    EXPECT_NE(out.find(R"({"member":"Read","dispid":7,"result":-2,"buffer":"")"), std::string::npos) << out;
    EXPECT_EQ(out.find("no rule of the UI script answers it"), std::string::npos) << out;
}

// A direct Read does not wait for data, so the script itself must leave time: 500 ms for the
// greeting and again for the reply. The second :wait is indented, which the script reader has to
// accept.
TEST_F(TellerctlWithPlover, AScriptWaitsForTheHostBetweenDirectCalls) {
    // Notify 1 runs Send and Read directly; :wait lets the reply arrive.
    std::ofstream(dir_ + "/calls.txt") << "Open \"\" \"\" 0 \"\"\n"
                                       << ":wait 500\n"
                                       << "Read 0 1219 0 0 1 \"~E\" 1\n"
                                       << ":echo \"request\"\n"
                                       << "Send \"" << request("1001", "000000012345") << "\" 191 0 0 1\n"
                                       << "  :wait 500\n"
                                       << "Read 0 1219 0 0 1 \"~E\" 1\n"
                                       << "Close\n";
    std::string out;
    EXPECT_EQ(tellerctl("--script calls.txt", out), 0) << out;
    // The end marker "~E" stays in the buffer handed back.
    EXPECT_NE(out.find(R"({"member":"Read","dispid":7,"result":0,"buffer":"hostsim ready~E"})"), std::string::npos)
        << out;
    // Nothing may come between the two lines, which shows that an echo is printed in its place
    // among the results.
    EXPECT_NE(out.find("{\"echo\":\"request\"}\n{\"member\":\"Send\""), std::string::npos) << out;
    EXPECT_NE(out.find(R"({"member":"Read","dispid":7,"result":0,"buffer":"A)"), std::string::npos) << out;
}

TEST_F(TellerctlWithPlover, ADialogNothingAnswersIsNamedAndSoIsWhatWaitsForIt) {
    // The hostsim keeps running, but without this file Open has no address to use and shows the
    // dialog.
    fs::remove(dir_ + "/windows/PLOVER.INI");   // Open asks for the host name
    std::ofstream(dir_ + "/ui.txt") << "on caption \"Some other window\"\n  press \"OK\"\n";
    std::string out;
    // The script's only rule is for another caption, so nothing closes the dialog and the three
    // second limit ends the run with 4.
    EXPECT_EQ(tellerctl("--timeout 3 --ui ui.txt 'Open \"\" \"\" 0 \"\"'", out, true), 4);
    // Each message is looked for separately, so their order is not checked. The call is quoted as
    // it was typed, with its place on the command line counted from 1.
    for (const char* said : {
             "tellerctl: dialog \"Telnet Communications - Identify Host\" opened: edit \"0.0.0.0\"; button \"OK\"; "
             "button \"Cancel\"; static \"Enter the name",
             "tellerctl:   no rule of the UI script answers it: it waits",
             "tellerctl: the time limit ran out while running Open \"\" \"\" 0 \"\" (call 1 on the command line)\n",
             "tellerctl: still open: dialog \"Telnet Communications - Identify Host\"",
         })
        EXPECT_NE(out.find(said), std::string::npos) << said << "\n" << out;
}

TEST_F(TellerctlWithPlover, ARefusedConnectionIsExplained) {
    // Opening the stream empties the file, so this address replaces that of the running hostsim.
    // Port 1 is expected to refuse the connection.
    std::ofstream(dir_ + "/windows/PLOVER.INI") << "[Comm Transport]\nHost Name=127.0.0.1:1\n";
    std::string out;
    EXPECT_EQ(tellerctl("--transcript shown.jsonl 'Open \"\" \"\" 0 \"\"'", out), 0) << out;
    EXPECT_NE(out.find(R"("result":-2)"), std::string::npos) << out;
    std::string shown = file("shown.jsonl");
    // The \\n here is a backslash and an n in the file, since the transcript keeps each event on
    // one line by escaping its newlines.
    EXPECT_NE(shown.find("Couldn't connect to host 127.0.0.1:1\\n\\nError code = 10061 (WSAECONNREFUSED)"),
              std::string::npos)
        << shown;
}

}  // namespace
