// The host menus of the engine: the site's entries built into the teller
// application's menus, the logging item, and the engine's menu commands,
// against the sample site data and a scripted host.
#include "host_session_fixture.h"

#include "host_db_files.h"
#include "menu_text.h"

#include "platform/config/profile.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_map.h"
#include "platform/ui/menu_object.h"
#include "support/product_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace marten {
namespace {

using testing::HostSession;
using testing::MenuText;

// The teller application's side: its menu bar (as tellerctl's), its menu
// map and menu object, and what its routines were called with. The routines
// are plain C routines, so what they reach is the test's one teller.
struct Teller {
    // Builds the bar before the map and the menu object, since both refer to its menus. Items 1441
    // and 1458 must be there under these texts, as the on-line and logging commands change them in
    // place.
    Teller() {
        bar.appendPopup("&File").appendCommand(1100, "E&xit");
        bar.appendPopup("&Edit").appendCommand(1110, "&Copy");
        bar.appendPopup("&Transactions").appendCommand(1120, "&Void");
        bar.appendPopup("&Inquiries").appendCommand(1130, "&Loans");
        plat::Menu& reports = bar.appendPopup("&Reports");
        reports.appendCommand(1140, "&Journal");
        reports.appendCommand(1141, "&Totals");
        plat::Menu& host = bar.appendPopup("&Host");
        host.appendCommand(1441, "Activate &On-Line");
        host.appendCommand(1458, "&Logging");
        // Menu numbers start at 1 and places in the bar at 0, so menu 3 is subMenu(2),
        // &Transactions, and menu 6 is the Host menu.
        for (int id = 1; id <= 6; ++id) map.set(static_cast<std::uint16_t>(id), *bar.subMenu(id - 1));
        object.menu = bar.handle();
    }
    // The engine takes the menu object as a pointer to 32-bit integers. This is the address of the
    // member itself, so the Teller must outlive the call it is passed to.
    std::int32_t* Object() { return reinterpret_cast<std::int32_t*>(&object); }
    plat::Menu& Host() { return *bar.subMenu(5); }

    plat::Menu bar;
    plat::MenuMap map;
    plat::MenuObject object;
    std::vector<std::string> printed;
    std::vector<bool> online;
};
// The routines below use this pointer without a check, so it must be set before the engine calls
// any of them. Pointing it at another Teller redirects them all without registering them again.
Teller* teller = nullptr;

extern "C" void* TellerMenuHandle() { return teller->bar.handle(); }
extern "C" void* TellerMenuMap() { return teller->map.address(); }
// The engine is expected to pass 1 as n. Any other value is added to the recorded text, so that it
// fails the comparison of the printed lines.
extern "C" void TellerPrint(const char* text, std::int32_t n) {
    teller->printed.push_back(std::string(text) + (n == 1 ? "" : " (n != 1)"));
}
extern "C" void TellerOnLine(std::int32_t online) { teller->online.push_back(online != 0); }

class HostMenus : public HostSession {
protected:
    // The member app is already constructed when this body runs, so its address can be handed out
    // before the routines are registered.
    HostMenus() {
        teller = &app;
        callbacks.Set(CallbackTable::kMenuHandle, reinterpret_cast<void*>(&TellerMenuHandle));
        callbacks.Set(CallbackTable::kHostMenu, reinterpret_cast<void*>(&TellerMenuMap));
        callbacks.Set(CallbackTable::kPrint, reinterpret_cast<void*>(&TellerPrint));
        callbacks.Set(CallbackTable::kOnLineState, reinterpret_cast<void*>(&TellerOnLine));
        RecordBoxes();
    }
    // The setting and the log file are kept on disk and would reach the next test, so both are
    // removed. The pointer is cleared while app still exists, since members are destroyed after
    // this body.
    ~HostMenus() override {
        (void)plat::deleteProfileKey(support::BankIniPath(), "Settings", "Host Logging");
        std::filesystem::remove(HostLogPath());
        teller = nullptr;
    }
    static std::string HostLogPath() { return support::ProductPath(true) + "HostLog.txt"; }
    // The default "(none)" tells a missing key from a stored "0", which is what switching logging
    // off leaves behind.
    static std::string HostLogging() {
        return plat::getProfileString(support::BankIniPath(), "Settings", "Host Logging", "(none)");
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const plat::MessageBoxRequest& box : boxes) texts.push_back(box.text);
        return texts;
    }

