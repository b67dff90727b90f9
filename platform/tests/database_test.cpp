/*
 * Checks a reader of SQLite tables against files built in a scratch directory and one stored
 * damaged file. Database::open() gives a database or an error, openTable() checks the wanted
 * columns and gives a recordset, next() moves it to a row, and the get calls read cells by their
 * place in the column list. Failures come back as results with a code and a message, and the tests
 * look at both, since the message must tell which path, table, column or row was at fault.
 */
#include "platform/data/database.h"

#include "scratch_databases.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// A scratch directory with a way to make SQLite files in it.
class DatabaseTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // directory path.
    void SetUp() override { ASSERT_FALSE(files.dir().empty()); }
    std::string makeSqlite(const std::string& name, const std::string& sql) { return files.fromSql(name, sql); }
    std::string makeFile(const std::string& name, const std::string& bytes) { return files.fromBytes(name, bytes); }

    // Declared before `dir`, which refers into it; members are initialised in order of
    // declaration.
    testing::ScratchDatabases files;
    const fs::path& dir = files.dir();
};

// Rows are stored out of id order, two of them share id 1, the flags use both 1 and -1 for yes,
// and the last row has an id but otherwise NULLs. The column `extra` is not among kColumns, so
// readers must cope with columns nobody asked for.
const char* const kTable =
    "CREATE TABLE T (nID INTEGER, strName TEXT, bFlag BOOLEAN, extra TEXT);"
    "INSERT INTO T VALUES (2, 'b', 0, 'x'), (1, 'a2', 1, 'x'), (1, 'a1', -1, 'x'), (3, NULL, NULL, NULL);";

// The order here sets the indexes for the get calls: 0 is nID, 1 is strName, 2 is bFlag.
const std::vector<ColumnSpec> kColumns = {
    {"nID", ColumnType::Long}, {"strName", ColumnType::Text}, {"bFlag", ColumnType::YesNo}};

// Sorting by nID alone turns the stored ids 2, 1, 1, 3 into 1, 1, 2, 3, and the names show whether
// the two equal ids kept their stored order.
TEST_F(DatabaseTest, ReadsTypedRowsInSortOrderWithTiesInStoredOrder) {
    auto db = Database::open(makeSqlite("t.db", kTable));
    ASSERT_TRUE(db) << db.error().message;
    EXPECT_EQ(db.value().formatName(), "SQLite");
    auto rows = db.value().openTable("T", kColumns, {"nID"});
    ASSERT_TRUE(rows) << rows.error().message;
    struct Row {
        std::int32_t id;
        std::string name;
        bool flag;
    };
    std::vector<Row> got;
    while (true) {
        // The result has two layers: an error means the read failed, while a good result holding
        // false means the end of the table.
        auto more = rows.value().next();
        ASSERT_TRUE(more) << more.error().message;
        if (!more.value()) break;
        auto& r = rows.value();
        got.push_back({r.getLong(0), r.getText(1), r.getYesNo(2)});
    }
    // (1, 'a2') was stored before (1, 'a1'); an empty cell reads as 0, "" and No.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].name, "a2");
    EXPECT_TRUE(got[0].flag);
    EXPECT_EQ(got[1].name, "a1");
    EXPECT_TRUE(got[1].flag);
    EXPECT_EQ(got[2].id, 2);
    EXPECT_FALSE(got[2].flag);
    EXPECT_EQ(got[3].id, 3);
    EXPECT_EQ(got[3].name, "");
    // Row numbers count from 1 and stay at the last row after the end, and calling next() again
    // there gives false once more.
    EXPECT_EQ(rows.value().rowNumber(), 4u);
    auto after = rows.value().next();
    ASSERT_TRUE(after);
    EXPECT_FALSE(after.value());
}

