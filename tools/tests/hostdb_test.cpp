// hostdb: its command line, building a host.mdb from SQL, and the check of
// the sample database the build makes.
#include "hostdb_options.h"

#include "host/host_code_load.h"

#include "shell_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace hostdb {
namespace {

namespace fs = std::filesystem;
using tools_test::runShell;

// The two argument lists say the same thing with the options after and before the command, and
// with the value as a separate word and after "=". Both must parse to the same result.
TEST(HostdbOptions, ReadCommandsFilesAndOptions) {
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"check", "--host", "2", "--bank", "7", "a.mdb"},
             std::vector<std::string>{"--bank=7", "check", "a.mdb", "--host=2"},
         }) {
        auto o = ParseOptions(args);
        ASSERT_TRUE(o) << o.error().message;
        EXPECT_EQ(o.value().command, Command::Check);
        // The option values 2 and 7 must not end up among the files, although they stand as words
        // of their own in the first list.
        EXPECT_EQ(o.value().files, std::vector<std::string>{"a.mdb"});
        EXPECT_EQ(o.value().hostId, 2);
        EXPECT_EQ(o.value().bankId, 7);
    }
    auto build = ParseOptions({"build", "--force", "in.sql", "out.mdb"});
    ASSERT_TRUE(build);
    EXPECT_EQ(build.value().command, Command::Build);
    EXPECT_TRUE(build.value().force);
    // The order counts: the SQL file comes first and the output second.
    EXPECT_EQ(build.value().files, (std::vector<std::string>{"in.sql", "out.mdb"}));
}

// The messages are compared whole, so a change of wording in the parser has to be made here as
// well.
TEST(HostdbOptions, NameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // A missing value and an unusable one have different messages. 99999999999 consists of digits
    // only but is far beyond the 32-bit limit of 2147483647, and it is refused with the same words
    // as "seven". The two "is for" cases pair each option with the command that does not take it.
    for (const Case& c : {
             Case{{}, "no command: give build or check"},
             Case{{"rebuild", "x"}, "unknown command rebuild: give build or check"},
             Case{{"check"}, "check needs one FILE"},
             Case{{"build", "in.sql"}, "build needs SQLFILE and OUT.mdb"},
             Case{{"check", "a.mdb", "--bank"}, "--bank needs a number"},
             Case{{"check", "a.mdb", "--bank=seven"}, "--bank needs a whole number, got \"seven\""},
             Case{{"check", "a.mdb", "--host", "99999999999"}, "--host needs a whole number, got \"99999999999\""},
             Case{{"check", "a.mdb", "--force"}, "--force is for build"},
             Case{{"build", "a", "b", "--bank", "1"}, "--bank is for check"},
             Case{{"check", "a.mdb", "--frob"}, "unknown option --frob"},
             Case{{"--force=yes", "build", "a", "b"}, "--force takes no value"},
         }) {
        auto o = ParseOptions(c.args);
        // Stops at an unexpected success, because there would be no error to read on the next
        // line.
        ASSERT_FALSE(o) << c.error;
        EXPECT_EQ(o.error().message, c.error);
    }
}

// Runs the built hostdb program through the shell, in a new directory for each test. Since nothing
// else writes there, a test can compare the directory's whole contents and so notice a temporary
// file left behind.
class HostdbTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hostdb-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
        // `pattern` holds the real name only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The overload with an error code does not throw when the directory cannot be removed, so
        // cleaning up cannot fail a test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Gives back the path so that a call can stand inside a command line. The stream is a
    // temporary that closes at the end of its statement, so the text is in the file before hostdb
    // starts. Binary mode keeps each byte as given, the NUL of one case included.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A file that cannot be opened reads as an empty string, so comparing with an earlier read
    // also catches a file that has disappeared.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }
    // Standard error is joined to standard output, so `out` holds both results and messages.
    // `args` goes to the shell unquoted, so a path in it must not contain blanks or shell
    // characters.
    tools_test::ShellRun hostdb(const std::string& args) {
        return runShell(std::string(CORVID_HOSTDB) + " " + args + " 2>&1");
    }

    fs::path dir;
};

