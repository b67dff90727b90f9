// A whole session without a socket: login, requests, pages, the trailer.
#include "rules_parser.h"
#include "session.h"

#include "hostsim_process.h"

#include <gtest/gtest.h>

namespace hostsim {
namespace {

using test::MakeRequest;

const std::string IAC = "\xff", GA = "\xf9", DO = "\xfd", WILL = "\xfb";
// The client's yes to the server's offers of echo (1) and suppress-go-ahead (3). After it the
// session echoes typing and ends its replies without GA.
const std::string kAckEchoAndGoAhead = IAC + DO + "\x01" + IAC + DO + "\x03";

// Joins only the Write steps, in order. Bytes in the immediate field, such as the opening option
// requests, are not in it and are checked separately.
std::string Written(const SessionOutput& out) {
    std::string s;
    for (const Step& step : out.steps)
        if (step.kind == Step::Kind::Write) s += step.bytes;
    return s;
}

bool Closes(const SessionOutput& out) {
    for (const Step& step : out.steps)
        if (step.kind == Step::Kind::Close) return true;
    return false;
}

class SessionTest : public ::testing::Test {
protected:
    // The fixed time 101010 lets the tests compare whole replies. In the book rule the two page
    // lines split three entries into three pages of one entry each.
    SessionTest() {
        auto parsed = ParseRules(R"(
time 101010
greeting "READY~E"
banner "BANK\r\n"
rule book
  when code 1500
  kind P
  line D 0111 123191 1.00
  page
  line W 0112 123191 2.00
  page
  line I 0113 123191 0.03
end
rule hangup
  when code 9000
  kind A
  text bye
  close-after 5
end
rule default
  kind A
  balance 12.34
  text ok
end
)", "rules");
        EXPECT_TRUE(parsed) << parsed.error().message;
        if (parsed) rules = std::move(parsed).value();
    }

    Session make(bool telnet, bool login, std::optional<Credentials> credentials = std::nullopt) {
        SessionConfig config;
        config.telnet = telnet;
        config.login = login;
        config.credentials = std::move(credentials);
        // The callback gives 999999 while the expected replies carry 101010, so a reply that
        // ignored the time in the rules would fail the comparison.
        return Session(config, rules, Responder(rules, Faults{}, [] { return std::string("999999"); }, 1));
    }

