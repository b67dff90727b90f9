// The teller application driven as a person would drive it: a UI script
// types into the transaction form's masked edits and presses its buttons on
// the headless desktop, in simulation. What the form sends must be what
// tellerctl sends for the same transaction, and its status line must show
// what the host object answered.
#include "hostsim_child.h"
#include "json_reader.h"
#include "shell_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch workstation: its Windows directory and its product directory
// with the sample host.mdb, as the demo's.
class Workstation {
public:
    explicit Workstation(const fs::path& root, const std::string& corvidIni) : root_(root) {
        fs::create_directories(root_ / "windows");
        fs::create_directories(root_ / "product");
        fs::copy_file(CORVID_SAMPLE_HOST_DB, root_ / "product/host.mdb");
        std::ofstream(root_ / "product/CORVID.INI") << "[Settings]\nStation=t1\n";
        std::ofstream(root_ / "windows/corvid.ini")
            << "[Settings]\nCorvid Path=" << (root_ / "product").string() << "\n" << corvidIni;
    }

    tools_test::ShellRun run(const std::string& program, const std::string& args) const {
        // Headless unless a test says otherwise, whatever display the
        // developer's session has.
        return tools_test::runShell("cd " + (root_ / "product").string() + " && CORVID_DESKTOP=headless CORVID_WINDOWS_DIR=" +
                                    (root_ / "windows").string() + " CORVID_SECRET_KEY=" +
                                    (root_ / "secret.key").string() + " " + program + " --timeout 60 " + args +
                                    " 2>" + (root_ / "err.txt").string());
    }
    std::string file(const std::string& name) const { return tools_test::fileText((root_ / name).string()); }
    fs::path path(const std::string& name) const { return root_ / name; }

private:
    fs::path root_;
};

// Each line of a JSON-lines file, parsed; a line that does not parse fails the test.
std::vector<tellerctl::JsonNode> jsonLines(const std::string& text) {
    std::vector<tellerctl::JsonNode> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            auto parsed = tellerctl::ParseJson(std::string_view(text).substr(start, end - start));
            EXPECT_TRUE(parsed) << text.substr(start, end - start);
            if (parsed) lines.push_back(std::move(parsed.value()));
        }
        start = end + 1;
    }
    return lines;
}

// The texts control `id` of the form showed, in the order the transcript
// shows them, each change once.
std::vector<std::string> formTexts(const std::string& transcript, int id) {
    std::vector<std::string> texts;
    for (const tellerctl::JsonNode& line : jsonLines(transcript)) {
        if (line.textOf("caption") != "Transaction") continue;
        const tellerctl::JsonNode* controls = line.field("controls");
        if (!controls) continue;
        for (const tellerctl::JsonNode& c : controls->items) {
            const tellerctl::JsonNode* cid = c.field("id");
            if (!cid || cid->number != id) continue;
            if (texts.empty() || texts.back() != c.textOf("text")) texts.push_back(c.textOf("text"));
        }
    }
    return texts;
}

// The result of the last call of `member` in a run's output, as text.
std::string lastResult(const std::string& out, const std::string& member) {
    std::string found = "(no call of " + member + ")";
    for (const tellerctl::JsonNode& line : jsonLines(out)) {
        if (line.textOf("member") != member) continue;
        const tellerctl::JsonNode* result = line.field("result");
        if (!result) found = "(failed)";
        else if (result->kind == tellerctl::JsonNode::Kind::String) found = result->text;
        else found = std::to_string(static_cast<long long>(result->number));
    }
    return found;
}

// The result of the first call of `member` after the first call of `after`.
std::string resultAfter(const std::string& out, const std::string& after, const std::string& member) {
    bool seen = false;
    for (const tellerctl::JsonNode& line : jsonLines(out)) {
        if (line.textOf("member") == after) seen = true;
        else if (seen && line.textOf("member") == member) {
            const tellerctl::JsonNode* result = line.field("result");
            return result && result->kind == tellerctl::JsonNode::Kind::String ? result->text : "(not an amount)";
        }
    }
    return "(no call of " + member + " after " + after + ")";
}

std::vector<std::string> members(const std::string& out) {
    std::vector<std::string> names;
    for (const tellerctl::JsonNode& line : jsonLines(out)) names.push_back(line.textOf("member"));
    return names;
}

class TellerApp : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/teller-app-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// Sign on, a deposit typed into the form (a letter in the amount refused,
// as the masked edit refuses it) and posted, the host's message page read.
constexpr const char* kDepositScript = R"(on caption "Transaction"
  focus 1202
  type "0042"
  press "Sign On"
  focus 1201
  type "1025"
  focus 1203
  type "1234"
  focus 1204
  type "25x0.00"
  press "Post"
  close

on caption "Host Message"
  press "Finished"
)";