TEST_F(DatabaseTest, FilesThatCannotBeOpenedSayWhy) {
    // The explicit length keeps the zero byte that closes the 16-byte SQLite header, which a plain
    // C string would lose. The Jet header below is given its length of 20 for the same reason.
    const std::string sqliteHead("SQLite format 3\0", 16);
    struct Case {
        const char* name;
        std::string path;
        DatabaseErrc code;
    };
    fs::create_directory(dir / "sub");
    const Case cases[] = {
        {"no file", (dir / "absent.mdb").string(), DatabaseErrc::NotFound},
        {"no directory", (dir / "nowhere" / "host.mdb").string(), DatabaseErrc::NotFound},
        {"empty file", makeFile("empty.mdb", ""), DatabaseErrc::NotADatabase},
        {"text file", makeFile("text.mdb", "CREATE TABLE HostCodes (x);\n"), DatabaseErrc::NotADatabase},
        {"a directory", (dir / "sub").string(), DatabaseErrc::NotADatabase},
        {"Jet file", makeFile("jet.mdb", std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(2000, 'x')),
         DatabaseErrc::UnsupportedFormat},
        {"SQLite head, garbage after", makeFile("bad.mdb", sqliteHead + std::string(4080, '\x5a')),
         DatabaseErrc::NotADatabase},
    };
    for (const Case& c : cases) {
        auto db = Database::open(c.path);
        ASSERT_FALSE(db) << c.name;
        EXPECT_TRUE(isDatabaseError(db.error(), c.code)) << c.name << ": " << db.error().message;
        // The general not-found test must agree with the specific code, so that a missing file or
        // directory can be told from a file that exists but cannot be used.
        EXPECT_EQ(isNotFound(db.error()), c.code == DatabaseErrc::NotFound) << c.name;
        EXPECT_NE(db.error().message.find(c.path), std::string::npos) << c.name << ": " << db.error().message;
    }
}

// The view is added to show that an existing name is refused when it is not a table. Errors are
// expected from openTable() itself, before next() is called, and two missing columns are named
// together in one message.
TEST_F(DatabaseTest, AMissingTableOrColumnIsFoundBeforeAnyRow) {
    auto db = Database::open(makeSqlite("t.db", std::string(kTable) + "CREATE VIEW V AS SELECT * FROM T;"));
    ASSERT_TRUE(db);
    struct Case {
        const char* name;
        const char* table;
        std::vector<ColumnSpec> columns;
        std::vector<std::string> sort;
        DatabaseErrc code;
        const char* says;
    };
    const Case cases[] = {
        {"no table", "HostCodes", kColumns, {}, DatabaseErrc::MissingTable, "no table HostCodes"},
        {"a view", "V", kColumns, {}, DatabaseErrc::MissingTable, "view"},
        {"two columns missing", "T", {{"nID", ColumnType::Long}, {"nA", ColumnType::Long}, {"nB", ColumnType::Long}},
         {}, DatabaseErrc::MissingColumn, "no column nA, nB"},
        {"sort column missing", "T", kColumns, {"nSort"}, DatabaseErrc::MissingColumn, "nSort"},
    };
    for (const Case& c : cases) {
        auto rows = db.value().openTable(c.table, c.columns, c.sort);
        ASSERT_FALSE(rows) << c.name;
        EXPECT_TRUE(isDatabaseError(rows.error(), c.code)) << c.name << ": " << rows.error().message;
        EXPECT_NE(rows.error().message.find(c.says), std::string::npos) << c.name << ": " << rows.error().message;
    }
    // Names match without regard to case, as the Windows product's did.
    EXPECT_TRUE(db.value().openTable("t", {{"NID", ColumnType::Long}}, {"nid"}));
}

