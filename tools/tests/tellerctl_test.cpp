// tellerctl: its call syntax and argument conversion as units, and the
// program itself run against "Marten.HostTarget" from the build's registry.
#include "argument_conversion.h"
#include "call_syntax.h"
#include "json_writer.h"

#include "shell_run.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tellerctl {
namespace {

TEST(CallSyntax, SplitsBareWordsAndQuotedStrings) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Blanks outside quotes separate words. In the third row the raw string keeps the backslashes
    // as a user would type them, so SplitWords has to decode them: \x41 and \x7e give the word A~.
    // A comment or a blank line succeeds with no words, while an empty pair of quotes is a word.
    for (const Case& c : {
             Case{"SetTranAmt 1234.56", {"SetTranAmt", "1234.56"}},
             Case{"  SetReason   \"two words\"  ", {"SetReason", "two words"}},
             Case{R"(X "a\"b" "c\\d" "\n\r\t" "\x41\x7e")", {"X", "a\"b", "c\\d", "\n\r\t", "A~"}},
             Case{R"(X "")", {"X", ""}},
             Case{"# a comment", {}},
             Case{"   ", {}},
         }) {
        auto words = SplitWords(c.line);
        ASSERT_TRUE(words) << c.line << ": " << words.error().message;
        EXPECT_EQ(words.value(), c.words) << c.line;
    }
}

// Four faults: a quote left open, an unknown escape, \x with a single hex digit, and text right
// after a closing quote. The test asks for a column in the message, not for exact wording.
TEST(CallSyntax, ReportsWhereAQuoteOrEscapeGoesWrong) {
    for (const char* bad : {R"(X "open)", R"(X "bad \q")", R"(X "\x4")", R"(X "a"b)"}) {
        auto words = SplitWords(bad);
        ASSERT_FALSE(words) << bad;
        EXPECT_NE(words.error().message.find("column"), std::string::npos) << words.error().message;
    }
}

TEST(ArgumentConversion, ConvertsWordsToTheDeclaredTypes) {
    using plat::VarType;
    using plat::Variant;
    EXPECT_EQ(ConvertWord("-32768", VarType::Short).value(), Variant(std::int16_t{-32768}));
    EXPECT_EQ(ConvertWord("2147483647", VarType::Long).value(), Variant(std::int32_t{2147483647}));
    EXPECT_EQ(ConvertWord("true", VarType::Bool).value(), Variant(plat::Bool::of(true)));
    EXPECT_EQ(ConvertWord("0", VarType::Bool).value(), Variant(plat::Bool::of(false)));
    // Currency counts ten-thousandths: -1234.56 times 10000 is -12345600 units.
    EXPECT_EQ(ConvertWord("-1234.56", VarType::Currency).value(), Variant(plat::Currency::fromUnits(-12345600)));
    EXPECT_EQ(ConvertWord("2026-12-22T09:30:00", VarType::Date).value(),
              Variant(*plat::Date::fromCivil(2026, 12, 22, 9, 30, 0)));
    EXPECT_EQ(ConvertWord("caf\xC3\xA9", VarType::StringRef).value(), Variant::fromUtf8("caf\xC3\xA9"));
}

TEST(ArgumentConversion, RefusesWordsThatDoNotFit) {
    using plat::VarType;
    struct Case {
        const char* word;
        VarType type;
    };
    for (const Case& c : {Case{"32768", VarType::Short}, Case{"1.5", VarType::Long}, Case{"", VarType::Long},
                          Case{"yes", VarType::Bool}, Case{"1.23456", VarType::Currency},
                          Case{"12,50", VarType::Currency}, Case{"2026-13-01", VarType::Date},
                          Case{"noon", VarType::Date}}) {
        auto v = ConvertWord(c.word, c.type);
        ASSERT_FALSE(v) << c.word;
        EXPECT_NE(v.error().message.find("expected"), std::string::npos);
    }
}

TEST(ArgumentConversion, SaysWhenAnAmountIsOutOfRange) {
    // The limits are those of a signed 64-bit count of ten-thousandths. The first two words are
    // one unit past either end; the third does not fit 64 bits even before it is scaled, so a
    // check made after scaling would come too late.
    for (const char* word : {"922337203685477.5808", "-922337203685477.5809", "99999999999999999999"}) {
        auto v = ConvertWord(word, plat::VarType::Currency);
        ASSERT_FALSE(v) << word;
        EXPECT_EQ(v.error().message, std::string("expected an amount from -922337203685477.5808 to 922337203685477.5807, got \"") +
                                         word + "\"");
    }
    // Both ends themselves convert. The lower one is a unit further from zero than the upper, so
    // code that read the digits as a positive number and then negated it would overflow here.
    EXPECT_TRUE(ConvertWord("922337203685477.5807", plat::VarType::Currency));
    EXPECT_TRUE(ConvertWord("-922337203685477.5808", plat::VarType::Currency));
}