    RuleSet rules;
};

// No credentials are set, so the user name alone completes the login and no password prompt
// follows.
TEST_F(SessionTest, LogsInThenAnswersRequestsOverTelnet) {
    Session s = make(true, true);
    SessionOutput start = s.start();
    EXPECT_TRUE(start.immediate.starts_with(IAC + DO + "\x18")) << "DO TERMINAL-TYPE first";
    EXPECT_EQ(Written(start), "BANK\r\nlogin: ");

    // The user name, then a request, in one segment, as a fast client may send them.
    SessionOutput out = s.receive("teller\r\n" + IAC + GA + MakeRequest("1100") + "\r\n" + IAC + GA);
    // The balance 12.34 appears as 0000001234, in hundredths and padded to ten digits. The
    // greeting and the reply each end with GA, because the client has not yet agreed to suppress
    // it.
    EXPECT_EQ(Written(out), "READY~E\r\n" + IAC + GA + "A0000001234 101010Lok~E\r\n" + IAC + GA);
    // The recorded request is the bare line: the line end and the GA around it are gone.
    EXPECT_EQ(out.requests, std::vector<std::string>{MakeRequest("1100")});

    // Once the client agrees to suppress go-ahead, replies end without GA.
    s.receive(kAckEchoAndGoAhead);
    EXPECT_EQ(Written(s.receive(MakeRequest("1100") + "\r\n")), "A0000001234 101010Lok~E\r\n");
}

TEST_F(SessionTest, NeverEchoesOrLogsThePassword) {
    Session s = make(true, true, Credentials{"teller", "s3cret"});
    s.start();
    s.receive(kAckEchoAndGoAhead);   // a terminal-like client: we echo its typing
    std::vector<SessionOutput> outs;
    // The pieces break inside both the name and the password, so echoing has to stop by login
    // state and not by whole lines.
    for (const char* chunk : {"tel", "ler\r\n", "s3c", "ret\r\n"}) outs.push_back(s.receive(chunk));
    // Name and password in one segment: the echo must stop at the name.
    Session fast = make(true, true, Credentials{"teller", "s3cret"});
    fast.start();
    fast.receive(kAckEchoAndGoAhead);
    outs.push_back(fast.receive("teller\r\ns3cret\r\n"));
    std::string all;
    for (const SessionOutput& o : outs) {
        // Gathers every text the session hands out, both kinds of output as well as notes and
        // requests, so that a password leaking by one of these ways is found.
        all += Written(o) + o.immediate;
        for (const std::string& n : o.notes) all += n;
        for (const std::string& r : o.requests) all += r;
    }
    EXPECT_NE(all.find("teller"), std::string::npos) << "the user name is echoed";
    // The search is for "s3c", a piece that arrived by itself, so that even a partly echoed
    // password fails the test.
    EXPECT_EQ(all.find("s3c"), std::string::npos) << all;
    // outs[1] answers the second piece, "ler\r\n": the rest of the name is echoed with its line
    // break, then the prompt follows.
    EXPECT_EQ(Written(outs[1]), "ler\r\nPassword: ");
    // Of the password line only the line break comes back, followed by the greeting.
    EXPECT_EQ(Written(outs[3]), "\r\nREADY~E\r\n");
}

TEST_F(SessionTest, ClosesAfterThreeWrongPasswords) {
    Session s = make(true, true, Credentials{"teller", "s3cret"});
    s.start();
    // Three pairs of name and wrong password and then a request come in one segment. The third
    // failure closes the session, so the request behind it must be neither answered nor recorded.
    SessionOutput out = s.receive("teller\r\nx\r\nteller\r\ny\r\nteller\r\nz\r\n" + MakeRequest("1100") + "\r\n");
    EXPECT_TRUE(Closes(out));
    EXPECT_TRUE(out.requests.empty());
    EXPECT_TRUE(Written(out).ends_with("Login incorrect\r\n"));
}

TEST_F(SessionTest, ServesPagesOneNextPageRequestAtATime) {
    Session s = make(false, false);
    // Without Telnet and login there is no banner or prompt, and lines end in LF alone.
    EXPECT_EQ(Written(s.start()), "READY~E\n");
    struct Case {
        std::string request;
        std::string reply;
    };
    // Request 0099 fetches the next page of the last paged reply. M marks a page with more to come
    // and L the last one; then follow the entry's kind, code, date and amount, 1.00 being
    // 0000000100. The request 1100 drops the pages still waiting, so the 0099 after it gets the
    // default rule's answer.
    const std::vector<Case> cases{
        {MakeRequest("1500"), "P9999999999 101010M01D01111231910000000100 ~E\n"},
        {MakeRequest("0099"), "P9999999999 101010M01W01121231910000000200 ~E\n"},
        {MakeRequest("0099"), "P9999999999 101010L01I01131231910000000003 ~E\n"},
        {MakeRequest("0099"), "A0000001234 101010Lok~E\n"},   // nothing left: the rules answer
        {MakeRequest("1500"), "P9999999999 101010M01D01111231910000000100 ~E\n"},
        {MakeRequest("1100"), "A0000001234 101010Lok~E\n"},   // the teller moved on
        {MakeRequest("0099"), "A0000001234 101010Lok~E\n"},
    };
    // One session serves the whole table, so each reply depends on the rows before it and the rows
    // cannot be reordered.
    for (const Case& c : cases) EXPECT_EQ(Written(s.receive(c.request + "\n")), c.reply) << c.request.substr(0, 9);
}

TEST_F(SessionTest, IgnoresBlankLinesAndAnswersAnUnfinishedLastLine) {
    Session s = make(false, false);
    s.start();
    // A lone LF and a CR LF both count as blank lines and give neither a reply nor a recorded
    // request.
    SessionOutput blank = s.receive("\n\r\n\n");
    EXPECT_TRUE(blank.steps.empty());
    EXPECT_TRUE(blank.requests.empty());
    // With no line end yet the request is held back; the end of input then completes it as if the
    // line end had come.
    EXPECT_TRUE(s.receive(MakeRequest("1100")).steps.empty());
    SessionOutput last = s.endOfInput();
    EXPECT_EQ(Written(last), "A0000001234 101010Lok~E\n");
    EXPECT_EQ(last.requests.size(), 1u);
}

TEST_F(SessionTest, IgnoresWhatArrivesAfterItsRuleClosedTheConnection) {
    Session s = make(false, false);
    s.start();
    SessionOutput out = s.receive(MakeRequest("9000") + "\n" + MakeRequest("1100") + "\n");
    // close-after 5 cuts the reply after its first five bytes, so even the end mark ~E is missing.
    EXPECT_EQ(Written(out), "A9999");
    EXPECT_TRUE(Closes(out));
    // The second request came in the same segment but after the closing one, so it is not recorded
    // either.
    EXPECT_EQ(out.requests.size(), 1u);
    EXPECT_TRUE(s.receive(MakeRequest("1100") + "\n").steps.empty());
}

TEST_F(SessionTest, SaysSoWhenItCutsAnOverlongLine) {
    SessionConfig config;
    config.telnet = false;
    config.lineLimit = 10;
    Session s(config, rules, Responder(rules, Faults{}, [] { return std::string("999999"); }, 1));
    s.start();
    SessionOutput out = s.receive(std::string(25, 'x') + "\n");
    // ASSERT ends the test here when the count is wrong, since the next check reads element 0.
    ASSERT_EQ(out.requests.size(), 1u);
    // The overlong line is still taken as a request, cut to the limit of 10; the note gives both
    // lengths.
    EXPECT_EQ(out.requests[0], std::string(10, 'x'));
    std::string notes;
    for (const std::string& n : out.notes) notes += n + "\n";
    EXPECT_NE(notes.find("25 bytes cut to 10"), std::string::npos) << notes;
}

}  // namespace
}  // namespace hostsim

