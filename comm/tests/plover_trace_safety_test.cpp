// What Plover's trace must never do: show the host password, write where the
// station name points outside the trace directory, or write more than the
// mode that EnableLogging set asks for.
#include "plover_test_support.h"

#include "telnet_comm.h"

#include <gtest/gtest.h>

#include "platform/automation/auto_string.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <regex>
#include <string>
#include <vector>

namespace plover_test {
namespace {

constexpr const char* kRules = R"(time 093000
greeting "hostsim ready~E"
)";

constexpr const char* kPassword = "Tr0ub4dor&3";

// Every file below the directory, with what it holds.
std::vector<std::pair<fs::path, std::string>> filesBelow(const fs::path& dir) {
    std::vector<std::pair<fs::path, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.emplace_back(entry.path(), readFile(entry.path()));
    return files;
}

class TraceSafety : public ClockedWorkstation {
protected:
    std::int32_t send(Target& target, const std::string& text) {
        return target.send(text, static_cast<std::int16_t>(text.size()), 1);
    }

    // Corvid.ini is also the locator file: the product directory stays in it.
    void corvidIni(const std::string& lines) {
        writeFile(windowsDir() / "corvid.ini", "[Settings]\nCorvid Path=" + productDir().string() + "\n" + lines);
    }
};

// The host session logs in by sending the password that Open was given; at
// full verbosity the line and the raw dump of each send of it are masked.
TEST_F(TraceSafety, ALoggedLoginWritesThePasswordNowhereOnTheWorkstation) {
    HostSim sim(kRules);
    ASSERT_TRUE(sim.running());
    writeFile(windowsDir() / "PLOVER.INI", "[Comm Transport]\nHost Name=" + sim.hostName() + "\n");
    plover::CTelnetComm telnet;
    telnet.ReadSettings();
    telnet.Trace().SetFileName("1");
    plover::CHostWaitDlg screen(telnet);
    {
        Target target(telnet, screen);
        std::int16_t notify = 0;
        ASSERT_EQ(target->Open("TELLER7", kPassword, &notify, ""), 0);
        EXPECT_EQ(send(target, kPassword), 0);
        EXPECT_EQ(send(target, std::string(kPassword) + "\r\n"), 0);   // with its own line end
        target->Close();
    }
    const std::string t = trace();
    const std::size_t line = t.find("- ********\n");
    EXPECT_NE(line, std::string::npos) << t;
    EXPECT_NE(t.find("- ********\n", line + 1), std::string::npos) << t;
    EXPECT_NE(t.find("\n********\r\n"), std::string::npos) << t;   // the raw dump
    for (const fs::path& dir : {windowsDir(), productDir(), workDir()})
        for (const auto& [path, text] : filesBelow(dir))
            EXPECT_EQ(text.find(kPassword), std::string::npos) << path;
}

// The real transport with a host that sends each piece of its text only once
// the piece before is in the reply: every piece reaches the transport in a
// receive of its own, and each run makes the same receives.
class PiecewiseTelnet : public plover::CTelnetComm {
public:
    PlainHost* host = nullptr;

    // Pieces without line ends: the filter takes CR and LF out of the count.
    void Queue(std::vector<std::string> text) {
        pieces_.assign(text.begin(), text.end());
        awaited_ = 0;
    }
    std::int32_t Read(char* buffer, std::int16_t length, std::int16_t arg3, std::int16_t arg4, std::int16_t* notify,
                      std::string_view marker, bool flag) override {
        if (!pieces_.empty() && Reply().length >= awaited_) {
            awaited_ += static_cast<std::int32_t>(pieces_.front().size());
            host->writeDelivered(pieces_.front());
            pieces_.pop_front();
        }
        return CTelnetComm::Read(buffer, length, arg3, arg4, notify, marker, flag);
    }

private:
    std::deque<std::string> pieces_;
    std::int32_t awaited_ = 0;
};

// The text cut into pieces of three characters.
std::vector<std::string> inThrees(const std::string& text) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size(); at += 3) pieces.push_back(text.substr(at, 3));
    return pieces;
}

// Times, elapsed and of day, and the host's port differ from run to run.
std::string withoutTimes(const std::string& trace) {
    static const std::regex times("[0-9]+ ms|[0-9]+, <|127\\.0\\.0\\.1:[0-9]+|Current time is: [^\n]*");
    return std::regex_replace(trace, times, "#");
}

