// Building the site's host entries into the teller application's menus:
// the rules for each row over a small menu bar, then the rows read from a
// host database file.
#include "host/host_menu_build.h"

#include "host_db_files.h"
#include "menu_text.h"

#include "platform/ui/menu.h"
#include "platform/ui/menu_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marten {
namespace {

using testing::MenuText;

// Every row helper starts here, so a field not set keeps the default of SubMenuRow. The command is
// given as the table stores it. The menus show it 1024 higher, so 100 here is read back as #1124
// in the expected texts.
SubMenuRow Command(std::int32_t menu, std::int32_t position, std::int32_t command, std::string name) {
    SubMenuRow row;
    row.nMenuID = menu;
    row.nMenuPos = position;
    row.nCommandID = command;
    row.strMenuName = std::move(name);
    return row;
}
// A popup carries command 0, since it is known by its child number instead. That number is the
// menu number the rows filling the popup must use: Popup(3, -1, 20, ...) is filled by Command(20,
// ...).
SubMenuRow Popup(std::int32_t menu, std::int32_t position, std::int32_t child, std::string name) {
    SubMenuRow row = Command(menu, position, 0, std::move(name));
    row.nChildID = child;
    row.bIsPopup = true;
    return row;
}
SubMenuRow Separator(std::int32_t menu, std::int32_t position) {
    SubMenuRow row = Command(menu, position, 0, "");
    row.bIsSeparator = true;
    return row;
}
// Takes a finished row of any kind and only marks it, so the other fields stay valid and the mark
// alone must be what keeps the row out.
SubMenuRow Removed(SubMenuRow row) {
    row.bRemoved = true;
    return row;
}

// A bar of two menus: 1 holds nothing, 3 five commands.
class MenuBar {
public:
    // The numbers given to the map are keys, not places in the bar: menu 3 is the second popup.
    // Rows find their menu by these keys. The five commands get 1025 to 1029 in the order of the
    // list, which the expected texts below depend on.
    MenuBar() {
        map.set(1, bar.appendPopup("&File"));
        plat::Menu& transactions = bar.appendPopup("&Transactions");
        int id = 1025;
        for (const char* text : {"&Deposit", "&Withdrawal", "&Transfer", "Check &Cashing", "&Loans"})
            transactions.appendCommand(id++, text);
        map.set(3, transactions);
    }
    // An unknown number gives "(none)" while a menu without items gives an empty text, so a test
    // can tell a missing menu from an empty one.
    std::string Menu(std::uint16_t id) const {
        const plat::Menu* menu = map.find(id);
        return menu ? MenuText(*menu) : "(none)";
    }

