#include "host_code_load.h"

#include "host_db_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace marten {
namespace {

using testing::kHostCodesTable;

std::string insert(int host, int bank, int command, const char* code, const char* description, int removed = 0) {
    return "INSERT INTO HostCodes VALUES (" + std::to_string(host) + ", " + std::to_string(bank) + ", " +
           std::to_string(command) + ", '" + code + "', '', '', '', '00', '" + description + "', 0, " +
           std::to_string(removed) + ");";
}

class HostCodeLoadTest : public ::testing::Test {
protected:
    testing::HostDbFiles files;
    CHostCodeMap map;
};

TEST_F(HostCodeLoadTest, LoadsRowsInBankOrderWhateverTheFileOrder) {
    // The bank's row is stored first; read in bank order it comes second and
    // still wins, and of the two generic rows the one stored first stays.
    std::string path = files.fromSql("host.mdb", std::string(kHostCodesTable) + insert(0, 7, 1, "7100", "Bank deposit") +
                                                     insert(0, 0, 1, "1100", "Deposit") +
                                                     insert(0, 0, 2, "1200", "Withdrawal") +
                                                     insert(0, 0, 2, "1201", "Withdrawal again") +
                                                     insert(0, 0, -1, "0001", "Sign-On"));
    HostCodeLoad load = LoadHostCodes(path, {0, 7}, map);
    ASSERT_TRUE(load.ok()) << load.detail;
    EXPECT_EQ(load.Message(), nullptr);
    EXPECT_EQ(load.rowsRead, 5u);
    ASSERT_NE(map.Find(1), nullptr);
    EXPECT_EQ(map.Find(1)->strHostCode, "7100");
    ASSERT_NE(map.Find(2), nullptr);
    EXPECT_EQ(map.Find(2)->strHostCode, "1200");
    ASSERT_NE(map.Special(SpecialEntry::SignOn), nullptr);
    EXPECT_EQ(map.Size(), 2u);
}

TEST_F(HostCodeLoadTest, EachBadFileGetsOneOfTheTwoMessages) {
    const std::string table = kHostCodesTable;
    struct Case {
        const char* name;
        std::string path;
        HostDbFailure failure;
        const char* detail;
    };
    const Case cases[] = {
        {"absent", (files.dir() / "host.mdb").string(), HostDbFailure::NotFound, "no such file"},
        {"corrupt", files.fromBytes("corrupt.mdb", std::string("SQLite format 3\0", 16) + std::string(4000, 'q')),
         HostDbFailure::Invalid, "corrupt.mdb"},
        {"not a database", files.fromBytes("text.mdb", "nHostID,nBankID,lCommandID\n0,0,1\n"), HostDbFailure::Invalid,
         "not a database"},
        {"no HostCodes table", files.fromSql("notable.mdb", "CREATE TABLE SubMenuItems (x);"), HostDbFailure::Invalid,
         "no table HostCodes"},
        {"a column missing", files.fromSql("nocolumn.mdb", "CREATE TABLE HostCodes (nHostID, nBankID, lCommandID);"),
         HostDbFailure::Invalid, "no column strHostCode"},
    };
    for (const Case& c : cases) {
        HostCodeLoad load = LoadHostCodes(c.path, {}, map);
        EXPECT_EQ(load.failure, c.failure) << c.name << ": " << load.detail;
        EXPECT_NE(load.detail.find(c.detail), std::string::npos) << c.name << ": " << load.detail;
        EXPECT_STREQ(load.Message(),
                     c.failure == HostDbFailure::NotFound ? kHostDbNotFoundMessage : kHostDbInvalidMessage);
        EXPECT_EQ(load.rowsRead, 0u) << c.name;
    }
    EXPECT_STREQ(kHostDbNotFoundMessage,
                 "The file host.mdb could not be found!  On-line operation is not possible.\n"
                 "Please contact your system administrator.");
    EXPECT_STREQ(kHostDbInvalidMessage,
                 "The file host.mdb is invalid!  On-line operation is not possible.\n"
                 "Please contact your system administrator.");
}

TEST_F(HostCodeLoadTest, ABadRowKeepsWhatWasLoadedBeforeIt) {
    std::string path = files.fromSql(
        "host.mdb", std::string(kHostCodesTable) + insert(0, 0, 1, "1100", "Deposit") +
                        insert(0, 0, 2, "1200", "Withdrawal") +
                        "INSERT INTO HostCodes VALUES (0, 0, 3, x'31333030', '', '', '', '', 'Binary code', 0, 0);" +
                        insert(0, 0, 4, "1400", "After the bad row"));
    HostCodeLoad load = LoadHostCodes(path, {}, map);
    EXPECT_EQ(load.failure, HostDbFailure::Invalid);
    EXPECT_NE(load.detail.find("row 3, column strHostCode"), std::string::npos) << load.detail;
    EXPECT_EQ(load.rowsRead, 2u);
    EXPECT_NE(map.Find(1), nullptr);
    EXPECT_NE(map.Find(2), nullptr);
    EXPECT_EQ(map.Find(4), nullptr);
}

TEST_F(HostCodeLoadTest, ReadsAFileInAReadOnlyDirectory) {
    std::string path = files.fromSql("host.mdb", std::string(kHostCodesTable) + insert(0, 0, 1, "1100", "Deposit"));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(files.dir().c_str(), 0555), 0);
    HostCodeLoad load = LoadHostCodes(path, {}, map);
    ASSERT_TRUE(load.ok()) << load.detail;
    EXPECT_NE(map.Find(1), nullptr);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.dir()), {}), 1);
}

TEST_F(HostCodeLoadTest, ALoadStartsFromAnEmptyMap) {
    std::string first = files.fromSql("a.mdb", std::string(kHostCodesTable) + insert(0, 0, 1, "1100", "Deposit"));
    std::string second = files.fromSql("b.mdb", std::string(kHostCodesTable) + insert(0, 0, 2, "1200", "Withdrawal"));
    ASSERT_TRUE(LoadHostCodes(first, {}, map).ok());
    ASSERT_TRUE(LoadHostCodes(second, {}, map).ok());
    EXPECT_EQ(map.Find(1), nullptr);
    EXPECT_NE(map.Find(2), nullptr);
}

}  // namespace
}  // namespace marten