    Teller app;
};

TEST_F(HostMenus, TheSampleSitesEntriesGoIntoTheTellerApplicationsMenus) {
    // False is the answer here and also when a menu is full, so the result says nothing about
    // success. The message boxes and the menus have to be checked instead.
    EXPECT_FALSE(Engine().BuildHostMenus(app.Object()));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(MenuText(*app.bar.subMenu(2)),
              "&Deposits{&Cash Deposit#1025, Deposit with &Hold..#1027, -, &Check Cashing#1029}, &Withdrawal#1026, -, "
              "&Void#1120, &Holds{&Place Checking Hold..#1426, &Remove Checking Hold..#1427}, "
              "&Transfer savings to checking..#1028");
    EXPECT_EQ(MenuText(*app.bar.subMenu(3)),
              "&Checking Inquiry..#1425, &Savings Inquiry..#1428, C&ertificate Inquiry..#1431, C&lub Inquiry..#1434, "
              "&Loans{&Commercial Loan..#1437, &Installment Loan..#1438, &Mortgage..#1439, Credit L&ine..#1440}");
    // The command &Totals keeps its place, and the popup of the same text stands beside it instead
    // of replacing it.
    EXPECT_EQ(MenuText(*app.bar.subMenu(4)), "&Journal#1140, &Totals#1141, &Totals{&Teller Totals#1524, &Branch Totals#1525}");
    EXPECT_EQ(MenuText(app.Host()),
              "Activate &On-Line#1441, &Logging#1458, -, &Trace Next Posting#1459, &Print Host Error Log#1460");
    EXPECT_EQ(MenuText(*app.bar.subMenu(0)), "E&xit#1100");
    EXPECT_EQ(MenuText(*app.bar.subMenu(1)), "&Copy#1110");
    // The Teller entered only 1 to 6, so 41 can come only from a popup row of the site, entered in
    // the teller application's own map.
    EXPECT_NE(app.map.find(41), nullptr);
}

TEST_F(HostMenus, TheLoggingItemShowsTheHostLoggingSetting) {
    // Values outside the range, 5 and -1, give level 0 and are not moved to the nearest valid
    // level. Levels 1 and 2 both show the item as checked.
    const struct {
        const char* setting;   // nullptr: no key
        std::int32_t level;
        bool checked;
    } cases[] = {{"2", 2, true}, {"1", 1, true}, {"5", 0, false}, {"-1", 0, false}, {"0", 0, false}, {nullptr, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "no key");
        StartAgain();
        Teller fresh;
        teller = &fresh;
        // The item starts with the opposite check mark and another text, so the case passes only
        // if the engine sets both.
        fresh.Host().checkItem(1458, !c.checked);
        fresh.Host().setItemText(1458, "Host &Logging");
        if (c.setting) testing::WriteSetting(support::BankIniPath(), "Host Logging", c.setting);
        else (void)plat::deleteProfileKey(support::BankIniPath(), "Settings", "Host Logging");
        // Without the menu map nothing is built, and the item is still set.
        callbacks.Set(CallbackTable::kHostMenu, nullptr);
        EXPECT_FALSE(Engine().BuildHostMenus(fresh.Object()));
        EXPECT_EQ(Engine().HostLogLevel(), c.level);
        EXPECT_EQ(fresh.Host().findItem(1458)->checked, c.checked);
        EXPECT_EQ(fresh.Host().findItem(1458)->text, "&Logging");
        // Still the two items the Teller made, so nothing was built without the map.
        EXPECT_EQ(fresh.Host().itemCount(), 2);
    }
    // The last fresh Teller is gone with the loop, so the pointer must return to app before a
    // routine is called again.
    teller = &app;
}

