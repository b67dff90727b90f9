// The hostsim program itself, started as a process and spoken to over a
// socket, a pipe and a pty, as the branch client and a telnetd would.
#include "hostsim_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hostsim::test {
namespace {

// Runs the hostsim program as a child process and checks it from outside, through its replies, its
// exit status, its standard error and its request log. A test starts a HostsimProcess on rules and
// a log kept in the fixture's own temporary directory, learns the port from it, and talks through
// a TelnetTestClient, a bare socket, a pipe or a pty. The expected replies follow from the rules
// below, whose fixed time makes them repeatable. Order matters: the greeting is read before a
// request goes out, and the tests that check an exit status wait for it before they read the final
// diagnostics.
const std::string kRules = R"(
time 093000
rule accept
  when code 1100
  kind A
  balance 1234.56
  text "  Accepted "
end
rule ragged
  when code 1300
  kind A
  text "  Accepted in pieces, with Telnet commands inside "
  split 7 pause 5ms
  iac nop at 3
  iac will echo at 20
  iac ga at 40 split
end
rule drop
  when code 1400
  kind A
  text "never all of it"
  close-after 12
end
rule quiet
  when code 1600
  silence
end
)";

// What the first rule gives, field by field: kind A, 1234.56 as ten digits of cents (0000123456),
// a blank for the sign, the time 093000, the flag L, the text with its own blanks, and the end
// marker.
const std::string kAccepted = "A0000123456 093000L  Accepted ~E";