class LoginTrace : public TraceSafety {
protected:
    // A login as the host session runs it, through the wait screen, with a
    // host that echoes the password in pieces, then a request and its reply.
    // Answers the trace; every file the run left on the workstation is in
    // `files`.
    std::string LogIn(const std::string& password, std::vector<std::pair<fs::path, std::string>>& files) {
        const std::string failures = "^ailed login^ogin incorrect";
        PlainHost host;
        PiecewiseTelnet telnet;
        telnet.host = &host;
        writeFile(windowsDir() / "PLOVER.INI", "[Comm Transport]\nHost Name=" + host.hostName() + "\n");
        telnet.ReadSettings();
        telnet.Trace().SetFileName("1");
        plover::CHostWaitDlg screen(telnet);
        {
            Target target(telnet, screen);
            std::int16_t notify = 0;
            EXPECT_EQ(target->Open("teller", password.c_str(), &notify, ""), 0);
            EXPECT_TRUE(host.accept());
            EXPECT_EQ(host.read(8).size(), 8u);   // the opening negotiation
            char buffer[2001] = {};
            auto read = [&](std::vector<std::string> pieces, const std::string& markers) {
                telnet.Queue(std::move(pieces));
                plat::AutoString marker = plat::AutoString::fromAnsi(markers);
                std::int16_t readNotify = 0;
                return target->Read(reinterpret_cast<std::int32_t*>(buffer), 2000, 0, 0, &readNotify, &marker,
                                    plat::Bool::of(true));
            };
            auto send = [&](const std::string& text) {
                const std::int32_t sent = target.send(text, static_cast<std::int16_t>(text.size()), 0);
                EXPECT_NE(host.read(text.size() + 4).find(text), std::string::npos);
                return sent;
            };
            EXPECT_EQ(read({"login: "}, "ogin:"), 0);
            EXPECT_EQ(send("teller"), 0);
            EXPECT_EQ(read({"Password: "}, "assword:^~E" + failures), 0);
            EXPECT_EQ(send(password), 0);
            std::vector<std::string> echo = inThrees(password);
            echo.push_back(" Last login: Open, teller, e and p ");
            echo.push_back("$ ~E");
            EXPECT_EQ(read(echo, "~E" + failures), 0);
            // The login is over: what comes now is traced as it is.
            EXPECT_EQ(send("A request: Open e p"), 0);
            EXPECT_EQ(read({"A0000 Open e p~E"}, "~E"), 0);
            target->Close();
        }
        const std::string t = trace();
        for (const fs::path& dir : {windowsDir(), productDir(), workDir()})
            for (auto& file : filesBelow(dir)) files.push_back(std::move(file));
        fs::remove(workDir() / "1.log");
        return t;
    }
};

// The password and what the host sends back until the login is settled are
// masked where they are, whatever the password's text: a line that carries
// none of it is written as it is, and the trace is the same as with another
// password of its length.
TEST_F(LoginTrace, ThePasswordAndTheHostsEchoAreMaskedWhereverTheyAre) {
    const std::pair<std::string, std::string> cases[] = {
        {"p", "q"}, {"e", "x"}, {"Open", "Wxyz"}, {"Kq7#Open-Read+9z", "0123456789abcdef"},
    };
    for (const auto& [password, other] : cases) {
        SCOPED_TRACE(password);
        std::vector<std::pair<fs::path, std::string>> files, otherFiles;
        const std::string t = LogIn(password, files);
        const std::string o = LogIn(other, otherFiles);
        EXPECT_EQ(withoutTimes(t), withoutTimes(o));
        // The lines of the login itself, as the trace shows them.
        EXPECT_NE(t.find("- pszMsg = ********\n"), std::string::npos) << t;
        EXPECT_NE(t.find("- Buffer = ********\n"), std::string::npos) << t;
        EXPECT_NE(t.find("\n********\r\n"), std::string::npos) << t;   // the raw dump of the send
        EXPECT_NE(t.find("Exiting CCommTarget::Open >>>"), std::string::npos) << t;
        EXPECT_NE(t.find("- A0000 Open e p~E\n"), std::string::npos) << t;
        EXPECT_NE(t.find("- A request: Open e p\n"), std::string::npos) << t;
        EXPECT_EQ(t.find("Last login"), std::string::npos) << t;   // the host's text until "~E"
        if (password.size() < 6) continue;
        for (const auto& [path, text] : files)
            for (std::size_t at = 0; at + 6 <= password.size(); ++at)
                EXPECT_EQ(text.find(password.substr(at, 6)), std::string::npos) << path << ": " << password.substr(at, 6);
    }
}