TEST_F(DatabaseTest, ACellOfTheWrongKindIsAnErrorAtItsRow) {
    struct Case {
        const char* name;
        const char* value;   // SQL for the one cell
        ColumnType type;
        bool ok;
    };
    // Named strings rather than temporaries, because the cases hold pointers from c_str() that
    // must stay valid through the loop. One text has exactly the permitted length and the other is
    // one character longer.
    const std::string longest = "'" + std::string(kMaxTextLength, 'x') + "'";
    const std::string tooLong = "'" + std::string(kMaxTextLength + 1, 'x') + "'";
    const Case cases[] = {
        {"number as text", "'12'", ColumnType::Long, false},
        {"decimal as long", "1.5", ColumnType::Long, false},
        {"long out of range", "4294967296", ColumnType::Long, false},
        {"smallest long", "-2147483648", ColumnType::Long, true},
        {"number as text column", "1100", ColumnType::Text, false},
        {"blob as text", "x'41'", ColumnType::Text, false},
        {"text with NUL", "CAST(x'410042' AS TEXT)", ColumnType::Text, false},
        {"longest text", longest.c_str(), ColumnType::Text, true},
        {"text one too long", tooLong.c_str(), ColumnType::Text, false},
        {"yes as -1", "-1", ColumnType::YesNo, true},
        {"yes/no of 2", "2", ColumnType::YesNo, false},
        {"yes/no as text", "'Yes'", ColumnType::YesNo, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // An untyped column keeps what it is given, as a hand-made file may.
        std::string name = "cell" + std::to_string(n++) + ".db";
        // The NULL row comes first and must read without error, so a failure can only belong to
        // the second row. That shows cells are checked as rows are reached, not when the table is
        // opened.
        auto db = Database::open(
            makeSqlite(name, std::string("CREATE TABLE T (v); INSERT INTO T VALUES (NULL); INSERT INTO T VALUES (") +
                                 c.value + ");"));
        ASSERT_TRUE(db) << c.name;
        auto rows = db.value().openTable("T", {{"v", c.type}}, {});
        ASSERT_TRUE(rows) << c.name;
        auto first = rows.value().next();
        ASSERT_TRUE(first && first.value()) << c.name;
        auto second = rows.value().next();
        // 4294967296 is 2^32 and does not fit a 32-bit long, while -2147483648 is its lowest value
        // and passes. For yes/no, -1 is accepted and 2 is not.
        EXPECT_EQ(second.ok(), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_TRUE(isDatabaseError(second.error(), DatabaseErrc::BadValue)) << c.name;
            EXPECT_NE(second.error().message.find("row 2, column v"), std::string::npos) << second.error().message;
            auto later = rows.value().next();
            EXPECT_TRUE(later && !later.value()) << c.name << ": the recordset stays at its end after an error";
        }
    }
}

TEST_F(DatabaseTest, OpensInAReadOnlyDirectoryAndLeavesNothingBeside) {
    // A WAL file: the mode in which an ordinary read-only open makes files beside it.
    std::string path = makeSqlite("host.mdb", std::string(kTable) + "PRAGMA journal_mode=WAL;");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Without write permission on the directory, no -wal or -shm file can be made next to the
    // database, so opening must succeed without them.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    auto before = fs::last_write_time(path);
    {
        // The block ends the recordset and the database before the directory is listed, so files
        // made on closing would show up too.
        auto db = Database::open(path);
        ASSERT_TRUE(db) << db.error().message;
        auto rows = db.value().openTable("T", kColumns, {"nID"});
        ASSERT_TRUE(rows);
        std::size_t count = 0;
        while (rows.value().next().valueOr(false)) ++count;
        // The loop treats an error like the end of the table, so the exact count is what reveals a
        // read that broke off early.
        EXPECT_EQ(count, 4u);
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"host.mdb"});
    EXPECT_EQ(fs::last_write_time(path), before);
}

// In an SQLite URI a question mark starts the parameters, a hash starts the fragment, and %41
// stands for the letter A. Read that way, this name would point to a file called "a", so the path
// must reach SQLite as plain text.
TEST_F(DatabaseTest, NamesThatLookLikeURIPartsStayNames) {
    std::string path = makeSqlite("a?mode=rw#%41.db", kTable);
    auto db = Database::open(path);
    ASSERT_TRUE(db) << db.error().message;
    auto rows = db.value().openTable("T", kColumns, {});
    ASSERT_TRUE(rows) << rows.error().message;
    EXPECT_TRUE(rows.value().next().valueOr(false));
    auto tables = db.value().tableNames();
    ASSERT_TRUE(tables);
    // Finding exactly the table T confirms that the intended file was opened and not a new, empty
    // one.
    EXPECT_EQ(tables.value(), std::vector<std::string>{"T"});
}

