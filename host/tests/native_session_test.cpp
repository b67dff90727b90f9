// The host session: the engine opens the line, logs in to the host's
// operating system through the comm transport, and goes off-line and back.
#include "host_session_fixture.h"

#include "host/host_code_load.h"
#include "host_db_files.h"

#include "platform/base/clock.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace marten {
namespace {

using testing::HostSession;

constexpr const char* kLoginFailed =
    "Couldn't log in to host operating system.\n\nPlease have your system administrator check your host user ID & "
    "password.";

TEST_F(HostSession, TheLoginDialogueFollowsWhatTheHostAsks) {
    struct Case {
        const char* what;
        std::vector<testing::ScriptedHost::Read> reads;
        std::int32_t result;
        std::vector<std::string> sent;
        bool refused;   // the login-failed message and a closed line
    };
    const Case cases[] = {
        {"a password, then the host is ready", {{"login: "}, {"Password: "}, {"hostsim ready~E"}}, 0,
         {"teller1", "s3cret-pw"}, false},
        {"a wrong password", {{"login: "}, {"Password: "}, {"\r\nLogin incorrect\r\nlogin: "}}, -2,
         {"teller1", "s3cret-pw"}, true},
        {"no password asked", {{"login: "}, {"welcome~E"}}, 0, {"teller1"}, false},
        {"a line that drops at the prompt", {{"log", -2}}, -2, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAgain();
        host.reads.assign(c.reads.begin(), c.reads.end());
        EXPECT_EQ(Engine().Open(), c.result);
        EXPECT_EQ(host.opened, std::vector<std::string>{"teller1:s3cret-pw"});
        EXPECT_EQ(host.sent, c.sent);
        EXPECT_EQ(boxes.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(boxes[0].text, kLoginFailed);
            EXPECT_EQ(boxes[0].icon, plat::MessageIcon::Stop);
            EXPECT_EQ(host.closes, 1);
        }
        EXPECT_EQ(Engine().OnLineItemText(), c.result == 0 ? "&X Off-Line" : "Activate &On-Line");
    }
    // The first read waits for the prompt; the next for the password prompt,
    // the ready marker or a failure text; after the password for the last two.
    ASSERT_GE(host.markers.size(), 1u);
    engine.reset();
    host.Reset();
    LogsIn();
    ASSERT_EQ(Engine().Open(), 0);
    EXPECT_EQ(host.markers, (std::vector<std::string>{"ogin:", "assword:^~E^ailed login^ogin incorrect",
                                                       "~E^ailed login^ogin incorrect"}));
}

// A host that talks a lot (a banner, a message of the day) is read through
// 2,000-character reads until the prompt or marker the dialogue waits for,
// however much text comes first and wherever a read's end cuts it.
TEST_F(HostSession, ATalkativeHostIsReadUntilEachPromptAndMarker) {
    const std::string pw = "s3cret-pw";
    auto text = [](std::size_t n) {
        std::string t;
        while (t.size() < n) t += "Message of the day, line " + std::to_string(t.size()) + ".\r\n";
        return t.substr(0, n);
    };
    struct Case {
        const char* what;
        std::string stream;
        std::int32_t result;
        std::vector<std::string> sent;
        bool refused;
    };
    const Case cases[] = {
        {"5,000 bytes before the prompt", text(5000) + "login: Password: ready~E", 0, {"teller1", pw}, false},
        {"100,000 bytes before the prompt", text(100000) + "login: Password: ready~E", 0, {"teller1", pw}, false},
        {"5,000 bytes after the password", "login: Password: " + text(5000) + "~E", 0, {"teller1", pw}, false},
        {"100,000 bytes after the password", "login: Password: " + text(100000) + "~E", 0, {"teller1", pw}, false},
        {"the prompt cut by a read's end", text(1997) + "login: Password: ~E", 0, {"teller1", pw}, false},
        {"the ready marker cut by a read's end", "login: Password: " + text(1999) + "~E", 0, {"teller1", pw}, false},
        {"a refusal after a long text", "login: Password: " + text(7000) + "Login incorrect\r\nlogin: ", -2,
         {"teller1", pw}, true},
        {"a host that never shows the prompt", text(3000000), -2, {}, true},
        {"a host that stops talking before the prompt", text(5000), -2, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAgain();
        host.stream = c.stream;
        EXPECT_EQ(Engine().Open(), c.result);
        EXPECT_EQ(host.sent, c.sent);
        EXPECT_EQ(boxes.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(boxes[0].text, kLoginFailed);
            EXPECT_EQ(host.closes, 1);
        }
    }
}

// Marten's own trace of a login at full verbosity, with a host that echoes
// the password in pieces: every line is as it is with another password of
// the same length, and no file of the workstation holds six characters of
// the password in a row.
TEST_F(HostSession, TheLoginLeavesThePasswordInNoTraceLineAndNoFile) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(plat::writeProfileString(support::BankIniPath(), "Settings", "Host Logging", "2"));
    ASSERT_TRUE(plat::writeProfileString(support::BankIniPath(), "Settings", "Verbosity", "4"));
    // The trace as it would read with another password: times and counts aside.
    const auto withoutDigits = [](std::string text) {
        for (char& c : text)
            if (c >= '0' && c <= '9') c = '#';
        return text;
    };
    const auto logIn = [&](const std::string& password) {
        engine.reset();
        host.Reset();
        SaveLogin("teller1", password, "ailed login^ogin incorrect");
        Engine().Trace().LineText(1, support::CTraceLog::kPlain, "start");   // makes the file, whatever Open writes
        const std::string path = Engine().Trace().FilePath();
        fs::remove(path);
        host.reads.push_back({"login: "});
        host.reads.push_back({"Password: "});
        std::string echo;
        for (std::size_t at = 0; at < password.size(); at += 3) echo += password.substr(at, 3) + "\r\n";
        host.reads.push_back({echo + " Last login: Open, teller, e and p\r\n$ ~E"});
        EXPECT_EQ(Engine().Open(), 0);
        Engine().Close();
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::pair<std::string, std::string> cases[] = {
        {"p", "q"}, {"e", "x"}, {"Open", "Wxyz"}, {"Kq7#Open-Read+9z", "abcdefghijklmnop"},
    };
    for (const auto& [password, other] : cases) {
        SCOPED_TRACE(password);
        const std::string trace = logIn(password);
        EXPECT_FALSE(trace.empty());
        EXPECT_EQ(withoutDigits(trace), withoutDigits(logIn(other)));
        if (password.size() < 6) continue;
        (void)logIn(password);
        for (const std::string& dir : {testing::Workstation().windowsDir, testing::Workstation().productDir})
            for (const auto& entry : fs::recursive_directory_iterator(dir)) {
                if (!entry.is_regular_file()) continue;
                std::ifstream in(entry.path(), std::ios::binary);
                const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                for (std::size_t at = 0; at + 6 <= password.size(); ++at)
                    EXPECT_EQ(text.find(password.substr(at, 6)), std::string::npos)
                        << entry.path() << ": " << password.substr(at, 6);
            }
    }
    (void)plat::deleteProfileKey(support::BankIniPath(), "Settings", "Host Logging");
    (void)plat::deleteProfileKey(support::BankIniPath(), "Settings", "Verbosity");
}

TEST_F(HostSession, MissingLoginDataAreAskedForBeforeTheLineIsOpened) {
    SaveLogin("", "s3cret-pw", "ailed login^ogin incorrect");
    script("on caption \"Unix Login Data\"\n  press \"Cancel\"\n");
    EXPECT_EQ(Engine().Open(), -2);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(ReadLoginData().userId, "");   // Cancel wrote nothing

    engine.reset();
    script("on caption \"Unix Login Data\"\n  focus 1004\n  type \"teller9\"\n  press \"OK\"\n");
    LogsIn();
    EXPECT_EQ(Engine().Open(), 0);
    EXPECT_EQ(host.opened, std::vector<std::string>{"teller9:s3cret-pw"});
    EXPECT_EQ(ReadLoginData().userId, "teller9");
}

TEST_F(HostSession, ACodeTheEngineDoesNotKnowStopsFurtherLogins) {
    host.openAnswer = 7;
    EXPECT_EQ(Engine().Open(), -2);
    EXPECT_EQ(host.opened.size(), 1u);
    host.openAnswer = 0;
    LogsIn();
    EXPECT_EQ(Engine().Open(), -2);
    EXPECT_EQ(host.opened.size(), 1u);   // not tried again
}

TEST_F(HostSession, WithoutTheHostDatabaseTheHostIsNeverContacted) {
    testing::RemoveFile(support::HostDbPath());
    RecordBoxes();
    EXPECT_EQ(Engine().Open(), -2);
    EXPECT_EQ(Engine().Revive(), -2);
    EXPECT_TRUE(host.opened.empty());
    ASSERT_EQ(boxes.size(), 1u);
    // The message as it always read, then where the file was looked for.
    EXPECT_EQ(boxes[0].text, std::string(kHostDbNotFoundMessage) + "\n\n" + support::HostDbPath());
    // The legends go to the transport all the same.
    engine.reset();
    host.legends.clear();
    CNativeHost again(&comm, &callbacks, &printer);
    again.LoadHostDatabase();
    EXPECT_EQ(host.legends.size(), 2u);
}

// A host.mdb that opens but cannot be trusted: the teller is told the file
// is invalid, the trace says why, and the host is never contacted.
TEST_F(HostSession, AnUnsoundHostDatabaseKeepsTheHostOffLine) {
    std::string sample;
    {
        std::ifstream in(CORVID_SAMPLE_HOST_DB, std::ios::binary);
        sample.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(sample.size(), 5000u);
    testing::HostDbFiles files;
    const std::string table = testing::kHostCodesTable;
    const std::string deposit = "INSERT INTO HostCodes VALUES (0, 0, 1, '1100', '', '', '', '00', 'Deposit', 0, 0);";
    struct Case {
        const char* name;
        std::string file;   // copied to the product directory's host.mdb
        const char* traced;
    };
    const Case cases[] = {
        {"cut short", files.fromBytes("cut.mdb", sample.substr(0, sample.size() - 3000)), "cut short"},
        {"no Sign-On entry", files.fromSql("nosignon.mdb", table + deposit), "no Sign-On entry"},
        {"too many rows",
         files.fromSql("big.mdb", table + "INSERT INTO HostCodes VALUES (0, 0, -1, '0001', '', '', '', '00', 'Sign-On', 0, 0);"
                                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                          std::to_string(kMaxHostCodeRows) +
                                          ") INSERT INTO HostCodes SELECT 0, 0, i, '1100', '', '', '', '00', 'Row', 0, 0 FROM n;"),
         "rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::copy_file(c.file, support::HostDbPath(), std::filesystem::copy_options::overwrite_existing);
        boxes.clear();
        RecordBoxes();
        host.Reset();
        CNativeHost engine(&comm, &callbacks, &printer);
        engine.Trace().SetMode(2);
        engine.Trace().SetVerbosity(4);
        engine.Trace().SetFileName("unsound-host-db");
        engine.LoadHostDatabase();
        EXPECT_FALSE(engine.HostDatabaseReady());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string(kHostDbInvalidMessage) + "\n\n" + support::HostDbPath());
        LogsIn();
        EXPECT_EQ(engine.Open(), -2);
        EXPECT_EQ(engine.Revive(), -2);
        EXPECT_TRUE(host.opened.empty());
        engine.Trace().Flush();
        std::string trace;
        {
            std::ifstream in(engine.Trace().FilePath(), std::ios::binary);
            trace.assign(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_NE(trace.find(c.traced), std::string::npos) << trace;
        testing::RemoveFile(engine.Trace().FilePath());
    }
}

TEST_F(HostSession, OffLineByTheTellerAndBackAgain) {
    LogsIn();
    ASSERT_EQ(Engine().Open(), 0);
    Engine().GoOffLine();
    EXPECT_EQ(Engine().OnLineItemText(), "Activate &On-Line");
    EXPECT_EQ(Engine().GetStatus(0), -2);
    EXPECT_EQ(host.statusCalls, 0);   // the teller's off-line is not asked of the line
    LogsIn();
    EXPECT_EQ(Engine().Revive(), 0);
    EXPECT_EQ(Engine().OnLineItemText(), "&X Off-Line");
    EXPECT_EQ(Engine().GetStatus(0), 0);
    EXPECT_EQ(host.statusCalls, 1);
}

TEST_F(HostSession, TheHostFilesQuestionComesFromThreeInTheAfternoon) {
    testing::WriteSetting(support::BankIniPath(), "Day Time Processor", "1");
    plat::ManualClock clock;
    plat::setClock(&clock);
    for (int hour : {14, 15}) {
        SCOPED_TRACE(hour);
        clock.setNow({2026, 12, 22, hour, 59, 0, 0, 3});
        engine.reset();
        boxes.clear();
        RecordBoxes();
        LogsIn();
        (void)Engine().Open();
        const bool asked = !boxes.empty() && boxes.back().text == "Have customer host files been updated today?";
        EXPECT_EQ(asked, hour == 15);
    }
    plat::setClock(nullptr);
    testing::RemoveFile(support::BankIniPath());
}

}  // namespace
}  // namespace marten
