/*
 * Checks how a command's text becomes a map key, what a lookup by that key returns, and which
 * lines it leaves in the trace and the transaction log. The fixture gives each test a fresh map,
 * no log file and logging off, because the log and Corvid.ini outlive a single test. The tests
 * then call LookupCommand and compare the pointer it returns or read back the file it wrote.
 */
#include "tran_lookup.h"

#include "test_workstation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace marten {
namespace {

// A file that does not exist reads as an empty string. Binary mode keeps newlines as they are, so
// whole texts compare exactly.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class TranLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)testing::Workstation();
        transactionLog = std::filesystem::path(testing::Workstation().productDir) / "ovtrans.log";
        testing::RemoveFile(transactionLog.string());
        testing::WriteSetting("Corvid.ini", "Transaction Logging", "0");
        // One row object serves all the adds, so the misc code "07" set here carries over to the
        // later rows; the text expected for -24 relies on that.
        HostCodeRow row;
        row.lCommandID = 0;
        row.entry.strHostCode = "1100";
        row.entry.strMiscCode = "07";
        row.entry.strDescription = "Deposit";
        map.Add(row);
        row.lCommandID = -24;
        row.entry.strHostCode = "0976";
        row.entry.strDescription = "Below the base";
        map.Add(row);
        row.lCommandID = -1;
        row.entry.strHostCode = "0001";
        row.entry.strDescription = "Sign-On";
        map.Add(row);
    }
    // Runs after a failed assertion too, so logging does not stay on for later tests.
    void TearDown() override { testing::WriteSetting("Corvid.ini", "Transaction Logging", "0"); }

    CHostCodeMap map;
    std::filesystem::path transactionLog;
};

// The base is 1024: "1000" gives 1000 - 1024 = -24, and an empty text counts as 0 and gives -1024.
// The leading zero of "01024" must not make it octal, which would give 532 - 1024 = -492.
TEST_F(TranLookupTest, TheKeyIsTheCommandNumberLessTheBase) {
    const struct {
        const char* text;
        std::int64_t key;
        const char* hostCode;   // null: not found
    } cases[] = {
        {"1024", 0, "1100"},
        {"01024", 0, "1100"},
        {"1000", -24, "0976"},
        {"1023", -1, nullptr},   // the Sign-On row is special, not a command
        {"00000", -1024, nullptr},
        {"", -1024, nullptr},
        {"99999", 98975, nullptr},
    };
    support::CTraceLog trace;
    for (const auto& c : cases) {
        EXPECT_EQ(CommandKey(c.text), c.key) << c.text;
        const CHostCodeEntry* entry = LookupCommand(map, c.text, trace);
        if (c.hostCode) {
            ASSERT_NE(entry, nullptr) << c.text;
            EXPECT_EQ(entry->strHostCode, c.hostCode) << c.text;
        } else {
            EXPECT_EQ(entry, nullptr) << c.text;
        }
    }
    // The row is in the map after all, so the null for "1023" comes from special rows being kept
    // apart from commands.
    EXPECT_NE(map.Special(SpecialEntry::SignOn), nullptr);
}

TEST_F(TranLookupTest, TraceTextsNameTheCommandAndItsCodes) {
    EXPECT_EQ(TranLookupText(0, map.Find(0)),
              "     In TranLookup - Cmd ID # 0000  Deposit\n     Host Tran Code = 1100  Host Misc Code = 07");
    // The sign takes one of the number's four places, so -24 prints as -024.
    EXPECT_EQ(TranLookupText(-24, map.Find(-24)),
              "     In TranLookup - Cmd ID # -024  Below the base\n     Host Tran Code = 0976  Host Misc Code = 07");
    EXPECT_EQ(TranLookupText(-1, nullptr),
              "     In TranLookup - TransactionID -1 not found in translation map for host codes!");
}

TEST_F(TranLookupTest, TheTraceGetsTheLookup) {
    support::CTraceLog trace;
    trace.SetMode(2);
    trace.SetVerbosity(4);
    trace.SetFileName("tranlookup");
    (void)LookupCommand(map, "1024", trace);
    (void)LookupCommand(map, "1025", trace);
    trace.Flush();
    const std::string text = readFile(trace.FilePath());
    EXPECT_NE(text.find("In TranLookup - Cmd ID # 0000  Deposit"), std::string::npos) << text;
    EXPECT_NE(text.find("TransactionID 1 not found"), std::string::npos) << text;
    testing::RemoveFile(trace.FilePath());
}

TEST_F(TranLookupTest, TransactionLoggingAppendsTwoLinesPerLookupOnlyWhenOn) {
    support::CTraceLog trace;
    (void)LookupCommand(map, "1024", trace);
    EXPECT_FALSE(std::filesystem::exists(transactionLog));

    // The map and trace stay the same, so the next lookup has to notice the changed setting by
    // itself.
    testing::WriteSetting("Corvid.ini", "Transaction Logging", "1");
    (void)LookupCommand(map, "1024", trace);
    (void)LookupCommand(map, "1030", trace);
    const std::string text = readFile(transactionLog);
    const std::string expected = "     MARTEN.DLL - \n" + TranLookupText(0, map.Find(0)) + "\n" +
                                 "     MARTEN.DLL - \n" + TranLookupText(6, nullptr) + "\n";
    // Ends the test on a short log, where the unsigned subtraction below would wrap and substr
    // would throw.
    ASSERT_GE(text.size(), expected.size()) << text;
    // The first write of the day opens the file with its banner.
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected) << text;

    testing::WriteSetting("Corvid.ini", "Transaction Logging", "0");
    (void)LookupCommand(map, "1024", trace);
    EXPECT_EQ(readFile(transactionLog), text);
}

}  // namespace
}  // namespace marten