TEST(JsonWriter, EscapesWhatJsonCannotCarry) {
    EXPECT_EQ(JsonString("a\"b\\c\nd\x01"), R"("a\"b\\c\nd\u0001")");
    EXPECT_EQ(JsonBytes("A~E\xE9\x7F"), R"("A~E\u00E9\u007F")");
    EXPECT_EQ(JsonValue(plat::Variant(plat::Currency::fromUnits(-12345600))), R"("-1234.5600")");
    EXPECT_EQ(JsonValue(plat::Variant(plat::Bool{1})), "true");
    EXPECT_EQ(JsonValue(plat::Variant()), "null");
    EXPECT_EQ(JsonValue(plat::Variant(*plat::Date::fromCivil(2026, 1, 2))), R"("2026-01-02")");
}

// --- The program -------------------------------------------------------------

using ProgramRun = tools_test::ShellRun;

class TellerctlProgram : public ::testing::Test {
protected:
    TellerctlProgram() {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable array, not a
        // string literal.
        char pattern[] = "/tmp/tellerctl-test-XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/windows");
    }
    ~TellerctlProgram() override { std::filesystem::remove_all(dir); }

    ProgramRun run(const std::string& args) {
        // The shell enters the test's directory first, so a relative name such as calls.txt is
        // found there. args goes in unquoted: a test may group words with single quotes, and shell
        // characters take effect. Standard error is dropped, so a test of the messages builds its
        // own command.
        std::string command = "cd " + dir + " && CORVID_WINDOWS_DIR=" + dir + "/windows " CORVID_TELLERCTL " " + args +
                              " 2>/dev/null";
        return tools_test::runShell(command);
    }

    std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    std::string dir;
};

TEST_F(TellerctlProgram, RunsCallsGivenAsArguments) {
    // The single quotes keep a name and its value together, so the shell passes five arguments,
    // one per call. Verbosity alone reads the property; with a value it sets it and answers null,
    // under the same dispid.
    ProgramRun r = run("GetType 'SetTranAmt -1234.56' 'GetFieldLength 1' Verbosity 'Verbosity 3'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                R"({"member":"GetType","dispid":20,"result":"Native Host"})",
                                R"({"member":"SetTranAmt","dispid":42,"result":null})",
                                R"({"member":"GetFieldLength","dispid":78,"result":16})",
                                R"({"member":"Verbosity","dispid":1,"result":0})",
                                R"({"member":"Verbosity","dispid":1,"result":null})",
                            }));
}

TEST_F(TellerctlProgram, RunsAScriptAndReportsFailuresInItsExitStatus) {
    std::ofstream(dir + "/calls.txt") << "# a comment\n\nGetVersion\nSetTranAmt lots\nGetLastStatus\n";
    ProgramRun r = run("--script calls.txt");
    // The second call fails on its argument, yet the third still runs: the failure gets an output
    // line and turns the exit status to 1 without ending the script. The comment and the blank
    // line print nothing, so five script lines give three of output.
    EXPECT_EQ(r.status, 1);
    auto out = lines(r.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], R"({"member":"GetVersion","dispid":21,"result":"Version 2,1,0,5"})");
    EXPECT_EQ(out[1], R"({"member":"SetTranAmt","dispid":42,"error":"argument 1: expected an amount such as -1234.56, got \"lots\""})");
    EXPECT_EQ(out[2], R"({"member":"GetLastStatus","dispid":94,"result":0})");
}