const char* const kSmallTable =
    "CREATE TABLE HostCodes (nHostID INTEGER, nBankID INTEGER, lCommandID INTEGER, strHostCode TEXT,"
    " strMiscCode TEXT, strMiscCode1 TEXT, strMiscCode2 TEXT, strTransferCode TEXT, strDescription TEXT,"
    " nAcctOrHold INTEGER, bRemoved BOOLEAN);\n"
    "INSERT INTO HostCodes VALUES (0, 0, 1, '1100', '01', '', '', '00', 'Deposit', 0, 0);\n"
    "INSERT INTO HostCodes VALUES (0, 0, -1, '0001', '', '', '', '00', 'Sign-On', 0, 0);\n";

// One output file goes through four steps: built, checked, protected from a second build, and
// replaced with --force. Each step depends on the file the one before it left.
TEST_F(HostdbTool, BuildsAFileTheCheckLoadsAndReplacesItOnlyWhenForced) {
    const std::string sql = write("host.sql", kSmallTable);
    const std::string out = (dir / "host.mdb").string();
    auto built = hostdb("build " + sql + " " + out);
    EXPECT_EQ(built.status, 0) << built.out;
    EXPECT_EQ(built.out, out + ": 2 rows in HostCodes\n");

    auto check = hostdb("check " + out);
    EXPECT_EQ(check.status, 3) << check.out;   // five special entries are missing
    // The second column is the command ID plus 1024, so command 1 is listed as 1025 and command 2,
    // further down, as 1026.
    EXPECT_NE(check.out.find("      1     1025  1100  01"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("missing special entries: Sign-Off, NextPage, ShutDown, PassbookUpdate, CDPassbookUpdate"),
              std::string::npos)
        << check.out;

    // The bytes are compared, not just the exit status, so a refused build that had already
    // touched the file would be noticed.
    const std::string before = read(out);
    auto again = hostdb("build " + write("other.sql", "CREATE TABLE HostCodes (x);") + " " + out);
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("exists; --force replaces it"), std::string::npos) << again.out;
    EXPECT_EQ(read(out), before);

    // The added row names just two columns and leaves the others NULL. The check must still list
    // it, so NULL in those columns is acceptable input.
    auto forced = hostdb("build --force " + write("more.sql", std::string(kSmallTable) +
                                                               "INSERT INTO HostCodes (lCommandID, strHostCode) VALUES (2, '1200');") +
                         " " + out);
    EXPECT_EQ(forced.status, 0) << forced.out;
    EXPECT_NE(hostdb("check " + out).out.find("      2     1026  1200"), std::string::npos);
    // Just the three inputs and the database may remain, with no temporary or journal file beside
    // them.
    EXPECT_EQ(names(), (std::set<std::string>{"host.sql", "other.sql", "more.sql", "host.mdb"}));
}

