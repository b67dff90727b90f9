/*
 * Checks how LoadHostCodes fills a CHostCodeMap from an SQLite file and how it reports files it
 * can't use. The tests write databases through the fixture's files helper, often from SQL put
 * together by insert, load them into the fixture's map, and look at both the returned HostCodeLoad
 * and the map. Together they fix the rules of a load: a bank's row replaces the generic one, a
 * file without a Sign-On entry is invalid, and a damaged or oversized file is refused.
 */
#include "host/host_code_load.h"

#include "host_db_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/stat.h>

namespace marten {
namespace {

using testing::kHostCodesTable;

// Makes one INSERT statement, ending in a semicolon so that calls can be chained after the table's
// definition. The values follow the column order from nHostID to bRemoved. The texts go in
// unescaped, so they must hold no single quote.
std::string insert(int host, int bank, int command, const char* code, const char* description, int removed = 0) {
    return "INSERT INTO HostCodes VALUES (" + std::to_string(host) + ", " + std::to_string(bank) + ", " +
           std::to_string(command) + ", '" + code + "', '', '', '', '00', '" + description + "', 0, " +
           std::to_string(removed) + ");";
}

// A load succeeds only with this entry, so tests of other rules add it to their files. It is found
// by its description; with command number -1 it isn't counted in the map's Size.
const std::string kSignOn = insert(0, 0, -1, "0001", "Sign-On");

// Binary mode brings the bytes through unchanged. An absent sample gives an empty string, which
// the size check in the calling test catches.
std::string sampleBytes() {
    std::ifstream in(CORVID_SAMPLE_HOST_DB, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class HostCodeLoadTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so files and map start afresh; within one
    // test, the cases of a loop load into the same map.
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
    // {0, 7} is host 0, bank 7: rows of bank 0 are the generic ones, and those of bank 7 override
    // them by command number.
    HostCodeLoad load = LoadHostCodes(path, {0, 7}, map);
    ASSERT_TRUE(load.ok()) << load.detail;
    EXPECT_EQ(load.Message(), nullptr);
    // Counts rows read, not entries kept: the replaced deposit and the second withdrawal are
    // included.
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
    // The files are written while this array is built, before the first load, so the absent
    // host.mdb needs a name no other case uses. The corrupt file has SQLite's 16-byte signature,
    // its NUL kept by the explicit length, followed by junk; the text file has no signature at
    // all.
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
    // The loop compares with the constants only, so the wording itself is pinned here.
    EXPECT_STREQ(kHostDbNotFoundMessage,
                 "The file host.mdb could not be found!  On-line operation is not possible.\n"
                 "Please contact your system administrator.");
    EXPECT_STREQ(kHostDbInvalidMessage,
                 "The file host.mdb is invalid!  On-line operation is not possible.\n"
                 "Please contact your system administrator.");
}

TEST_F(HostCodeLoadTest, ABadRowKeepsWhatWasLoadedBeforeIt) {
    // Row 3 stores its host code as a blob literal where the loader wants text. Row 4 is well
    // formed and shows that reading stops at the bad row.
    std::string path = files.fromSql(
        "host.mdb", std::string(kHostCodesTable) + insert(0, 0, 1, "1100", "Deposit") +
                        insert(0, 0, 2, "1200", "Withdrawal") +
                        "INSERT INTO HostCodes VALUES (0, 0, 3, x'31333030', '', '', '', '', 'Binary code', 0, 0);" +
                        insert(0, 0, 4, "1400", "After the bad row"));
    HostCodeLoad load = LoadHostCodes(path, {}, map);
    EXPECT_EQ(load.failure, HostDbFailure::Invalid);
    EXPECT_NE(load.detail.find("row 3, column strHostCode"), std::string::npos) << load.detail;
    // Rows 1 and 2 stay in the map although the load failed, so a filled map doesn't mean success:
    // a caller has to ask ok().
    EXPECT_EQ(load.rowsRead, 2u);
    EXPECT_NE(map.Find(1), nullptr);
    EXPECT_NE(map.Find(2), nullptr);
    EXPECT_EQ(map.Find(4), nullptr);
}

TEST_F(HostCodeLoadTest, ReadsAFileInAReadOnlyDirectory) {
    std::string path =
        files.fromSql("host.mdb", std::string(kHostCodesTable) + insert(0, 0, 1, "1100", "Deposit") + kSignOn);
    // The file has to exist before the directory loses its write permission. After that an
    // ordinary user's process can't create a journal beside the database. If chmod failed the test
    // would prove nothing, hence the assertions.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(files.dir().c_str(), 0555), 0);
    HostCodeLoad load = LoadHostCodes(path, {}, map);
    ASSERT_TRUE(load.ok()) << load.detail;
    EXPECT_NE(map.Find(1), nullptr);
    // One entry, the database itself: the load left no side file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.dir()), {}), 1);
}

TEST_F(HostCodeLoadTest, ALoadStartsFromAnEmptyMap) {
    std::string first =
        files.fromSql("a.mdb", std::string(kHostCodesTable) + insert(0, 0, 1, "1100", "Deposit") + kSignOn);
    std::string second =
        files.fromSql("b.mdb", std::string(kHostCodesTable) + insert(0, 0, 2, "1200", "Withdrawal") + kSignOn);
    ASSERT_TRUE(LoadHostCodes(first, {}, map).ok());
    // Goes into the map the first load filled: command 1 has to be gone, not merged with the
    // second file's command 2.
    ASSERT_TRUE(LoadHostCodes(second, {}, map).ok());
    EXPECT_EQ(map.Find(1), nullptr);
    EXPECT_NE(map.Find(2), nullptr);
}

// A file cut short (a copy that stopped, a full disk) or with its rows'
// bytes lost still opens: SQLite reads the missing bytes as zeros, and a row
// whose bytes are zeros holds none of its columns, so it reads as the
// columns' defaults. Such a file must not put the host on-line.
TEST_F(HostCodeLoadTest, AFileCutShortOrWithRowsLostIsInvalid) {
    const std::string sample = sampleBytes();
    // Guards the subtractions below: sizes are unsigned, so size - 4500 on a shorter sample would
    // wrap around.
    ASSERT_GT(sample.size(), 5000u);
    // A file whose last page belongs to another table: HostCodes itself is
    // whole when the cut falls in that page.
    const std::string twoTables = files.fromSql(
        "two.mdb", std::string(kHostCodesTable) + insert(0, 0, 1, "1100", "Deposit") + kSignOn +
                       "CREATE TABLE SubMenuItems (strText TEXT); INSERT INTO SubMenuItems VALUES (printf('%.3000c', 'm'));"
                       "INSERT INTO SubMenuItems VALUES (printf('%.3000c', 'n'));");
    std::string whole;
    {
        std::ifstream in(twoTables, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // The zeroed case keeps the file's full length, so comparing sizes can't find it; the rows
    // themselves give it away, and its detail says damaged instead of cut short.
    const Case cases[] = {
        // Cut inside its last page (a cut that leaves out a whole page SQLite
        // itself calls malformed).
        {"the sample cut 3,500 bytes before its end", sample.substr(0, sample.size() - 3500), "cut short"},
        {"the sample cut 3,000 bytes before its end", sample.substr(0, sample.size() - 3000), "cut short"},
        {"the sample with its rows' bytes zeroed", sample.substr(0, 4500) + std::string(sample.size() - 4500, '\0'),
         "damaged"},
        {"a cut inside the last page, another table's", whole.substr(0, whole.size() - 100), "cut short"},
    };
    for (const Case& c : cases) {
        HostCodeLoad load = LoadHostCodes(files.fromBytes("cut.mdb", c.bytes), {}, map);
        EXPECT_EQ(load.failure, HostDbFailure::Invalid) << c.name << ": " << load.rowsRead << " rows loaded";
        EXPECT_STREQ(load.Message(), kHostDbInvalidMessage) << c.name;
        EXPECT_NE(load.detail.find(c.says), std::string::npos) << c.name << ": " << load.detail;
        // Unlike a single bad row, this damage leaves no row counted, even where HostCodes lies
        // whole before the cut.
        EXPECT_EQ(load.rowsRead, 0u) << c.name;
    }
    // The whole files load.
    EXPECT_TRUE(LoadHostCodes(CORVID_SAMPLE_HOST_DB, {}, map).ok());
    // The uncut file loads, so the failure above comes from the cut and not from the second table.
    EXPECT_TRUE(LoadHostCodes(twoTables, {}, map).ok());
}

// Columns a row leaves empty are not damage: NULL cells, a table declared
// without defaults, and rows older than a column added later (their records
// hold fewer columns, and the new column reads as its default).
TEST_F(HostCodeLoadTest, EmptyOptionalColumnsStillLoad) {
    struct Case {
        const char* name;
        std::string sql;
    };
    // The deposit rows of the first two cases leave out nHostID and nBankID and still have to load
    // as generic rows; in the second case no default is declared, so those cells are NULL.
    const Case cases[] = {
        {"NULL cells", std::string(kHostCodesTable) + kSignOn +
                           "INSERT INTO HostCodes (lCommandID, strHostCode, strMiscCode, strMiscCode1, strMiscCode2,"
                           " strTransferCode, strDescription, nAcctOrHold, bRemoved)"
                           " VALUES (1, '1100', NULL, NULL, NULL, NULL, NULL, NULL, NULL);"},
        {"no declared types or defaults",
         "CREATE TABLE HostCodes (nHostID, nBankID, lCommandID, strHostCode, strMiscCode, strMiscCode1,"
         " strMiscCode2, strTransferCode, strDescription, nAcctOrHold, bRemoved);"
         "INSERT INTO HostCodes (lCommandID, strDescription) VALUES (-1, 'Sign-On');"
         "INSERT INTO HostCodes (lCommandID, strHostCode) VALUES (1, '1100');"},
        {"a column added after the rows",
         "CREATE TABLE HostCodes (nHostID, nBankID, lCommandID, strHostCode, strMiscCode, strMiscCode1,"
         " strMiscCode2, strTransferCode, strDescription, nAcctOrHold);"
         "INSERT INTO HostCodes VALUES (0, 0, -1, '0001', '', '', '', '00', 'Sign-On', 0);"
         "INSERT INTO HostCodes VALUES (0, 0, 1, '1100', '', '', '', '00', 'Deposit', 0);"
         "ALTER TABLE HostCodes ADD COLUMN bRemoved BOOLEAN NOT NULL DEFAULT 0;"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, so its SQL doesn't run against a file an earlier case made.
        HostCodeLoad load = LoadHostCodes(files.fromSql("empty" + std::to_string(n++) + ".mdb", c.sql), {}, map);
        ASSERT_TRUE(load.ok()) << c.name << ": " << load.detail;
        EXPECT_EQ(load.rowsRead, 2u) << c.name;
        ASSERT_NE(map.Find(1), nullptr) << c.name;
        EXPECT_EQ(map.Find(1)->strHostCode, "1100") << c.name;
        // NULL text comes back as an empty string and a NULL number as 0. A NULL bRemoved counts
        // as not removed, or Find(1) would have been null.
        EXPECT_EQ(map.Find(1)->strMiscCode, "") << c.name;
        EXPECT_EQ(map.Find(1)->nAcctOrHold, 0) << c.name;
    }
}

// Without the Sign-On entry no teller can sign on: the file is of no use
// for going on-line, whatever else it holds.
TEST_F(HostCodeLoadTest, ALoadWithoutTheSignOnEntryIsInvalid) {
    const std::string table = kHostCodesTable;
    const std::string deposit = insert(0, 0, 1, "1100", "Deposit");
    struct Case {
        const char* name;
        std::string sql;
        HostInstallation installation;
        bool ok;
    };
    // The entry is matched by its exact description, at -1 or at a command number. In the last two
    // cases the generic row puts Sign-On at command 50 and bank 7's row removes command 50: for
    // {0, 7} the entry goes with it, for {0, 8} that row doesn't apply and the entry stays.
    const Case cases[] = {
        {"a Sign-On row", table + deposit + kSignOn, {}, true},
        {"a Sign-On row that is also a command", table + deposit + insert(0, 0, 50, "0001", "Sign-On"), {}, true},
        {"no Sign-On row", table + deposit + insert(0, 0, -1, "0002", "Sign-Off"), {}, false},
        {"an empty table", table, {}, false},
        {"a name of another case", table + deposit + insert(0, 0, -1, "0001", "sign-on"), {}, false},
        {"a generic row that removes it", table + deposit + insert(0, 0, -1, "0001", "Sign-On", 1), {}, false},
        {"another bank's Sign-On only", table + deposit + insert(0, 9, -1, "0001", "Sign-On"), {0, 7}, false},
        {"the bank removes its command", table + insert(0, 0, 50, "0001", "Sign-On") + insert(0, 7, 50, "", "", 1),
         {0, 7}, false},
        {"the same file elsewhere", table + insert(0, 0, 50, "0001", "Sign-On") + insert(0, 7, 50, "", "", 1),
         {0, 8}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        HostCodeLoad load = LoadHostCodes(files.fromSql("s" + std::to_string(n++) + ".mdb", c.sql), c.installation, map);
        EXPECT_EQ(load.ok(), c.ok) << c.name << ": " << load.detail;
        if (c.ok) continue;
        EXPECT_EQ(load.failure, HostDbFailure::Invalid) << c.name;
        EXPECT_NE(load.detail.find("no Sign-On entry"), std::string::npos) << c.name << ": " << load.detail;
    }
}

// Every Marten process holds the whole map; a table far past any branch's
// (the sample has 52 rows) is refused rather than loaded.
TEST_F(HostCodeLoadTest, ATablePastTheRowBoundIsRefused) {
    // Makes a table of exactly count rows, for a count of 2 or more: Sign-On is the first, and the
    // recursion adds commands 2 to count. A count of 5 gives Sign-On and commands 2, 3, 4 and 5.
    auto rows = [](std::size_t count) {
        return std::string(kHostCodesTable) + kSignOn + "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(count) +
               ") INSERT INTO HostCodes SELECT 0, 0, i, '1100', '', '', '', '00', 'Row', 0, 0 FROM n;";
    };
    // The bound itself is still accepted; the second load below goes one row over it.
    HostCodeLoad atBound = LoadHostCodes(files.fromSql("bound.mdb", rows(kMaxHostCodeRows)), {}, map);
    ASSERT_TRUE(atBound.ok()) << atBound.detail;
    EXPECT_EQ(atBound.rowsRead, kMaxHostCodeRows);

    HostCodeLoad past = LoadHostCodes(files.fromSql("past.mdb", rows(kMaxHostCodeRows + 1)), {}, map);
    EXPECT_EQ(past.failure, HostDbFailure::Invalid);
    EXPECT_STREQ(past.Message(), kHostDbInvalidMessage);
    EXPECT_NE(past.detail.find("more than " + std::to_string(kMaxHostCodeRows) + " rows"), std::string::npos)
        << past.detail;
    // Leaves open how many rows were read before the refusal, as long as the bound holds.
    EXPECT_LE(past.rowsRead, kMaxHostCodeRows);
}

}  // namespace
}  // namespace marten