TEST_F(TraceSafety, APasswordIsMaskedOnlyWhileItsConnectionLives) {
    FakeTransport fake;
    fake.ReadSettings();
    fake.Trace().SetFileName("1");
    plover::CHostWaitDlg screen(fake);
    Target target(fake, screen);
    std::int16_t notify = 0;
    ASSERT_EQ(target->Open("", "", &notify, ""), 0);   // an empty password masks nothing
    EXPECT_EQ(send(target, "plain text"), 0);
    EXPECT_NE(trace().find("- plain text\n"), std::string::npos) << trace();
}

TEST_F(TraceSafety, AStationNameThatIsNotAPlainFileNameIsRefused) {
    const fs::path outside = workDir() / ".." / ".." / "x.log";
    ASSERT_FALSE(fs::exists(outside));
    for (const char* station : {"../../x", "..", ".", "a/b", "x\ty", "/tmp/x"}) {
        SCOPED_TRACE(station);
        corvidIni(std::string("Station=") + station + "\n");
        ASSERT_TRUE(module->App().initInstance());
        EXPECT_EQ(module->App().Station(), "1");
        const std::string t = trace("1");
        EXPECT_NE(t.find("is not a plain file name; the trace goes to 1.log"), std::string::npos) << t;
        fs::remove(workDir() / "1.log");
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(workDir() / "a"));
}

TEST_F(TraceSafety, EnableLoggingWithAnotherModeWritesNoLinesButBlankLinesAndRawData) {
    FakeTransport fake;
    fake.ReadSettings();
    fake.Trace().SetFileName("1");
    plover::CHostWaitDlg screen(fake);
    Target target(fake, screen);
    for (std::int16_t mode : {3, -1}) {
        SCOPED_TRACE(mode);
        fs::remove(workDir() / "1.log");
        target->EnableLogging(mode);
        EXPECT_EQ(send(target, "REQUEST"), 0);
        fake.Trace().RawAppend("RAW");
        fake.Trace().StartSection();
        const std::string t = trace();
        EXPECT_EQ(t.find("CCommTarget::Send"), std::string::npos) << t;
        EXPECT_EQ(t.find("REQUEST"), std::string::npos) << t;
        EXPECT_NE(t.find("\n\nRAW"), std::string::npos) << t;
    }
}

// A host that sends a storm of IAC AYT makes the filter write an entry line
// for each one, which nothing closes: the indent stops growing, so the trace
// grows with the storm, not with its square.
TEST_F(TraceSafety, AStormOfAreYouThereKeepsTheTraceLinesShort) {
    PlainHost host;
    plover::CTelnetComm telnet;
    telnet.ReadSettings();
    telnet.Trace().SetFileName("1");
    telnet.SetHostName(host.hostName());
    std::int16_t notify = 1;
    ASSERT_EQ(telnet.Open("", "", &notify, nullptr), 0);
    ASSERT_TRUE(host.accept());
    std::string storm;
    for (int i = 0; i < 2000; ++i) storm += "\xff\xf6";
    host.write(storm + "A0000 OK~E");
    std::vector<char> buffer(1220);
    std::int32_t status = 1000;
    ASSERT_TRUE(pumpUntil([&] {
        return (status = telnet.Read(buffer.data(), 1219, 0, 0, &notify, "~E", true)) != 1000;
    }));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::string(buffer.data()).ends_with("A0000 OK~E")) << buffer.data();
    telnet.Close();

    const std::string t = trace();
    std::size_t longest = 0, lines = 0;
    for (std::size_t at = 0, end; at < t.size(); at = end + 1, ++lines) {
        end = t.find('\n', at);
        if (end == std::string::npos) end = t.size();
        longest = std::max(longest, end - at);
    }
    EXPECT_LT(longest, 120u);
    EXPECT_GT(lines, 2000u);   // every command is still traced
    EXPECT_LT(t.size(), 2000u * 400u);
}

}  // namespace
}  // namespace plover_test