// The same transaction as tellerctl's calls.
constexpr const char* kDepositCalls = R"(InitHost
SetTellerID "0042"
TellerSignOn 42
InitHost
SetTellerID "0042"
SetCommandID 1025
SetAccount "1234"
SetTranAmt 250.00
Post 0
GetBalance
)";

TEST_F(TellerApp, PostsWhatTheFormHoldsAndShowsTheAnswerOnTheStatusLine) {
    Workstation model(dir_ / "model", "Simulation=1\n");
    std::ofstream(model.path("calls.txt")) << kDepositCalls;
    std::ofstream(model.path("page.ui")) << "on caption \"Host Message\"\n  press \"Finished\"\n";
    const tools_test::ShellRun expected = model.run(CORVID_TELLERCTL, "--ui ../page.ui --script ../calls.txt");
    ASSERT_EQ(expected.status, 0) << expected.out << model.file("err.txt");

    Workstation station(dir_ / "station", "");
    std::ofstream(station.path("deposit.ui")) << kDepositScript;
    const tools_test::ShellRun r = station.run(CORVID_TELLER, "--sim --ui ../deposit.ui --transcript ../shown.jsonl");
    ASSERT_EQ(r.status, 0) << r.out << station.file("err.txt");
    const std::string transcript = station.file("shown.jsonl");

    EXPECT_EQ(lastResult(r.out, "Post"), lastResult(expected.out, "Post")) << r.out;
    EXPECT_EQ(lastResult(r.out, "GetBalance"), lastResult(expected.out, "GetBalance")) << r.out;
    EXPECT_EQ(lastResult(r.out, "TellerSignOn"), "0") << r.out;
    // The account and amount reached the object: fields left empty or at
    // zero (checks in, cash out) were not set.
    const std::vector<std::string> sent = members(r.out);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "SetAccount"), sent.end()) << r.out;
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "SetChecksInAmt"), sent.end()) << r.out;
    EXPECT_NE(transcript.find(R"("event":"beep")"), std::string::npos) << "the amount took a letter";
    EXPECT_NE(transcript.find(R"("caption":"Host Message")"), std::string::npos);

    const std::vector<std::string> amounts = formTexts(transcript, 1204);
    EXPECT_NE(std::find(amounts.begin(), amounts.end(), "250.00"), amounts.end());
    const std::vector<std::string> status = formTexts(transcript, 1300);
    ASSERT_FALSE(status.empty());
    const std::string& last = status.back();
    EXPECT_NE(last.find("Host: off-line"), std::string::npos) << last;
    EXPECT_NE(last.find("Post    Status " + lastResult(expected.out, "Post") + "    Balance " +
                        lastResult(expected.out, "GetBalance") + "    Response "),
              std::string::npos)
        << last;
    EXPECT_NE(last.find(" ms"), std::string::npos) << last;
}

TEST_F(TellerApp, SimulationIsForTheRunOnly) {
    struct Case {
        const char* corvidIni;
        const char* after;   // what corvid.ini holds of the switch afterwards; "" none
    };
    const Case cases[] = {{"", ""}, {"Simulation=0\n", "Simulation=0"}, {"Simulation=2\n", "Simulation=2"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corvidIni);
        Workstation station(dir_ / ("s" + std::to_string(n++)), c.corvidIni);
        std::ofstream(station.path("close.ui")) << "on caption \"Transaction\"\n  close\n";
        const tools_test::ShellRun r = station.run(CORVID_TELLER, "--sim --ui ../close.ui");
        EXPECT_EQ(r.status, 0) << station.file("err.txt");
        const std::string ini = station.file("windows/corvid.ini");
        if (*c.after) EXPECT_NE(ini.find(c.after), std::string::npos) << ini;
        else EXPECT_EQ(ini.find("Simulation"), std::string::npos) << ini;
    }
}

TEST_F(TellerApp, ClearEmptiesTheForm) {
    Workstation station(dir_ / "station", "");
    std::ofstream(station.path("clear.ui")) << R"(on caption "Transaction"
  focus 1201
  type "1025"
  focus 1203
  type "1234"
  focus 1204
  type "75.5"
  focus 1207
  type "010226"
  select "Yes"
  press "Clear"
  press "Post"
  close

on caption "Host Message"
  press "Finished"
)";
    const tools_test::ShellRun r = station.run(CORVID_TELLER, "--sim --ui ../clear.ui --transcript ../shown.jsonl");
    ASSERT_EQ(r.status, 0) << r.out << station.file("err.txt");
    const std::string transcript = station.file("shown.jsonl");
    struct Field {
        int id;
        const char* typed;
    };
    for (const Field f : {Field{1201, "1025"}, Field{1203, "1234"}, Field{1204, "75.5"}, Field{1209, "Yes"}}) {
        SCOPED_TRACE(f.id);
        const std::vector<std::string> texts = formTexts(transcript, f.id);
        ASSERT_FALSE(texts.empty());
        EXPECT_NE(std::find(texts.begin(), texts.end(), f.typed), texts.end()) << "never showed what was typed";
        EXPECT_NE(texts.back(), f.typed);
    }
    // The Post after Clear set nothing of what had been typed.
    const std::vector<std::string> sent = members(r.out);
    const auto post = std::find(sent.begin(), sent.end(), "Post");
    ASSERT_NE(post, sent.end()) << r.out;
    for (const char* member : {"SetCommandID", "SetAccount", "SetTranAmt", "SetEffDate"})
        EXPECT_EQ(std::find(sent.begin(), post, member), post) << member << " sent after Clear\n" << r.out;
}

