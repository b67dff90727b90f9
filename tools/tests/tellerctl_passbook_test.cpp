// tellerctl run from build/bin finds the passbook stand-in in the build
// tree's registry, as Marten's start-up will, and drives it by its members.
#include "shell_run.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class TellerctlWithPassbook : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tellerctl-passbook-XXXXXX";
        // A failed ASSERT in SetUp makes gtest skip the test body, so no command runs with an
        // empty dir_.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // No CORVID_REGISTRY: the lookup is the build tree's own.
    tools_test::ShellRun tellerctl(const std::string& args) {
        return tools_test::runShell("cd " + dir_ + " && env -u CORVID_REGISTRY SISKIN_PASSBOOK_LOG=" + dir_ +
                                    "/book.jsonl " CORVID_TELLERCTL " --progid SiskinSvr.PassbookTarget --timeout 60 " +
                                    args + " 2>&1");
    }
    std::string file(const std::string& name) { return tools_test::fileText(dir_ + "/" + name); }

    std::string dir_;
};

TEST_F(TellerctlWithPassbook, FindsTheStandInAndListsTheMembersMartenCalls) {
    tools_test::ShellRun r = tellerctl("--list");
    EXPECT_EQ(r.status, 0) << r.out;
    // The whole listing is compared, so a member added, renamed or given another dispid fails
    // here. FinishPrint has no parameters and therefore no "names".
    EXPECT_EQ(r.out,
              R"({"dispid":3,"member":"PrintLine","kind":"method","params":["short","DATE","CY","CY","short","BOOL"],)"
              R"("names":["line code","entry date","balance","amount","entry kind","negative"],"result":"void"})"
              "\n"
              R"({"dispid":8,"member":"FinishPrint","kind":"method","params":[],"result":"void"})"
              "\n");
}

TEST_F(TellerctlWithPassbook, PrintsALineAndFinishesThePage) {
    // The shell quotes make PrintLine and its six arguments one call, and FinishPrint a second.
    tools_test::ShellRun r = tellerctl("'PrintLine 113 1991-12-31 2124.98 4.12 73 0' FinishPrint");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              "{\"member\":\"PrintLine\",\"dispid\":3,\"result\":null}\n"
              "{\"member\":\"FinishPrint\",\"dispid\":8,\"result\":null}\n");
    // The log shows how the arguments arrived: 73 is the character code of "I", the last 0 is
    // false, and the currency values carry four decimals, so 2124.98 becomes 2124.9800.
    EXPECT_EQ(file("book.jsonl"),
              R"({"call":"PrintLine","code":113,"date":"1991-12-31","balance":"2124.9800","amount":"4.1200","kind":"I","negative":false})"
              "\n"
              R"({"call":"FinishPrint"})"
              "\n");
    // The printed balance includes the entry: 2124.98 + 4.12 = 2129.10. The code 113 is padded to
    // 0113.
    EXPECT_NE(file("passbook.txt").find("1991-12-31  I     0113              4.12           2129.10 \n"),
              std::string::npos)
        << file("passbook.txt");
}

}  // namespace