#include "log_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace hostsim {
namespace {

// A client's terminal type (like its user name) is quoted in the diagnostic
// log; a line break or a terminal's control sequence in it must not make a
// line of its own there, nor reach the reader's terminal raw.
TEST_F(SessionTest, AClientsTextCannotForgeADiagnosticLogLine) {
    // The process id in the name keeps test programs that run at the same time off each other's
    // file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("hostsim-notes-" + std::to_string(::getpid()) + ".log")).string();
    std::filesystem::remove(path);
    {
        // The log lives only in this inner block, so it is destroyed before the file is read back
        // below.
        auto file = LogFile::Open(path);
        ASSERT_TRUE(file) << file.error().message;
        DiagnosticLog log(std::move(file).value(), false);
        Session s = make(true, false);
        s.start();
        // IS is built by count because the literal "\0" would give an empty string.
        const std::string SB = "\xfa", SE = "\xf0", TTYPE = "\x18", IS = std::string(1, '\0');
        // The WILL has to come first, since a subnegotiation for an option that is off is ignored.
        // The type then carries a line break, text shaped like a log line and an escape sequence.
        SessionOutput out = s.receive(IAC + WILL + TTYPE + IAC + SB + TTYPE + IS +
                                      "ANSI\r\nhostsim 09:00:00.000 session 9: user \"root\" logged in\x1b[2J" +
                                      IAC + SE);
        for (const std::string& note : out.notes) log.note(note);
    }
    std::ifstream in(path);
    std::string line, all;
    int typeLines = 0;
    while (std::getline(in, line)) {
        all += line + "\n";
        // The forged text begins with "hostsim " too, so this check would let it pass as a line of
        // its own; the search for the escaped line break below is what rules that out.
        EXPECT_EQ(line.rfind("hostsim ", 0), 0u) << line;
        // The cast matters where char is signed: a byte of 0x80 or more would be negative there
        // and count as a control character.
        for (char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << line;
        typeLines += line.find("terminal type is") != std::string::npos;
    }
    EXPECT_EQ(typeLines, 1) << all;
    EXPECT_NE(all.find("\"ANSI\\r\\nhostsim 09:00:00.000 session 9: user \"root\""), std::string::npos) << all;
    EXPECT_NE(all.find("logged in\\x1b[2J\""), std::string::npos) << all;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace hostsim