TEST_F(TellerApp, RefusesWhatIsNotItsOwn) {
    Workstation station(dir_ / "station", "");
    for (const char* args : {"Post", "--script x", "--list", "--nope", "--sim --verify-file ../missing"}) {
        SCOPED_TRACE(args);
        const tools_test::ShellRun r = station.run(CORVID_TELLER, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(station.file("err.txt").find("teller: "), std::string::npos) << station.file("err.txt");
    }
    // A display that cannot be opened is named, not left showing nothing.
    const tools_test::ShellRun r = station.run("CORVID_DESKTOP=x11 DISPLAY=:987 " CORVID_TELLER, "--sim");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(station.file("err.txt").find("cannot open X display :987"), std::string::npos) << station.file("err.txt");
    EXPECT_EQ(station.file("windows/corvid.ini").find("Simulation"), std::string::npos);
}

TEST_F(TellerApp, PostsOverTelnetToHostsim) {
    tools_test::HostsimChild host({"--rules", CORVID_SOURCE_DIR "/data/hostsim/rules.txt", "--request-log",
                                   (dir_ / "requests.log").string()});
    ASSERT_NE(host.port(), 0) << "hostsim did not say where it listens";
    Workstation station(dir_ / "station", "Simulation=0\nHostID=teller\n");
    std::ofstream(station.path("windows/PLOVER.INI"))
        << "[Comm Transport]\nHost Name=127.0.0.1:" << host.port() << "\nWait Tick=50\n";
    std::ofstream(station.path("day.ui")) << R"(on caption "Transaction"
  focus 1202
  type "0042"
  focus 1210
  type "0001"
  press "Sign On"
  focus 1201
  type "1025"
  focus 1203
  type "2001"
  focus 1204
  type "250.00"
  press "Post"
  press "Sign Off"
  close

on caption "Host Message" repeat
  press "Finished"

on caption "Unix Login Data"
  focus 1009
  type "any-pass"
  press "OK"
)";
    const tools_test::ShellRun r = station.run(CORVID_TELLER, "--ui ../day.ui --transcript ../shown.jsonl");
    ASSERT_EQ(r.status, 0) << r.out << station.file("err.txt");
    EXPECT_EQ(lastResult(r.out, "TellerSignOn"), "0") << r.out;
    EXPECT_EQ(lastResult(r.out, "Post"), "0") << r.out;

    // The host got the deposit to the account typed.
    std::vector<std::string> codes;
    bool depositToTheAccount = false;
    std::istringstream log(tools_test::fileText((dir_ / "requests.log").string()));
    for (std::string line; std::getline(log, line);) {
        if (line.size() < 9) continue;
        codes.push_back(line.substr(5, 4));
        if (codes.back() == "1100" && line.find("000000002001") != std::string::npos) depositToTheAccount = true;
    }
    // The sign-on (sent only with a journal number), the deposit, then the sign-off.
    const auto deposit = std::find(codes.begin(), codes.end(), "1100");
    ASSERT_NE(deposit, codes.end()) << ::testing::PrintToString(codes);
    EXPECT_NE(std::find(codes.begin(), deposit, "0001"), deposit) << ::testing::PrintToString(codes);
    EXPECT_NE(std::find(deposit, codes.end(), "0002"), codes.end()) << ::testing::PrintToString(codes);
    EXPECT_TRUE(depositToTheAccount) << tools_test::fileText((dir_ / "requests.log").string());

    // The status line said on-line once the line was up, with the post's answer.
    bool postShownOnLine = false;
    for (const std::string& text : formTexts(station.file("shown.jsonl"), 1300))
        if (text.find("Host: on-line    Post    Status 0    Balance " + resultAfter(r.out, "Post", "GetBalance")) !=
            std::string::npos)
            postShownOnLine = true;
    EXPECT_TRUE(postShownOnLine) << ::testing::PrintToString(formTexts(station.file("shown.jsonl"), 1300));
}

}  // namespace
