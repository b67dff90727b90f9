// tellerctl as the teller application of the host menus: Marten builds the
// sample site's entries into tellerctl's menus, and :menus shows them.
#include "json_reader.h"
#include "shell_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test its own directory with a copy of the sample database, so runs neither share
// files nor touch the source of the copy. Files a test adds stay there for its later runs.
class TellerctlHostMenus : public ::testing::Test {
protected:
    TellerctlHostMenus() {
        char pattern[] = "/tmp/tellerctl-menus-XXXXXX";
        dir = mkdtemp(pattern);
        fs::create_directories(dir + "/windows");
        fs::copy_file(CORVID_SAMPLE_HOST_DB, dir + "/host.mdb");
    }
    ~TellerctlHostMenus() override { fs::remove_all(dir); }

    // Replaces calls.txt on each call, so one test can run several scripts in turn. Standard error
    // is dropped, which leaves `out` with standard output alone and lets the tests compare it
    // exactly.
    tools_test::ShellRun run(const std::string& script) {
        std::ofstream(dir + "/calls.txt") << script;
        return tools_test::runShell("cd " + dir + " && CORVID_WINDOWS_DIR=" + dir + "/windows " CORVID_TELLERCTL
                                    " --timeout 60 --script calls.txt 2>/dev/null");
    }
    // getline drops the newlines and yields no empty entry after the last one: "a\nb\n" gives "a"
    // and "b". That is why back() is the last line printed.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    std::string dir;
};

TEST_F(TellerctlHostMenus, MenusShowsTheSampleSitesEntriesInTellerctlsMenus) {
    const tools_test::ShellRun before = run(":menus\n");
    ASSERT_EQ(before.status, 0) << before.out;
    // The menus before anything is built into them, compared whole. It is the baseline for the
    // second run: entries found there and missing here came from BuildHostMenus.
    EXPECT_EQ(before.out,
              R"({"menus":[{"text":"&File","id":1,"items":[{"id":1100,"text":"E&xit","checked":false}]},)"
              R"({"text":"&Edit","id":2,"items":[{"id":1110,"text":"&Copy","checked":false},)"
              R"({"id":1111,"text":"&Paste","checked":false}]},)"
              R"({"text":"&Transactions","id":3,"items":[{"id":1120,"text":"&Void","checked":false}]},)"
              R"({"text":"&Inquiries","id":4,"items":[{"id":1130,"text":"&Loans","checked":false}]},)"
              R"({"text":"&Reports","id":5,"items":[{"id":1140,"text":"&Journal","checked":false},)"
              R"({"id":1141,"text":"&Totals","checked":false}]},)"
              R"({"text":"&Host","id":6,"items":[{"id":1441,"text":"Activate &On-Line","checked":false},)"
              R"({"id":1458,"text":"&Logging","checked":false}]}]})"
              "\n");

    // Written only after the first run, which showed &Logging unchecked. The last fragment below
    // expects it checked.
    std::ofstream(dir + "/viriza.ini") << "[Settings]\nHost Logging=2\n";
    // :menus has to be the last line of the script, because the test takes the last line of output
    // as the menus, after the results of the calls.
    const tools_test::ShellRun r = run("SetCallback 0 6\nSetCallback 0 3\nBuildHostMenus 0\n:menus\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> out = lines(r.out);
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(out.empty());
    EXPECT_NE(r.out.find(R"({"callback":"host-menu"})"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("member":"BuildHostMenus","dispid":22,"result":false)"), std::string::npos) << r.out;
    const std::string& menus = out.back();
    // Parsing only proves that the line is well-formed JSON; the checks on its content below
    // compare text.
    auto parsed = tellerctl::ParseJson(menus);
    ASSERT_TRUE(parsed) << menus;
    // Each fragment is matched as exact text, so the order and adjacency of entries inside it
    // count, while entries outside it are free to change. The fourth shows that a submenu with the
    // same text as an existing item, &Totals, is added after it and does not replace it.
    for (const char* part : {
             R"({"text":"&Transactions","id":3,"items":[{"text":"&Deposits","items":[)"
             R"({"id":1025,"text":"&Cash Deposit","checked":false},)"
             R"({"id":1027,"text":"Deposit with &Hold..","checked":false},{"separator":true},)",
             R"({"text":"&Inquiries","id":4,"items":[{"id":1425,"text":"&Checking Inquiry..","checked":false},)",
             R"({"text":"&Loans","items":[{"id":1437,"text":"&Commercial Loan..","checked":false},)",
             R"({"id":1141,"text":"&Totals","checked":false},{"text":"&Totals","items":[)",
             R"({"id":1458,"text":"&Logging","checked":true},{"separator":true},)"
             R"({"id":1459,"text":"&Trace Next Posting","checked":false},)",
         })
        EXPECT_NE(menus.find(part), std::string::npos) << part << "\n" << menus;
    EXPECT_EQ(menus.find("Loan Payment"), std::string::npos) << "a removed row";
    EXPECT_EQ(menus.find("Menu zero"), std::string::npos);
    EXPECT_EQ(menus.find("No such menu"), std::string::npos);
}

TEST_F(TellerctlHostMenus, MenusTakesNoArgument) {
    const tools_test::ShellRun r = run(":menus all\n");
    EXPECT_EQ(r.status, 1);
    // The refusal is a JSON line on standard output, which is why it is seen although run() drops
    // standard error. It names the script file and the line, counted from 1.
    EXPECT_EQ(r.out, R"({"error":"calls.txt line 1: :menus takes nothing, got \"all\""})"
                     "\n");
}

}  // namespace