// Builds a good database, then tries to replace it with one bad script after another. The builds
// use --force, because without it they would stop at the existing file and never reach the SQL.
TEST_F(HostdbTool, ABuildThatFailsLeavesTheOldFileAndNoScraps) {
    const std::string out = (dir / "host.mdb").string();
    ASSERT_EQ(hostdb("build " + write("good.sql", kSmallTable) + " " + out).status, 0);
    const std::string before = read(out);
    struct Case {
        const char* name;
        std::string sql;
        const char* says;
    };
    // The size case inserts 400 blobs of 100000 bytes, 40000000 in all, which is more than 32 MB.
    // The last case has a recursion with no WHERE, so it ends only when hostdb interrupts it, and
    // this test takes as long as that limit. The cases about a missing table, column or entry hold
    // valid SQL: they fail when the finished database is tried, not while the script runs.
    const Case cases[] = {
        // What follows the NUL would go unread: a file that only looks whole.
        {"a NUL byte", std::string(kSmallTable) + '\0' + "INSERT INTO HostCodes (lCommandID) VALUES (2);\n",
         "bad.sql:4: a NUL byte, which SQL text cannot hold"},
        {"SQL error", "CREATE TABLE HostCodes (x);\n\n-- a comment\nINSERT INTO HostCodes VALUES (1, 2);\n",
         "bad.sql:4: table HostCodes has 1 columns but 2 values were supplied"},
        {"another file attached", "ATTACH 'elsewhere.db' AS e;\n", "bad.sql:1: not authorized"},
        {"a copy written elsewhere", "CREATE TABLE t (x);\nVACUUM INTO 'copy.db';\n", "bad.sql:2:"},
        {"a pragma", "PRAGMA journal_mode=WAL;\n", "bad.sql:1:"},
        {"no HostCodes", "CREATE TABLE SubMenuItems (x);\n", "would not load: " },
        {"a column missing", "CREATE TABLE HostCodes (nHostID, nBankID, lCommandID);\n", "has no column strHostCode"},
        {"a bad value", "CREATE TABLE HostCodes (nHostID, nBankID, lCommandID, strHostCode, strMiscCode,"
                        " strMiscCode1, strMiscCode2, strTransferCode, strDescription, nAcctOrHold, bRemoved);"
                        "INSERT INTO HostCodes VALUES (0, 0, 1, 1100, '', '', '', '', '', 0, 0);",
         "row 1, column strHostCode"},
        {"no Sign-On entry", "CREATE TABLE HostCodes (nHostID, nBankID, lCommandID, strHostCode, strMiscCode,"
                             " strMiscCode1, strMiscCode2, strTransferCode, strDescription, nAcctOrHold, bRemoved);"
                             "INSERT INTO HostCodes VALUES (0, 0, 1, '1100', '', '', '', '00', 'Deposit', 0, 0);",
         "would not load: " },
        {"a file past the size bound", "CREATE TABLE Filler (x);\n"
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)\n"
                                       "INSERT INTO Filler SELECT zeroblob(100000) FROM n;\n",
         "bad.sql:2: database or disk is full (a host database holds at most 32 MB)"},
        {"a statement that never ends", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)\n"
                                        "SELECT count(*) FROM n;\n",
         "bad.sql:1: interrupted (a statement ran too long)"},
    };
    for (const Case& c : cases) {
        // bad.sql is overwritten on each round, so the expected set of names stays the same for
        // all the cases.
        auto run = hostdb("build --force " + write("bad.sql", c.sql) + " " + out);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.name << ": " << run.out;
        EXPECT_EQ(read(out), before) << c.name;
        EXPECT_EQ(names(), (std::set<std::string>{"good.sql", "bad.sql", "host.mdb"})) << c.name;
    }
}