TEST_F(HostMenus, TwoLoggingTogglesTurnItOnThenOffAndLeaveTheSettingOff) {
    Engine().BuildHostMenus(app.Object());
    // Drops the modes sent before the toggles, so that the comparison at the end sees just the two
    // toggles.
    host.loggingModes.clear();
    EXPECT_TRUE(Engine().OnTransaction(1458, app.Object()));
    EXPECT_TRUE(app.Host().findItem(1458)->checked);
    // Switching on goes straight to level 2; level 1 is reached only through the setting in these
    // tests.
    EXPECT_EQ(HostLogging(), "2");
    EXPECT_TRUE(Engine().OnTransaction(1458, app.Object()));
    EXPECT_FALSE(app.Host().findItem(1458)->checked);
    EXPECT_EQ(HostLogging(), "0");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Host Logging Turned On", "Host Logging Turned Off"}));
    EXPECT_EQ(host.loggingModes, (std::vector<std::int16_t>{2, 0}));
}

// The toggle goes by the object it is passed. The teller's own bar, which the menu handle routine
// returns, has a proper logging item throughout, yet it is not used instead.
TEST_F(HostMenus, ALoggingToggleWithoutTheLoggingItemDoesNothing) {
    Teller other;
    // Item 1458 is still there but under another text, so the number alone is not enough. The
    // other two objects are one without a menu and a null pointer. The command is answered with
    // true for all three.
    other.Host().setItemText(1458, "Trace");
    plat::MenuObject none;
    for (std::int32_t* object : {other.Object(), reinterpret_cast<std::int32_t*>(&none),
                                 static_cast<std::int32_t*>(nullptr)}) {
        EXPECT_TRUE(Engine().OnTransaction(1458, object));
        EXPECT_EQ(Engine().HostLogLevel(), 0);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(host.loggingModes.empty());
    EXPECT_EQ(HostLogging(), "(none)");
}

TEST_F(HostMenus, TheOnLineCommandTakesTheHostOffLineAndRevivesIt) {
    LogsIn();
    ASSERT_EQ(Engine().Open(), 0);
    // Drops the states reported while opening, so the first entry afterwards belongs to the
    // command.
    app.online.clear();
    EXPECT_TRUE(Engine().OnTransaction(1441, app.Object()));
    // The text names what the command would do next, not the present state: "Activate" while
    // off-line, "Off-Line" while on-line.
    EXPECT_EQ(app.Host().findItem(1441)->text, "Activate &On-Line");
    EXPECT_EQ(Engine().LastStatus(), -2);
    // Reviving logs in again, so the host needs a second login prepared before the command is
    // given.
    LogsIn();
    EXPECT_TRUE(Engine().OnTransaction(1441, app.Object()));
    EXPECT_EQ(Engine().LastStatus(), 0);
    EXPECT_EQ(app.Host().findItem(1441)->text, "&X Off-Line");
    // An assertion, because front and back of an empty vector are undefined. Only the first and
    // last states are fixed, not how many are reported between them.
    ASSERT_FALSE(app.online.empty());
    EXPECT_FALSE(app.online.front());
    EXPECT_TRUE(app.online.back());

    // The off-line version neither goes off-line nor revives.
    COfflineHost offline(&callbacks);
    EXPECT_TRUE(offline.OnTransaction(1441, app.Object()));
    EXPECT_EQ(app.Host().findItem(1441)->text, "&X Off-Line");
}

TEST_F(HostMenus, TheOnLineItemFollowsTheStatusWhenRefreshed) {
    LogsIn();
    ASSERT_EQ(Engine().Open(), 0);
    app.online.clear();
    Engine().RefreshOnLineItem();
    EXPECT_EQ(app.Host().findItem(1441)->text, "&X Off-Line");
    Engine().Close();
    // Sets the wrong text after closing, so that only the refresh can account for the right one.
    app.Host().setItemText(1441, "&X Off-Line");
    Engine().RefreshOnLineItem();
    EXPECT_EQ(app.Host().findItem(1441)->text, "Activate &On-Line");
    // The states from opening were cleared, so these three come from the two refreshes and the
    // close between them.
    EXPECT_EQ(app.online, (std::vector<bool>{true, false, false}));
}

TEST_F(HostMenus, TheHostErrorLogIsPrintedLineByLineThenTenLineFeeds) {
    // Binary mode keeps the mixed line ends as written, and the temporary stream is closed at the
    // end of the statement, before the engine reads the file. The carriage return is dropped, the
    // empty line is kept, and the last line needs no line end.
    std::ofstream(HostLogPath(), std::ios::binary) << "first\r\nsecond\n\nlast";
    EXPECT_TRUE(Engine().OnTransaction(1460, app.Object()));
    EXPECT_EQ(app.printed, (std::vector<std::string>{"first", "second", "", "last", "", "\n\n\n\n\n\n\n\n\n\n"}));
    EXPECT_TRUE(boxes.empty());

    std::filesystem::remove(HostLogPath());
    app.printed.clear();
    EXPECT_TRUE(Engine().OnTransaction(1460, app.Object()));
    EXPECT_TRUE(app.printed.empty());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Host Error log not found!"}));
}

TEST_F(HostMenus, EveryCommandIsKeptAsTheLastInquiryTypeAndAnswered) {
    // The type is the command less 1024: 1425 gives 401, and 0 gives -1024, so the result is
    // signed and not checked for range. Command 1100 is the teller application's own E&xit and is
    // treated alike.
    const struct {
        std::int16_t command;
        std::int16_t type;
    } cases[] = {{1425, 401}, {1426, 402}, {1427, 403}, {1437, 413}, {1440, 416}, {1459, 435}, {1100, 76}, {0, -1024}};
    // The inquiry and hold commands open their dialogs; the teller cancels.
    script("on text \"Account Search\" repeat\n  key Escape\n"
           "on caption \"Loan Inquiry\" repeat\n  key Escape\n"
           "on caption \"Hold\" repeat\n  key Escape\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(Engine().OnTransaction(c.command, app.Object()));
        EXPECT_EQ(Engine().LastInquiryType(), c.type);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(HostMenus, AMenuThatTakesNoMoreStopsTheBuildingWithAMessage) {
    std::string sql =
        "CREATE TABLE SubMenuItems (nOrder INTEGER, nMenuID INTEGER, nMenuPos INTEGER, nChildID INTEGER,"
        " nCommandID INTEGER, strMenuName TEXT, bIsPopup BOOLEAN, bIsSeparator BOOLEAN, bRemoved BOOLEAN,"
        " strDescription TEXT);";
    // Menu 1 already holds E&xit, so 1023 of these 1030 rows fit before the limit of 1024 is
    // reached.
    for (int i = 0; i < 1030; ++i)
        sql += "INSERT INTO SubMenuItems VALUES (0, 1, 99, 0, " + std::to_string(i) + ", 'Item', 0, 0, 0, '');";
    (void)Engine();   // the host codes are read from the sample file
    testing::HostDbFiles files;
    std::filesystem::copy_file(files.fromSql("full.mdb", sql), support::HostDbPath(),
                               std::filesystem::copy_options::overwrite_existing);
    // With level 2 and a changed text, the logging item would be visibly altered if the engine got
    // that far. It keeps its text, so a failed build also skips that step.
    testing::WriteSetting(support::BankIniPath(), "Host Logging", "2");
    app.Host().setItemText(1458, "Host &Logging");
    EXPECT_FALSE(Engine().BuildHostMenus(app.Object()));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Error appending Corvid32 menu with host specific transaction entries.\n"
                              "Please notify your system admin."}));
    EXPECT_EQ(app.bar.subMenu(0)->itemCount(), 1024);
    EXPECT_EQ(app.Host().findItem(1458)->text, "Host &Logging") << "the logging item is not set";
}

using HostMenusDeathTest = HostMenus;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has a second name.
TEST_F(HostMenusDeathTest, ADatabaseErrorEndsTheProcessWithItsMessage) {
    // In this style the child process starts the test program anew and runs this test from its
    // beginning, so the setup below is repeated there and must not depend on earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    (void)Engine();
    testing::HostDbFiles files;
    // A valid database without the SubMenuItems table, put in place after the engine has been
    // created, so the error arises in the building and not earlier.
    std::filesystem::copy_file(files.fromSql("codes.mdb", testing::kHostCodesTable), support::HostDbPath(),
                               std::filesystem::copy_options::overwrite_existing);
    // The statement runs in the child process only. The pattern is matched against what the child
    // writes to standard error, and the exit code must be 1.
    EXPECT_EXIT(Engine().BuildHostMenus(app.Object()), ::testing::ExitedWithCode(1),
                "Errors occurred while building menus from the host.mdb.\n.*Please contact your system "
                "administrator.\n.*SubMenuItems");
}

}  // namespace
}  // namespace marten
