// A teller's session end to end, as the teller application runs it:
// tellerctl drives "Marten.HostTarget", which binds Plover and the passbook
// stand-in, logs in to hostsim over Telnet, signs the teller on, prints a
// two-page passbook and signs off. Every log the system has is on, and none
// of the files the run wrote may hold the host password.
#include "hostsim_child.h"
#include "shell_run.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

constexpr const char* kPassword = "Pw-7f3q!x9";

std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TellerSession : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/teller-session-XXXXXX";
        dir_ = mkdtemp(pattern);
        fs::create_directories(dir_ / "windows");
        fs::create_directories(dir_ / "product");
        fs::copy_file(CORVID_SAMPLE_HOST_DB, dir_ / "product/host.mdb");
        // Every log on: both modules' full traces, the transaction log.
        std::ofstream(dir_ / "product/viriza.ini") << "[Settings]\nHost Logging=2\nVerbosity=4\n";
        std::ofstream(dir_ / "product/CORVID.INI") << "[Settings]\nStation=t1\n";
    }
    void TearDown() override {
        host_.reset();
        fs::remove_all(dir_);
    }

    // hostsim on a free loopback port, checking the login against the host's
    // own copy of it (the only file that may hold the password), or taking
    // any user without a password.
    void startHost(bool checksPassword) {
        const fs::path login = dir_ / "hostsim-login";
        {
            std::ofstream(login) << "teller:" << kPassword << "\n";
        }
        fs::permissions(login, fs::perms::owner_read | fs::perms::owner_write);
        std::vector<std::string> args = {"--rules", CORVID_SOURCE_DIR "/data/hostsim/rules.txt", "--log",
                                         (dir_ / "hostsim.log").string(), "--request-log",
                                         (dir_ / "requests.log").string()};
        if (checksPassword) args.insert(args.end(), {"--login-file", login.string()});
        host_ = std::make_unique<tools_test::HostsimChild>(args);
        ASSERT_NE(host_->port(), 0) << "hostsim did not say where it listens";
        std::ofstream(dir_ / "windows/PLOVER.INI") << "[Comm Transport]\nHost Name=127.0.0.1:" << host_->port() << "\n";
    }

    void settings(const std::string& password) {
        std::ofstream(dir_ / "windows/corvid.ini") << "[Settings]\nCorvid Path=" << (dir_ / "product").string()
                                                   << "\nSimulation=0\nTransaction Logging=1\nHostID=teller\n"
                                                   << "Pwd=" << password << "\n";
    }

    tools_test::ShellRun tellerctl(const std::string& args) {
        return tools_test::runShell("cd " + (dir_ / "product").string() + " && CORVID_WINDOWS_DIR=" +
                                    (dir_ / "windows").string() + " CORVID_SECRET_KEY=" + (dir_ / "secret.key").string() +
                                    " " CORVID_TELLERCTL " --timeout 60 --transcript ../transcript.jsonl --snapshot "
                                    "../snapshots " + args + " 2>../tellerctl.err");
    }

    void writeScript() {
        std::ofstream(dir_ / "calls.txt") << "Open\n"
                                          << "SetTellerID \"0042\"\nSetJnlSequence \"0001\"\nTellerSignOn 42\n"
                                          << "SetBookType true\nSetAccount \"1234567890\"\nPbUpdate -1\n"
                                          << "TellerSignOff 0\nGetStatus 0\n";
    }

    // The files of the run that hold the password, but for the host's login
    // file and the test's own inputs.
    std::vector<std::string> filesHoldingThePassword() {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            if (!e.is_regular_file()) continue;
            const std::string name = e.path().filename().string();
            if (name == "hostsim-login" || name == "ui.txt") continue;
            if (fileText(e.path()).find(kPassword) != std::string::npos) found.push_back(e.path().string());
        }
        return found;
    }

    fs::path dir_;
    std::unique_ptr<tools_test::HostsimChild> host_;
};

