// What Plover's trace must never do: show the host password, write where the
// station name points outside the trace directory, or write more than the
// mode that EnableLogging set asks for.
#include "plover_test_support.h"

#include "telnet_comm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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
// full verbosity every line and raw dump of it is masked.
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
        EXPECT_EQ(send(target, std::string("LOGIN TELLER7 ") + kPassword), 0);
        target->Close();
    }
    const std::string t = trace();
    EXPECT_NE(t.find("- ********\n"), std::string::npos) << t;
    EXPECT_NE(t.find("- LOGIN TELLER7 ********\n"), std::string::npos) << t;
    EXPECT_NE(t.find("********\r\n"), std::string::npos) << t;   // the raw dump
    for (const fs::path& dir : {windowsDir(), productDir(), workDir()})
        for (const auto& [path, text] : filesBelow(dir))
            EXPECT_EQ(text.find(kPassword), std::string::npos) << path;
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