// A file whose HostCodes pages were damaged (found by the host_db fuzz
// target): read without checking each page's cells, it gave 47 rows one time
// and none the next, as what SQLite made of the damage depended on memory.
// The table's pages are checked when it is opened, so the damage is found
// there, before any row, and the same every time.
TEST_F(DatabaseTest, ADamagedFileReadsTheSameEveryTime) {
    const std::string path = std::string(CORVID_DATABASE_FIXTURES) + "/damaged_host.mdb";
    std::string first;
    // The file is opened afresh in each round, and the first message is kept for comparison with
    // the later ones. Opening has to succeed, as the damage is reported by openTable().
    for (int read = 0; read < 4; ++read) {
        auto db = Database::open(path);
        ASSERT_TRUE(db) << db.error().message;
        auto rows = db.value().openTable("HostCodes", {{"strDescription", ColumnType::Text}}, {"nBankID", "nHostID"});
        ASSERT_FALSE(rows) << "the damage went unseen";
        EXPECT_TRUE(isDatabaseError(rows.error(), DatabaseErrc::Corrupt)) << rows.error().message;
        EXPECT_NE(rows.error().message.find("HostCodes is damaged"), std::string::npos) << rows.error().message;
        if (read == 0) first = rows.error().message;
        EXPECT_EQ(rows.error().message, first) << "read " << read;
    }
}

// A database file is read whole into a process that lives all day; one far
// past any real file is refused before a byte of it is read. Bytes past the
// database's own pages do not matter to SQLite, so a sound file grown to the
// bound still reads.
TEST_F(DatabaseTest, AFilePastTheSizeBoundIsRefusedUnread) {
    struct Case {
        const char* name;
        off_t size;
        bool opens;
    };
    const Case cases[] = {
        {"at the bound", static_cast<off_t>(kMaxFileBytes), true},
        {"a byte past it", static_cast<off_t>(kMaxFileBytes) + 1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = makeSqlite("grown" + std::to_string(n++) + ".db", kTable);
        // Here truncate() lengthens the file, and the added bytes read as zeros. The two cases
        // differ by a single byte, which pins the bound as inclusive.
        ASSERT_EQ(truncate(path.c_str(), c.size), 0) << c.name;
        auto db = Database::open(path);
        // The message asks for the error only when there is one, since the case at the bound is
        // expected to open.
        ASSERT_EQ(db.ok(), c.opens) << c.name << ": " << (db ? "" : db.error().message);
        if (c.opens) {
            auto rows = db.value().openTable("T", kColumns, {});
            ASSERT_TRUE(rows) << c.name << ": " << rows.error().message;
            EXPECT_TRUE(rows.value().next().valueOr(false)) << c.name;
        } else {
            EXPECT_TRUE(isDatabaseError(db.error(), DatabaseErrc::TooLarge)) << db.error().message;
            EXPECT_NE(db.error().message.find(path), std::string::npos) << db.error().message;
        }
    }
}

TEST_F(DatabaseTest, ARecordsetOutlivesItsDatabaseAndRefusesMisreads) {
    // Optional so that the recordset can be moved out of the inner block, where the database it
    // came from is destroyed. Reading afterwards works only if the recordset itself keeps what it
    // needs.
    std::optional<Recordset> rows;
    {
        auto db = Database::open(makeSqlite("t.db", kTable));
        ASSERT_TRUE(db);
        auto opened = db.value().openTable("T", kColumns, {"nID"});
        ASSERT_TRUE(opened);
        rows.emplace(std::move(opened.value()));
    }
    ASSERT_TRUE(rows->next().valueOr(false));
    EXPECT_EQ(rows->getText(1), "a2");
    // A misuse by the caller is thrown, unlike bad data, which comes back as an error result.
    // Column 1 was asked for as text, not a long, and index 3 lies past the three requested
    // columns, even though the table has a fourth.
    EXPECT_THROW((void)rows->getLong(1), std::logic_error);
    EXPECT_THROW((void)rows->getLong(3), std::logic_error);
}

}  // namespace
}  // namespace plat