TEST_F(TellerSession, SignsOnPrintsAPassbookAndSignsOffOverTelnet) {
    startHost(true);
    settings(kPassword);
    writeScript();
    tools_test::ShellRun r = tellerctl("--script ../calls.txt");
    EXPECT_EQ(r.status, 0) << r.out << fileText(dir_ / "tellerctl.err");
    EXPECT_NE(r.out.find(R"({"member":"Open","dispid":7,"result":0})"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"member":"TellerSignOn","dispid":13,"result":0})"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"member":"GetStatus","dispid":12,"result":-2})"), std::string::npos) << r.out;
    // The host got the sign-on, the passbook update and its next page, the
    // sign-off and the shut-down.
    std::string codes;
    std::istringstream requests(fileText(dir_ / "requests.log"));
    for (std::string line; std::getline(requests, line);)
        if (line.size() >= 9) codes += line.substr(5, 4) + " ";
    EXPECT_EQ(codes, "0001 1500 0099 0002 0003 ");
    const std::string printed = fileText(dir_ / "product/passbook.jsonl");
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = printed.find("\"call\":\"PrintLine\"", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 7u);
    EXPECT_NE(printed.find("{\"call\":\"FinishPrint\"}"), std::string::npos);
    EXPECT_NE(fileText(dir_ / "transcript.jsonl").find(R"("item":1441,"text":"&X Off-Line")"), std::string::npos);
    // The plain password typed into the file was sealed where it stood.
    EXPECT_TRUE(filesHoldingThePassword().empty()) << ::testing::PrintToString(filesHoldingThePassword());
}

TEST_F(TellerSession, AnInstantInquiryShowsTheHostsScreenAndItsNextPage) {
    startHost(true);
    settings(kPassword);
    std::ofstream(dir_ / "calls.txt") << "Open\nSetTellerID \"0042\"\nSetJnlSequence \"0001\"\nTellerSignOn 42\n"
                                      << "SetCommandID \"01051\"\nSetAccount \"1234567890\"\nInquiryAvailable\n"
                                      << "InstantInquiry\nTellerSignOff 0\n";
    std::ofstream(dir_ / "ui.txt") << "on text \"PAGE 1 OF 2\"\n  press \"Next Page\"\n"
                                   << "on text \"PAGE 2 OF 2\"\n  press \"Finished\"\n";
    tools_test::ShellRun r = tellerctl("--ui ../ui.txt --script ../calls.txt");
    EXPECT_EQ(r.status, 0) << r.out << fileText(dir_ / "tellerctl.err");
    EXPECT_NE(r.out.find(R"({"member":"InquiryAvailable","dispid":101,"result":4039})"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"member":"InstantInquiry","dispid":100,"result":0})"), std::string::npos) << r.out;
    // The inquiry and its next page, on the account's last twelve digits.
    std::vector<std::string> requests;
    std::istringstream log(fileText(dir_ / "requests.log"));
    for (std::string line; std::getline(log, line);)
        if (line.size() >= 60) requests.push_back(line.substr(5, 4) + "@" + line.substr(48, 12));
    EXPECT_EQ(requests, (std::vector<std::string>{"0001@000000000000", "5901@001234567890", "0099@001234567890",
                                                  "0002@000000000000", "0003@000000000000"}));
    const std::string transcript = fileText(dir_ / "transcript.jsonl");
    std::size_t shown = 0;
    for (std::size_t at = 0; (at = transcript.find(R"("caption":"Checking Inquiry","result")", at)) != std::string::npos;
         ++at)
        ++shown;
    EXPECT_EQ(shown, 2u) << transcript;
    EXPECT_NE(transcript.find("Last withdrawal"), std::string::npos);
}