// A tellerctl that a program drives through a pipe: it writes a line, waits
// for its answer and only then writes the next. Each line must run as it
// arrives, not once the script has ended.
class ScriptThroughAPipe {
public:
    // Makes one pipe for each direction and forks. The child puts its ends on descriptors 0 and 1
    // and becomes tellerctl; the parent keeps the other two.
    explicit ScriptThroughAPipe(const std::string& dir) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            // dup2 made copies, so the originals can go. in[1] must go: while the child held the
            // write end of its own input, it would not see the script end when the parent closes
            // its side.
            for (int fd : {in[0], in[1], out[0], out[1], null}) close(fd);
            // 120 and 121 tell a failed chdir from a failed exec. _exit skips the exit handlers
            // and stream buffers that fork copied from the test program.
            if (chdir(dir.c_str()) != 0) _exit(120);
            setenv("CORVID_WINDOWS_DIR", (dir + "/windows").c_str(), 1);
            execl(CORVID_TELLERCTL, CORVID_TELLERCTL, "--script", "/dev/stdin", static_cast<char*>(nullptr));
            _exit(121);
        }
        // If the parent kept out[1], read would not report the end of the output once tellerctl
        // has exited.
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~ScriptThroughAPipe() {
        closeScript();
        if (fromChild_ >= 0) close(fromChild_);
        if (child_ > 0 && exitStatus() == -2) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }

    void write(const std::string& text) { ASSERT_EQ(::write(toChild_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
    void closeScript() {
        // The test and the destructor may both call this; the -1 stops a second close of a number
        // that may by then belong to another file.
        if (toChild_ >= 0) close(toChild_);
        toChild_ = -1;
    }
    // The next line of output, or "" when none came within a minute (a
    // tellerctl that waits for the end of its script never answers).
    std::string nextLine() {
        for (;;) {
            // Text already read is searched before polling, because one read may bring several
            // lines. Otherwise a line that came along with the previous one would wait for input
            // that need not come. A partial line stays in pending_.
            const std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            pollfd p{fromChild_, POLLIN, 0};
            if (poll(&p, 1, 60'000) <= 0) return "";
            char buf[4096];
            const ssize_t n = read(fromChild_, buf, sizeof buf);
            if (n <= 0) return "";
            pending_.append(buf, static_cast<std::size_t>(n));
        }
    }
    // The exit status once it has ended, -2 while it runs.
    int exitStatus() {
        // A child can be waited for once, so the result is kept for later calls; -1 means that it
        // did not exit normally.
        if (status_ != -2) return status_;
        int raw = 0;
        if (waitpid(child_, &raw, 0) == child_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
    }

private:
    pid_t child_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    std::string pending_;
    int status_ = -2;
};

TEST_F(TellerctlProgram, RunsEachScriptLineAsItArrives) {
    ScriptThroughAPipe tellerctl(dir);
    tellerctl.write("GetType\n");
    ASSERT_EQ(tellerctl.nextLine(), R"({"member":"GetType","dispid":20,"result":"Native Host"})");
    tellerctl.write("# a comment\n\n:echo second\n");
    ASSERT_EQ(tellerctl.nextLine(), R"({"echo":"second"})");
    // Line numbers go on counting across what arrived apart; a last line
    // without its line feed still runs.
    tellerctl.write(":wait soon\nGetLastStatus");
    tellerctl.closeScript();
    EXPECT_EQ(tellerctl.nextLine(),
              R"({"error":"/dev/stdin line 5: :wait needs a whole number of milliseconds up to 86400000, got \"soon\""})");
    EXPECT_EQ(tellerctl.nextLine(), R"({"member":"GetLastStatus","dispid":94,"result":0})");
    EXPECT_EQ(tellerctl.exitStatus(), 1);
}

TEST_F(TellerctlProgram, ColonLinesAreTellerctlsOwnAndNeverACall) {
    // The first :echo takes its text without quotes; the second decodes the \t in the file to a
    // tab, which JSON writes as \t again. :GetType is refused although GetType is a member.
    std::ofstream(dir + "/calls.txt") << ":echo start here\n"
                                      << ":echo \"tab\\there\"\n"
                                      << ":wait 20\n"
                                      << ":wait soon\n"
                                      << ":wait -1\n"
                                      << ":GetType\n"
                                      << "GetType\n";
    ProgramRun r = run("--script calls.txt");
    EXPECT_EQ(r.status, 1);
    // Seven script lines give six of output, as a good :wait prints nothing. The unknown command's
    // row needs the delimiter j: its text holds a parenthesis followed by a quote, which would end
    // a plain raw string.
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{
                  R"({"echo":"start here"})",
                  R"({"echo":"tab\there"})",
                  R"({"error":"calls.txt line 4: :wait needs a whole number of milliseconds up to 86400000, got \"soon\""})",
                  R"({"error":"calls.txt line 5: :wait needs a whole number of milliseconds up to 86400000, got \"-1\""})",
                  R"j({"error":"calls.txt line 6: unknown command :GetType (:wait MS, :echo TEXT or :menus)"})j",
                  R"({"member":"GetType","dispid":20,"result":"Native Host"})",
              }));
}