class HostsimProgram : public ::testing::Test {
protected:
    // Writes the rules file anew on each call and puts the test's own options after the common
    // ones. Rules and log live in the test's directory, so tests running side by side do not mix
    // their requests.
    std::vector<std::string> args(std::vector<std::string> extra) {
        std::vector<std::string> a{"--rules", dir.file("rules.txt", kRules), "--request-log", dir.path() + "/requests.log"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    std::string stderrFile() const { return dir.path() + "/stderr.txt"; }
    std::string diagnostics() const { return dir.read("stderr.txt"); }

    // Through the login (any user) to the greeting, as the branch client does.
    void logIn(TelnetTestClient& client) {
        // The prompt goes on with a blank after the colon; it stays unread here and comes in front
        // of the next data, which is why the checks look at the end of the text only.
        EXPECT_TRUE(client.readUntil("ogin:").ends_with("login:"));
        client.sendMessage("teller1");
        EXPECT_TRUE(client.readUntil("~E").ends_with("hostsim ready~E"));
    }

    TempDir dir;
};

// A non-loopback address must end the program with status 2 while it checks its options, before
// any line about the rules is written.
TEST_F(HostsimProgram, RefusesABadListenAddressBeforeItLogsItsStart) {
    HostsimProcess host(args({"--listen", "10.1.2.3:2323"}), stderrFile());
    EXPECT_EQ(host.wait(), 2);
    EXPECT_NE(diagnostics().find("hostsim: "), std::string::npos) << diagnostics();
    EXPECT_EQ(diagnostics().find("rules: "), std::string::npos) << diagnostics();
}

TEST_F(HostsimProgram, AnswersTheBranchClientAndLogsTheRequest) {
    // Port 0 lets the kernel pick a free port, so parallel runs cannot collide; port() then reads
    // the chosen one from the program's first output.
    HostsimProcess host(args({"--listen", "127.0.0.1:0", "--once"}), stderrFile());
    int port = host.port();
    // port() gives 0 when no listening line came; going on would only wait on a connection that
    // cannot work.
    ASSERT_GT(port, 0);
    TelnetTestClient client(port);
    logIn(client);
    EXPECT_TRUE(client.raw().starts_with("\xff\xfd\x18")) << "DO TERMINAL-TYPE first";
    EXPECT_EQ(client.terminalQueries(), "\xff\xfa\x18\x01\xff\xf0") << "SB TERMINAL-TYPE SEND after our WILL";
    EXPECT_TRUE(client.goAheadSuppressed());

    std::string request = MakeRequest("1100", "000001234567");
    client.sendMessage(request);
    EXPECT_EQ(client.readReply(), kAccepted);
    // Marks where the second reply begins, so the search for a GA byte (F9) covers only what came
    // after suppression was agreed.
    std::size_t rawBefore = client.raw().size();
    client.sendMessage(MakeRequest("1100"));
    EXPECT_EQ(client.readReply(), kAccepted);
    EXPECT_EQ(client.raw().find('\xf9', rawBefore), std::string::npos) << "no GA once go-ahead is suppressed";

    client.sendRaw("\xff\xf4");   // an interrupt is ignored, not a request
    // No rule in the file has code 0000 and each of them has a condition, so the built-in rule
    // answers: no balance, hence ten nines, but still the file's fixed time.
    client.sendMessage(MakeRequest("0000"));   // the built-in default rule answers the rest
    EXPECT_EQ(client.readReply(), "A9999999999 093000L  Accepted ~E");
    // One line per request, in order and without line ends; neither the login name nor the
    // interrupt appears. The host is still running, so a request must be in the log by the time
    // its reply is out.
    EXPECT_EQ(dir.read("requests.log"), request + "\n" + MakeRequest("1100") + "\n" + MakeRequest("0000") + "\n");
    EXPECT_NE(diagnostics().find("terminal type is \"ANSI\""), std::string::npos) << diagnostics();
}

TEST_F(HostsimProgram, RefusesAWrongPasswordAndNeverShowsTheRightOne) {
    // Right and wrong password differ in the last character only, and share "Zebra", so one search
    // below finds a leak of either.
    std::string login = dir.file("login.txt", "teller:Zebra-42\n");
    HostsimProcess host(args({"--listen", "127.0.0.1:0", "--once", "--login-file", login}), stderrFile());
    TelnetTestClient client(host.port());
    client.readUntil("login: ");
    client.sendMessage("teller");
    EXPECT_TRUE(client.readUntil("Password: ").ends_with("Password: "));
    client.sendMessage("Zebra-41");
    // The marker is lower case, so it skips "Login incorrect" and stops at the new prompt. The
    // leading CR LF ends the prompt line, as the unechoed password did not.
    EXPECT_TRUE(client.readUntil("login: ").ends_with("\r\nLogin incorrect\r\nlogin: "));
    client.sendMessage("teller");
    client.readUntil("Password: ");
    client.sendMessage("Zebra-42");
    EXPECT_TRUE(client.readUntil("~E").ends_with("hostsim ready~E"));
    client.sendMessage(MakeRequest("1100"));
    EXPECT_EQ(client.readReply(), kAccepted);
    EXPECT_EQ(client.raw().find("Zebra"), std::string::npos) << "no echo of a password";
    EXPECT_EQ(diagnostics().find("Zebra"), std::string::npos) << diagnostics();
    EXPECT_EQ(dir.read("requests.log").find("Zebra"), std::string::npos);
}

TEST_F(HostsimProgram, TakesTheLoginFromTheEnvironmentAndClosesAfterThreeFailures) {
    HostsimProcess host(args({"--listen", "127.0.0.1:0", "--once"}), stderrFile(), {"HOSTSIM_LOGIN=teller:pw"});
    TelnetTestClient client(host.port());
    for (int i = 0; i < 3; ++i) {
        client.readUntil("login: ");
        client.sendMessage("teller");
        client.readUntil("Password: ");
        client.sendMessage("wrong");
    }
    // After the third failure the text must end here, with no further prompt, and the connection
    // must close; with --once the program then ends by itself with status 0.
    EXPECT_TRUE(client.readToEnd().ends_with("Login incorrect\r\n"));
    EXPECT_TRUE(client.peerClosed());
    EXPECT_EQ(host.wait(), 0);
}

TEST_F(HostsimProgram, SendsARaggedReplyThatStillAddsUp) {
    HostsimProcess host(args({"--listen", "127.0.0.1:0", "--once", "--no-login"}), stderrFile());
    TelnetTestClient client(host.port());
    client.readUntil("~E");   // the greeting
    client.sendMessage(MakeRequest("1300"));
    // The test client holds a command cut by a segment over, so the reply
    // adds up again; the branch client's filter would show the cut IAC.
    EXPECT_EQ(client.readReply(), "A9999999999 093000L  Accepted in pieces, with Telnet commands inside ~E");
    std::string raw = client.raw();
    // The NOP set at offset 3 falls after "A99". The literal is in two parts because a hex escape
    // would otherwise swallow the digits that follow. Raw bytes are searched, as the client takes
    // commands out of the data.
    EXPECT_NE(raw.find("A99\xff\xf1" "99"), std::string::npos);
    EXPECT_NE(raw.find("\xff\xfb\x01"), std::string::npos);
    // hostsim wrote the segments one by one; whether the network kept them
    // apart is not something a test can rely on.
    EXPECT_NE(diagnostics().find("segments"), std::string::npos) << diagnostics();
}

TEST_F(HostsimProgram, ClosesMidReplyAndStaysSilentWhenItsRuleSaysSo) {
    // Without --once the program outlives its first client, so a second can connect and a signal
    // has to end it.
    HostsimProcess host(args({"--listen", "127.0.0.1:0", "--no-login"}), stderrFile());
    int port = host.port();
    {
        TelnetTestClient client(port);
        client.readUntil("~E");
        client.sendMessage(MakeRequest("1600"));   // silence ...
        client.sendMessage(MakeRequest("1100"));   // ... and the next request is still answered
        EXPECT_EQ(client.readReply(), kAccepted);
    }
    TelnetTestClient client(port);
    client.readUntil("~E");
    client.sendMessage(MakeRequest("1400"));
    // The rule closes after 12 bytes: the kind, ten nines for no balance, and the blank sign.
    EXPECT_EQ(WithoutLineEnds(client.readToEnd()), "A9999999999 ");
    EXPECT_TRUE(client.peerClosed());
    host.signal(SIGTERM);
    EXPECT_EQ(host.wait(), 0);
}

TEST_F(HostsimProgram, ServesTwoSessionsAtOnce) {
    HostsimProcess host(args({"--listen", "127.0.0.1:0", "--no-login"}), stderrFile());
    int port = host.port();
    // Both sessions are open before either asks, and the later one is answered first; a host that
    // served one client at a time would leave the second without a greeting.
    TelnetTestClient first(port), second(port);
    first.readUntil("~E");
    second.readUntil("~E");
    second.sendMessage(MakeRequest("1100"));
    EXPECT_EQ(second.readReply(), kAccepted);
    first.sendMessage(MakeRequest("1100"));
    EXPECT_EQ(first.readReply(), kAccepted);
    host.signal(SIGINT);
    EXPECT_EQ(host.wait(), 0);
}

// A client that keeps asking "are you there?" and never reads the answers:
// hostsim must give up on it rather than queue the answers without end.
TEST_F(HostsimProgram, DropsAClientThatFloodsAndNeverReads) {
    HostsimProcess host(args({"--listen", "127.0.0.1:0", "--no-login", "--quiet"}), stderrFile());
    // A bare socket, because the test client would read the answers and so relieve the host.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    int small = 64 * 1024;   // keep what the kernel holds for us small
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(host.port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

    // 16 MB of IAC AYT; each is answered with nine bytes.
    std::string ayt;
    // That is 8388608 commands and about 75 MB of answers. The limit of 1048576 bytes is passed
    // after some 116500 unsent answers, so there is plenty to spare.
    for (int i = 0; i < (8 << 20); ++i) ayt += "\xFF\xF6";
    std::size_t sent = 0;
    while (sent < ayt.size()) {
        // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE and kill the
        // test program.
        ssize_t n = send(fd, ayt.data() + sent, ayt.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;   // hostsim hung up
        sent += static_cast<std::size_t>(n);
    }
    // Only now read: what hostsim still sends, then its end of the line.
    bool ended = false;
    for (auto until = std::chrono::steady_clock::now() + kPatience; std::chrono::steady_clock::now() < until;) {
        pollfd p{fd, POLLIN, 0};
        // Waits a second at most, so the loop looks at its deadline again even if nothing arrives.
        if (poll(&p, 1, 1000) <= 0) continue;
        char buf[65536];
        // Zero is an orderly close and a negative result a reset, which is likely when the host
        // closes with commands still unread; both count as hanging up.
        if (read(fd, buf, sizeof buf) <= 0) {
            ended = true;
            break;
        }
    }
    close(fd);
    EXPECT_TRUE(ended) << "hostsim kept the connection of a client that does not read";
    host.signal(SIGTERM);
    EXPECT_EQ(host.wait(), 0);
    EXPECT_NE(diagnostics().find("session 1: more than 1048576 bytes waiting to be sent"), std::string::npos)
        << diagnostics();
}

TEST_F(HostsimProgram, ServesStandardInputAndOutput) {
    HostsimProcess host(args({"--stdio"}), stderrFile());
    // One request ends in LF and the other in CR LF; both must give the same reply and the same
    // log line.
    host.write(MakeRequest("1100") + "\n" + MakeRequest("1100") + "\r\n");
    host.closeInput();
    // The marker does not occur in the output, so this reads to the end, which comes because the
    // input was closed first.
    EXPECT_EQ(host.readUntil("never"), "hostsim ready~E\n" + kAccepted + "\n" + kAccepted + "\n");
    EXPECT_EQ(host.wait(), 0);
    EXPECT_EQ(diagnostics(), "") << "standard error is the client's terminal behind a telnetd";
    EXPECT_EQ(dir.read("requests.log"), MakeRequest("1100") + "\n" + MakeRequest("1100") + "\n");
}

TEST_F(HostsimProgram, SwitchesThePtyEchoOffBehindATelnetd) {
    HostsimProcess host(args({"--stdio"}), stderrFile(), {}, HostsimProcess::Input::Pty);
    // Once the greeting is out the echo is off; a request typed after it
    // must not come back in front of its reply.
    EXPECT_TRUE(host.readUntil("~E").ends_with("hostsim ready~E"));
    // A lone CR, as the Enter key sends it on a terminal.
    host.write(MakeRequest("1100") + "\r");
    std::string reply = host.readUntil("~E");
    EXPECT_EQ(reply.find("CORVD"), std::string::npos) << reply;
    EXPECT_TRUE(reply.ends_with(kAccepted)) << reply;
    host.signal(SIGHUP);
    EXPECT_EQ(host.wait(), 0);
}

TEST_F(HostsimProgram, RefusesBadRulesAndUnsafeListeningWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    std::string bad = dir.file("bad.txt", "rule a\n  kind A\n  colour red\nend\n");
    // Readable by group and others, which the program refuses for a file that holds a password.
    std::string open = dir.file("open.txt", "teller:pw\n", 0644);
    const std::vector<Case> cases{
        {{"--rules", bad}, "bad.txt:3: unknown keyword \"colour\""},
        {{"--rules", dir.path() + "/missing.txt"}, "missing.txt: No such file"},
        {{"--listen", "0.0.0.0:2323"}, "loopback addresses only"},
        {{"--login-file", open}, "chmod 600"},
        {{"--frobnicate"}, "unknown option"},
    };
    for (const Case& c : cases) {
        // These cases pass their own arguments without the fixture's, so each run has just the one
        // mistake.
        HostsimProcess host(c.args, stderrFile());
        EXPECT_EQ(host.wait(), 2) << c.args[0];
        EXPECT_NE(diagnostics().find(c.error), std::string::npos) << diagnostics();
    }
}

TEST_F(HostsimProgram, ChecksTheSampleRulesFile) {
    HostsimProcess host({"--check", "--rules", CORVID_SOURCE_DIR "/data/hostsim/rules.txt"}, stderrFile());
    EXPECT_NE(host.firstLine().find("rules and the default rule \"accept\""), std::string::npos);
    EXPECT_EQ(host.wait(), 0);
}

}  // namespace
}  // namespace hostsim::test