// What the site's menu rows would do: each row that places nothing and why,
// then the menus; a file without the table is one the teller application
// would end on.
TEST_F(HostdbTool, CheckShowsWhatTheHostMenusWouldHold) {
    const std::string menus =
        "CREATE TABLE SubMenuItems (nOrder INTEGER, nMenuID INTEGER, nMenuPos INTEGER, nChildID INTEGER,"
        " nCommandID INTEGER, strMenuName TEXT, bIsPopup BOOLEAN, bIsSeparator BOOLEAN, bRemoved BOOLEAN,"
        " strDescription TEXT);";
    // In the second case two of five rows are placed: the popup, which opens menu 20, and the item
    // put into that menu, whose command 413 is listed as 413 + 1024 = 1437. The row numbers in the
    // messages follow menu and position, not nOrder: "Big" has nOrder 5 but is row 3, after
    // positions 0 and 1 of menu 2. 70000 is above 65535, and menu 7 is opened by no row. The
    // control byte in "Commercial" must be printed as \x01.
    const struct {
        const char* name;
        std::string sql;
        std::vector<std::string> says;
    } cases[] = {
        {"no table", kSmallTable,
         {"host.mdb: no table SubMenuItems", "the teller application would end when it builds its menus",
          "Errors occurred while building menus from the host.mdb."}},
        {"a popup, its item, and rows that place nothing",
         std::string(kSmallTable) + menus +
             "INSERT INTO SubMenuItems VALUES (1, 2, 0, 20, 0, '&Loans.', 1, 0, 0, '');"
             "INSERT INTO SubMenuItems VALUES (2, 20, 0, 0, 413, 'Commercial\x01', 0, 0, 0, '');"
             "INSERT INTO SubMenuItems VALUES (3, 2, 1, 0, 9, 'Gone', 0, 0, 1, '');"
             "INSERT INTO SubMenuItems VALUES (4, 7, 0, 0, 9, 'Nowhere', 0, 0, 0, '');"
             "INSERT INTO SubMenuItems VALUES (5, 2, 2, 0, 70000, 'Big', 0, 0, 0, '');",
         {"host menus: 5 rows in SubMenuItems, 2 placed", "row 2 (menu 2, position 1, \"Gone\"): removed",
          "row 3 (menu 2, position 2, \"Big\"): command identifier outside 1..65535",
          "row 4 (menu 7, position 0, \"Nowhere\"): no such menu (yet)",
          "menu 2:\n  &Loans.. >\n    Commercial\\x01  1437\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = (dir / "host.mdb").string();
        // Both cases build to the same path, so the second needs --force.
        ASSERT_EQ(hostdb("build --force " + write("host.sql", c.sql) + " " + out).status, 0);
        auto check = hostdb("check " + out);
        EXPECT_EQ(check.status, 3) << check.out;   // the small table has only the Sign-On entry
        for (const std::string& part : c.says) EXPECT_NE(check.out.find(part), std::string::npos) << part << "\n" << check.out;
    }
}

// The bounds on what the SQL may make and do leave room for the largest
// table the host module takes, filled in one statement.
TEST_F(HostdbTool, BuildsATableAtTheRowBound) {
    // The recursion starts at 3 because kSmallTable already has two rows: 3 up to the maximum adds
    // the maximum less two, which makes exactly the maximum. printf('%.255c', 'm') repeats the
    // letter 255 times, so the four long columns give each added row 1020 characters of text and
    // the file gets large as well.
    const std::string sql = std::string(kSmallTable) +
                            "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(marten::kMaxHostCodeRows) +
                            ") INSERT INTO HostCodes SELECT 0, 0, i, '1100', printf('%.255c', 'm'),"
                            " printf('%.255c', 'n'), printf('%.255c', 'o'), '00', printf('%.255c', 'd'), 0, 0 FROM n;\n";
    const std::string out = (dir / "host.mdb").string();
    auto built = hostdb("build " + write("big.sql", sql) + " " + out);
    EXPECT_EQ(built.status, 0) << built.out;
    EXPECT_EQ(built.out, out + ": " + std::to_string(marten::kMaxHostCodeRows) + " rows in HostCodes\n");
}

// Tells the exit codes apart: 1 when the file is absent or cannot be loaded, 2 when the command
// line lacks its file. The 3 seen in other tests means that the file loaded but something in it is
// missing.
TEST_F(HostdbTool, CheckSaysWhatTheTellerWouldBeTold) {
    auto absent = hostdb("check " + (dir / "host.mdb").string());
    EXPECT_EQ(absent.status, 1);
    EXPECT_NE(absent.out.find("The file host.mdb could not be found!"), std::string::npos) << absent.out;
    auto text = hostdb("check " + write("host.mdb", "not a database\n"));
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("not a database file"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("The file host.mdb is invalid!"), std::string::npos) << text.out;
    EXPECT_EQ(hostdb("check").status, 2);

    // What the host module refuses, check refuses too.
    const std::string sample = read(CORVID_SAMPLE_HOST_DB);
    // Keeps the subtraction of 1000 below from wrapping around on an unexpectedly small sample,
    // and leaves most of the file in place.
    ASSERT_GT(sample.size(), 5000u);
    struct Case {
        const char* name;
        std::string path;
        const char* says;
    };
    // The cut takes the end and leaves the beginning intact, so the file still looks like a
    // database and has to be refused for its length, unlike the plain text file above.
    const Case cases[] = {
        {"cut short", write("cut.mdb", sample.substr(0, sample.size() - 1000)), "cut short"},
    };
    for (const Case& c : cases) {
        auto run = hostdb("check " + c.path);
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.name << ": " << run.out;
        EXPECT_NE(run.out.find("The file host.mdb is invalid!"), std::string::npos) << c.name << ": " << run.out;
    }
}

// Checks the same sample twice, without a bank and for bank 7, and looks for the same lines in
// both outputs. Status 0 here, where the small table gives 3, shows that no special entry is
// missing.
TEST(HostdbSample, HasEverySpecialEntryAndMergesForBank7) {
    auto generic = runShell(std::string(CORVID_HOSTDB) + " check " + CORVID_SAMPLE_HOST_DB);
    ASSERT_EQ(generic.status, 0) << generic.out;
    EXPECT_NE(generic.out.find("missing special entries: none"), std::string::npos);
    struct Line {
        const char* text;
        bool generic;
        bool bank7;
    };
    // Command 2 has two lines with opposite expectations: 1200 without a bank and 7200 for bank 7.
    // Together they show that the bank's row replaces the generic one and is not listed beside it.
    // The 9100 row is expected in neither output, since bank 9 is not asked for.
    const Line lines[] = {
        {"      1     1025  1100", true, true},    // deposit; the second generic row is ignored
        {"      2     1026  1200", true, false},   // withdrawal; bank 7 has its own code
        {"      2     1026  7200", false, true},
        {"      5     1029  1210", true, true},    // a generic removal is ignored
        {"      8     1032  7800", false, true},   // bank 7's own command
        {"    430     1454  5401", true, false},   // bank 7 has no club savings
        {"   4042     5066  5904", true, false},
        {"   4047     5071  5908", true, true},
        {"      1     1025  9100", false, false},  // bank 9's row
    };
    auto bank7 = runShell(std::string(CORVID_HOSTDB) + " check --bank 7 " + CORVID_SAMPLE_HOST_DB);
    ASSERT_EQ(bank7.status, 0) << bank7.out;
    for (const Line& l : lines) {
        // The search result is compared with the expected flag, so a line that should be absent is
        // tested as strictly as one that should be there.
        EXPECT_EQ(generic.out.find(l.text) != std::string::npos, l.generic) << l.text << "\n" << generic.out;
        EXPECT_EQ(bank7.out.find(l.text) != std::string::npos, l.bank7) << l.text << "\n" << bank7.out;
    }
    // 30 rows with 26 placed leaves four that place nothing; the removed "&Loan Payment" is one of
    // them. A change to the sample's menu rows has to be followed here.
    for (const char* menus : {"host menus: 30 rows in SubMenuItems, 26 placed", "\"&Loan Payment\"): removed",
                              "menu 4:\n  &Checking Inquiry..  1425\n", "  &Loans >\n    &Commercial Loan..  1437\n"})
        EXPECT_NE(generic.out.find(menus), std::string::npos) << menus << "\n" << generic.out;
    // The spaces are part of the match: names are padded to 18 characters, so "Sign-On" has eleven
    // blanks after it and "CDPassbookUpdate" two. A change to the column width breaks these lines
    // even when the codes are right.
    for (const char* special : {"Sign-On           0001", "Sign-Off          0002", "ShutDown          0003",
                                "NextPage          0099", "PassbookUpdate    1500", "CDPassbookUpdate  1501"})
        EXPECT_NE(generic.out.find(special), std::string::npos) << special;
}

}  // namespace
}  // namespace hostdb