TEST_F(TellerctlProgram, ListsEveryMemberInDispIdOrder) {
    ProgramRun r = run("--list");
    EXPECT_EQ(r.status, 0);
    auto out = lines(r.out);
    ASSERT_EQ(out.size(), 104u);
    EXPECT_EQ(out[0], R"({"dispid":1,"member":"Verbosity","kind":"property","params":[],"result":"short"})");
    EXPECT_EQ(out[5],
              R"({"dispid":6,"member":"Inquire","kind":"method","params":["long","BOOL"],"names":["unused","inTransaction"],"result":"void"})");
    EXPECT_EQ(out[74],
              R"({"dispid":75,"member":"SetCallback","kind":"method","params":["long*","short"],"names":["routine","index"],"result":"void","supplied_by_client":[1]})");
    // Every member that takes parameters names them.
    for (const std::string& line : out) {
        const bool takesParameters = line.find("\"params\":[]") == std::string::npos;
        EXPECT_EQ(line.find("\"names\":[") != std::string::npos, takesParameters) << line;
    }
    // The dispids run from 1 without a gap, so index 103 holds 104. rfind at position 0 tests the
    // start of the line, and the comma keeps 1 from matching 10.
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i].rfind("{\"dispid\":" + std::to_string(i + 1) + ",", 0), 0u) << out[i];
}

TEST_F(TellerctlProgram, CallsEveryMemberWithoutACrash) {
    // BuildHostMenus reads its table from the product directory's host.mdb
    // (without one the teller application could not go on): one that holds
    // only an empty SubMenuItems leaves the host off-line as before.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/host.mdb").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE SubMenuItems (nOrder INTEGER, nMenuID INTEGER, nMenuPos INTEGER,"
                           " nChildID INTEGER, nCommandID INTEGER, strMenuName TEXT, bIsPopup BOOLEAN,"
                           " bIsSeparator BOOLEAN, bRemoved BOOLEAN, strDescription TEXT);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // One call per member, with arguments of the right types, from the list.
    ProgramRun list = run("--list");
    std::ofstream script(dir + "/all.txt");
    for (const std::string& line : lines(list.out)) {
        // 10 is the length of the searched text, here and for params below, so the position lands
        // just after it. This relies on the list being printed without blanks between its JSON
        // parts.
        std::size_t nameAt = line.find("\"member\":\"") + 10;
        std::string name = line.substr(nameAt, line.find('"', nameAt) - nameAt);
        if (line.find("\"kind\":\"property\"") != std::string::npos) {
            script << name << "\n";
            continue;
        }
        script << name;
        std::size_t p = line.find("\"params\":[") + 10;
        std::string params = line.substr(p, line.find(']', p) - p);
        // Takes the quoted types in turn. For "long","BOOL" the first quote is at 0 and its
        // partner at 5; at becomes 6 and the next search stops at 7. An empty list leaves the name
        // alone.
        for (std::size_t at = 0; (at = params.find('"', at)) != std::string::npos;) {
            std::size_t end = params.find('"', at + 1);
            std::string type = params.substr(at + 1, end - at - 1);
            at = end + 1;
            // Types without a branch, such as long, short and long*, get 1. Inquire, which takes a
            // long and a BOOL, becomes Inquire 1 true.
            if (type == "CY") script << " 12.34";
            else if (type == "DATE") script << " 2026-12-22T10:11:12";
            else if (type == "BOOL") script << " true";
            else if (type == "BSTR" || type == "BSTR*") script << " \"12-34\"";
            else script << " 1";
        }
        script << "\n";
    }
    // This stream lives to the end of the test, so it must be closed to write out its buffer
    // before the program reads the file.
    script.close();
    ProgramRun r = run("--script all.txt");
    EXPECT_EQ(r.status, 0) << r.out;
    std::size_t results = 0;
    for (const std::string& line : lines(r.out))
        if (line.find("\"result\":") != std::string::npos) ++results;
    EXPECT_EQ(results, 104u);
}

TEST_F(TellerctlProgram, SaysWhyAFileCannotBeRead) {
    for (const char* option : {"--script", "--ui", "--transcript"}) {
        // Not through run(), which drops standard error: here the message has to be seen, wherever
        // it is printed.
        std::string command = std::string("cd ") + dir + " && " CORVID_TELLERCTL " " + option +
                              " /nonexistent/x.txt GetType 2>&1";
        tools_test::ShellRun r = tools_test::runShell(command);
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_NE(r.out.find("/nonexistent/x.txt: No such file or directory"), std::string::npos) << r.out;
    }
}

TEST_F(TellerctlProgram, ExplainsAClassItCannotCreate) {
    ProgramRun r = run("--progid No.Such.Class GetType");
    // 3 is for an object that could not be created, apart from 2 for unusable options or files and
    // 1 for a script with a failed line.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(run("--bogus").status, 2);
    EXPECT_EQ(run("--help").status, 0);
}

}  // namespace
}  // namespace tellerctl