    // Declared before the map, so that the map, whose entries lead to menus of this bar, is
    // destroyed first.
    plat::Menu bar;
    plat::MenuMap map;
};

// Menu 3 as the constructor leaves it. Rows that must have no effect are checked against this
// text. An item reads as its text, # and its number, a separator as a dash, and a popup as its
// text with its items in braces.
constexpr const char* kTransactions =
    "&Deposit#1025, &Withdrawal#1026, &Transfer#1027, Check &Cashing#1028, &Loans#1029";

// Positions count from 0, and -1 means "replace the item with this text, or append if there is
// none". The limits are taken exactly: 65535 - 1023 is 64512, which becomes 65536 with 1024 added,
// one more than 16 bits hold, and -1024 becomes 0. Menu 65536 + 3 would turn into 3 if cut to 16
// bits, so it shows that the number is checked before it is narrowed.
TEST(HostMenuBuilder, EachRowIsPlacedByItsRules) {
    const struct {
        const char* name;
        std::vector<SubMenuRow> rows;
        std::uint16_t menu;
        const char* shown;
    } cases[] = {
        {"a command at position 2 is the third item",
         {Command(3, 2, 100, "&Hold")}, 3,
         "&Deposit#1025, &Withdrawal#1026, &Hold#1124, &Transfer#1027, Check &Cashing#1028, &Loans#1029"},
        {"a position past the end appends",
         {Command(3, 99, 100, "&Hold")}, 3, "&Deposit#1025, &Withdrawal#1026, &Transfer#1027, Check &Cashing#1028, "
                                           "&Loans#1029, &Hold#1124"},
        {"a separator", {Separator(3, 1)}, 3,
         "&Deposit#1025, -, &Withdrawal#1026, &Transfer#1027, Check &Cashing#1028, &Loans#1029"},
        {"a popup replaced in place is filled by the rows after it",
         {Popup(3, -1, 20, "&Transfer"), Command(20, 0, 200, "From &Savings"), Separator(20, 1),
          Command(20, 5, 201, "From &Checking")}, 3,
         "&Deposit#1025, &Withdrawal#1026, &Transfer{From &Savings#1224, -, From &Checking#1225}, "
         "Check &Cashing#1028, &Loans#1029"},
        {"a popup named with a dot is appended without its dots, beside the item of that text",
         {Popup(3, -1, 20, "&Loans."), Command(20, 0, 200, "&Mortgage")}, 3,
         "&Deposit#1025, &Withdrawal#1026, &Transfer#1027, Check &Cashing#1028, &Loans#1029, "
         "&Loans{&Mortgage#1224}"},
        {"a popup at a position keeps its dots, and gains one", {Popup(3, 0, 20, "&More.")}, 3,
         "&More..{}, &Deposit#1025, &Withdrawal#1026, &Transfer#1027, Check &Cashing#1028, &Loans#1029"},
        {"a command named with a dot is shown with two", {Command(3, 0, 5, "&Stop Payment.")}, 3,
         "&Stop Payment..#1029, &Deposit#1025, &Withdrawal#1026, &Transfer#1027, Check &Cashing#1028, &Loans#1029"},
        {"a command replaces the item of its text", {Command(3, -1, 300, "&Withdrawal")}, 3,
         "&Deposit#1025, &Withdrawal#1324, &Transfer#1027, Check &Cashing#1028, &Loans#1029"},
        {"the text must match in case", {Command(3, -1, 300, "&withdrawal")}, 3,
         "&Deposit#1025, &Withdrawal#1026, &Transfer#1027, Check &Cashing#1028, &Loans#1029, &withdrawal#1324"},
        {"a popup into an empty menu", {Popup(1, 0, 10, "&Print"), Command(10, 0, 7, "&Setup")}, 1,
         "&Print{&Setup#1031}"},
        {"rows for a child before its popup change nothing",
         {Command(20, 0, 200, "&Early"), Popup(3, 5, 20, "&Later")}, 3,
         "&Deposit#1025, &Withdrawal#1026, &Transfer#1027, Check &Cashing#1028, &Loans#1029, &Later{}"},
        {"a popup replaced again leaves its first menu unfilled",
         {Popup(3, -1, 20, "&Transfer"), Popup(3, -1, 21, "&Transfer"), Command(20, 0, 200, "&Lost"),
          Command(21, 0, 201, "&Kept")}, 3,
         "&Deposit#1025, &Withdrawal#1026, &Transfer{&Kept#1225}, Check &Cashing#1028, &Loans#1029"},
        {"a removed row", {Removed(Command(3, 0, 100, "&Hold"))}, 3, kTransactions},
        {"menu 0", {Command(0, 0, 100, "&Hold")}, 3, kTransactions},
        {"a negative menu", {Command(-3, 0, 100, "&Hold")}, 3, kTransactions},
        {"a menu the map does not hold", {Command(77, 0, 100, "&Hold")}, 3, kTransactions},
        {"a menu past 16 bits is not 16-bit menu 3", {Command(65536 + 3, 0, 100, "&Hold")}, 3, kTransactions},
        {"a command past 16 bits", {Command(3, 0, 65535 - 1023, "&Big")}, 3, kTransactions},
        {"a negative command", {Command(3, 0, -1024, "&Zero")}, 3, kTransactions},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bar and builder for each case, because several cases use child number 20 and a
        // popup left in the map would take the rows of a later case.
        MenuBar bar;
        HostMenuBuilder builder(bar.map);
        // Order matters here: a child's rows find their menu only once the popup row has entered
        // it in the map. The results are ignored, as only the finished menu is compared.
        for (const SubMenuRow& row : c.rows) builder.Apply(row);
        EXPECT_EQ(bar.Menu(c.menu), c.shown);
        // The one case that fills menu 1 is left out. In the others a row that strayed into menu 1
        // would not show in the text of menu 3.
        if (c.menu != 1) {
            EXPECT_EQ(bar.Menu(1), "") << "menu 1 gets only its own rows";
        }
    }
}

// All rows go into one bar, so each position depends on the rows before it. &Hold at 2 makes six
// items, &End lands at 6, &Transfer has moved from 2 to 3 and is replaced there, and &Far is
// appended at 7. Its child number 70000 does not fit 16 bits, so the popup is inserted but not
// entered in the map.
TEST(HostMenuBuilder, TellsWhatEachRowDid) {
    MenuBar bar;
    HostMenuBuilder builder(bar.map);
    const struct {
        SubMenuRow row;
        MenuRowOutcome outcome;
        int position;
        bool entered;
    } rows[] = {
        {Command(3, 2, 100, "&Hold"), MenuRowOutcome::Inserted, 2, false},
        {Command(3, 99, 101, "&End"), MenuRowOutcome::Inserted, 6, false},
        {Popup(3, -1, 20, "&Transfer"), MenuRowOutcome::Replaced, 3, true},
        {Popup(3, -1, 70000, "&Far"), MenuRowOutcome::Inserted, 7, false},
        {Removed(Command(3, 0, 1, "x")), MenuRowOutcome::Removed, -1, false},
        {Command(9, 0, 1, "x"), MenuRowOutcome::NoMenu, -1, false},
        {Command(3, 0, 70000, "x"), MenuRowOutcome::BadCommand, -1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row.strMenuName);
        const MenuRowResult result = builder.Apply(r.row);
        EXPECT_EQ(result.outcome, r.outcome);
        EXPECT_EQ(result.position, r.position);
        EXPECT_EQ(result.popupEntered, r.entered);
    }
    // Checks that popupEntered means what it says: child 20 can now be found and filled by later
    // rows.
    EXPECT_NE(bar.map.find(20), nullptr);
}

TEST(HostMenuBuilder, AFullMenuTakesNoMoreButStillReplaces) {
    MenuBar bar;
    HostMenuBuilder builder(bar.map);
    // The assertion also guards the loop. If a row were refused, the count would stop growing and
    // a mere expectation would let the loop run forever.
    for (int i = 0; bar.map.find(1)->itemCount() < kMostMenuItems; ++i)
        ASSERT_EQ(builder.Apply(Command(1, 99, i, "&Item")).outcome, MenuRowOutcome::Inserted);
    // Position 0 is a valid place, so only the number of items can be the reason for the refusal.
    EXPECT_EQ(builder.Apply(Command(1, 0, 1, "&One more")).outcome, MenuRowOutcome::MenuFull);
    // A replacement takes the place of an item with the same text and leaves the count as it was,
    // so the limit does not apply to it.
    EXPECT_EQ(builder.Apply(Command(1, -1, 1, "&Item")).outcome, MenuRowOutcome::Replaced);
    EXPECT_EQ(bar.map.find(1)->itemCount(), kMostMenuItems);
}

// The SubMenuItems table as a site's host.mdb lays it out.
constexpr const char* kSubMenuTable =
    "CREATE TABLE SubMenuItems (nOrder INTEGER, nMenuID INTEGER, nMenuPos INTEGER, nChildID INTEGER,"
    " nCommandID INTEGER, strMenuName TEXT, bIsPopup BOOLEAN, bIsSeparator BOOLEAN, bRemoved BOOLEAN,"
    " strDescription TEXT);";

TEST(HostMenuFile, RowsAreReadByMenuThenPositionWhateverTheFileOrder) {
    testing::HostDbFiles files;
    // The rows are stored in the wrong order on purpose: the popup's items come before the popup,
    // and 'Second' before 'First'. Read by menu and then position, menu 3 comes before menu 20, so
    // the popup exists when its items arrive.
    const std::string path = files.fromSql(
        "host.mdb", std::string(kSubMenuTable) +
                        "INSERT INTO SubMenuItems VALUES (1, 20, 1, 0, 201, 'Second', 0, 0, 0, '');"
                        "INSERT INTO SubMenuItems VALUES (2, 20, 0, 0, 200, 'First', 0, 0, 0, '');"
                        "INSERT INTO SubMenuItems VALUES (3, 3, -1, 20, 0, '&Transfer', 1, 0, 0, '');"
                        "INSERT INTO SubMenuItems VALUES (4, 3, 0, 0, 9, 'Gone', 0, 0, 1, '');");
    MenuBar bar;
    const HostMenuBuild build = BuildHostMenusFromFile(path, bar.map);
    ASSERT_TRUE(build.ok()) << build.detail;
    EXPECT_EQ(build.rowsRead, 4u);
    // The removed row counts as read but not as placed, hence 4 and 3.
    EXPECT_EQ(build.rowsPlaced, 3u);
    EXPECT_EQ(bar.Menu(3),
              "&Deposit#1025, &Withdrawal#1026, &Transfer{First#1224, Second#1225}, Check &Cashing#1028, &Loans#1029");
}

TEST(HostMenuFile, EachDatabaseErrorIsTold) {
    testing::HostDbFiles files;
    // The detail is the piece of text that must appear in the message: the file, the table or the
    // column at fault. In the last case SQLite keeps 'three' as text in an INTEGER column, so the
    // error shows only when the row is read.
    const struct {
        const char* name;
        std::string path;
        const char* detail;
    } cases[] = {
        {"no file", (files.dir() / "absent.mdb").string(), "absent.mdb"},
        {"not a database", files.fromBytes("text.mdb", "not a database at all, only text\n"), "text.mdb"},
        {"no SubMenuItems table", files.fromSql("codes.mdb", testing::kHostCodesTable), "SubMenuItems"},
        {"a column missing",
         files.fromSql("column.mdb", "CREATE TABLE SubMenuItems (nOrder INTEGER, nMenuID INTEGER);"), "nMenuPos"},
        {"a cell of the wrong kind",
         files.fromSql("cell.mdb", std::string(kSubMenuTable) +
                                       "INSERT INTO SubMenuItems VALUES (1, 'three', 0, 0, 1, 'x', 0, 0, 0, '');"),
         "cell.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuBar bar;
        const HostMenuBuild build = BuildHostMenusFromFile(c.path, bar.map);
        EXPECT_EQ(build.failure, HostMenuBuild::Failure::Database);
        EXPECT_NE(build.detail.find(c.detail), std::string::npos) << build.detail;
        // None of these errors may leave a partly changed menu 3 behind.
        EXPECT_EQ(bar.Menu(3), kTransactions);
    }
}

TEST(HostMenuFile, AFullMenuStopsTheBuildingAndKeepsWhatWasPlaced) {
    testing::HostDbFiles files;
    std::string sql = kSubMenuTable;
    // The bound is inclusive, so menu 1, empty at first, gets one row more than it can hold and
    // the last one fails.
    for (int i = 0; i <= kMostMenuItems; ++i)
        sql += "INSERT INTO SubMenuItems VALUES (0, 1, " + std::to_string(i) + ", 0, " + std::to_string(i) +
               ", 'Item', 0, 0, 0, '');";
    // Menu 3 is read after menu 1, so this row comes after the failure. It must not be placed,
    // which shows that the building stops and does not just skip the refused row.
    sql += "INSERT INTO SubMenuItems VALUES (0, 3, 0, 0, 1, 'Never', 0, 0, 0, '');";
    MenuBar bar;
    const HostMenuBuild build = BuildHostMenusFromFile(files.fromSql("full.mdb", sql), bar.map);
    EXPECT_EQ(build.failure, HostMenuBuild::Failure::Append);
    EXPECT_EQ(build.rowsPlaced, static_cast<std::size_t>(kMostMenuItems));
    EXPECT_NE(build.detail.find("menu 1 already holds 1024 items"), std::string::npos) << build.detail;
    EXPECT_EQ(bar.Menu(3), kTransactions);
}

}  // namespace
}  // namespace marten