TEST_F(TellerSession, AHistoryInquiryFromTheMenuSendsTheTypedStartDateAndReadsEveryPage) {
    startHost(true);
    settings(kPassword);
    std::ofstream(dir_ / "calls.txt") << "Open\nSetTellerID \"0042\"\nSetJnlSequence \"0001\"\nTellerSignOn 42\n"
                                      << "SetAccount \"1234567890\"\nOnTransaction 1425 0\nTellerSignOff 0\n";
    // The Host Inquiry dialog is titled with the inquiry's name; the start
    // date is typed over today's, which the field shows selected.
    std::ofstream(dir_ / "ui.txt") << "on caption \"Checking Inquiry\" text \"Name or Account\"\n  press \"History\"\n"
                                   << "on caption \"Starting History Date\"\n  type \"120198\"\n  press \"OK\"\n"
                                   << "on text \"PAGE 1 OF 3\"\n  press \"Next Page\"\n"
                                   << "on text \"PAGE 2 OF 3\"\n  press \"Next Page\"\n"
                                   << "on text \"PAGE 3 OF 3\"\n  press \"Finished\"\n";
    tools_test::ShellRun r = tellerctl("--ui ../ui.txt --script ../calls.txt");
    EXPECT_EQ(r.status, 0) << r.out << fileText(dir_ / "tellerctl.err");
    EXPECT_NE(r.out.find(R"({"member":"OnTransaction","dispid":23,"result":true})"), std::string::npos) << r.out;
    // The checking history (5103) on the account's last twelve digits with
    // the start date as MMDDYY, then its two next pages sent as marked.
    std::vector<std::string> requests;
    std::istringstream log(fileText(dir_ / "requests.log"));
    for (std::string line; std::getline(log, line);)
        if (line.size() >= 66) requests.push_back(line.substr(5, 4) + "@" + line.substr(48, 12) + "@" + line.substr(60, 6));
    ASSERT_GE(requests.size(), 4u) << fileText(dir_ / "requests.log");
    EXPECT_EQ(requests[1], "5103@001234567890@120198");
    EXPECT_EQ(requests[2], "0099@001234567890@120198");
    EXPECT_EQ(requests[3], "0099@001234567890@120198");
    const std::string transcript = fileText(dir_ / "transcript.jsonl");
    EXPECT_NE(transcript.find("PAGE 3 OF 3"), std::string::npos) << transcript;
}

TEST_F(TellerSession, APasswordTypedIntoTheLoginDialogIsNeverWrittenDown) {
    startHost(true);
    settings("");
    writeScript();
    std::ofstream(dir_ / "ui.txt") << "on caption \"Unix Login Data\"\n  focus 1009\n  type \"" << kPassword
                                   << "\"\n  press \"OK\"\n";
    tools_test::ShellRun r = tellerctl("--ui ../ui.txt --script ../calls.txt");
    EXPECT_EQ(r.status, 0) << r.out << fileText(dir_ / "tellerctl.err");
    EXPECT_NE(r.out.find(R"({"member":"TellerSignOn","dispid":13,"result":0})"), std::string::npos) << r.out;
    EXPECT_TRUE(filesHoldingThePassword().empty()) << ::testing::PrintToString(filesHoldingThePassword());
    EXPECT_NE(fileText(dir_ / "windows/corvid.ini").find("Pwd=sealed:"), std::string::npos);
}

TEST_F(TellerSession, AWrongPasswordIsRefusedAndTheHostStaysOffLine) {
    startHost(true);
    settings("not-the-password");
    writeScript();
    tools_test::ShellRun r = tellerctl("--script ../calls.txt");
    EXPECT_NE(r.out.find(R"({"member":"Open","dispid":7,"result":-2})"), std::string::npos) << r.out;
    EXPECT_NE(fileText(dir_ / "transcript.jsonl").find("Couldn't log in to host operating system."),
              std::string::npos);
    EXPECT_EQ(fileText(dir_ / "requests.log"), "");
}

TEST_F(TellerSession, AHostThatAsksForNoPasswordIsReadyAfterTheUserId) {
    startHost(false);
    settings(kPassword);
    std::ofstream(dir_ / "calls.txt") << "Open\nSetTellerID \"0042\"\nSetJnlSequence \"0001\"\nTellerSignOn 42\n";
    tools_test::ShellRun r = tellerctl("--script ../calls.txt");
    EXPECT_NE(r.out.find(R"({"member":"Open","dispid":7,"result":0})"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"member":"TellerSignOn","dispid":13,"result":0})"), std::string::npos) << r.out;
    // The password was never sent: the host did not ask for it, so it would
    // have reached the host as a request line.
    EXPECT_EQ(fileText(dir_ / "requests.log").find(kPassword), std::string::npos);
}

}  // namespace
