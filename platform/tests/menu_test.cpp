#include "platform/ui/menu.h"

#include "scripted_desktop.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// A menu bar as the teller application's: File, ..., and a sixth menu with
// the on-line and logging items behind a separator.
struct MenuBar {
    Menu bar;
    MenuBar() {
        bar.appendPopup("&File").appendCommand(100, "E&xit");
        for (const char* name : {"&Edit", "&Teller", "&Drawer", "&Reports"}) bar.appendPopup(name);
        Menu& host = bar.appendPopup("&Host");
        host.appendCommand(1441, "Activate &On-Line");
        host.appendSeparator();
        host.appendCommand(1458, "&Logging");
    }
};

TEST(Menu, ItemsAreFoundByPositionAndByCommandThroughTheSubMenus) {
    MenuBar m;
    EXPECT_EQ(m.bar.itemCount(), 6);
    ASSERT_NE(m.bar.subMenu(5), nullptr);
    EXPECT_EQ(m.bar.subMenu(5)->itemCount(), 3);
    EXPECT_EQ(m.bar.subMenu(5)->itemAt(1)->flags & menuflag::Separator, menuflag::Separator);
    EXPECT_EQ(m.bar.subMenu(6), nullptr);
    EXPECT_EQ(m.bar.subMenu(-1), nullptr);
    EXPECT_EQ(m.bar.subMenu(5)->subMenu(0), nullptr) << "a command opens no menu";

    ASSERT_NE(m.bar.findItem(1441), nullptr);
    EXPECT_EQ(m.bar.findItem(1441), m.bar.subMenu(5)->itemAt(0));
    EXPECT_EQ(m.bar.findItem(0), nullptr) << "separators and popups have no command";
    EXPECT_EQ(m.bar.findItem(9999), nullptr);
}

TEST(Menu, TextAndCheckMarkChangeByCommandAndAnUnknownCommandChangesNothing) {
    MenuBar m;
    EXPECT_TRUE(m.bar.setItemText(1441, "&X Off-Line"));
    EXPECT_EQ(m.bar.subMenu(5)->itemAt(0)->text, "&X Off-Line");
    EXPECT_EQ(m.bar.checkItem(1458, true), std::optional<bool>(false));
    EXPECT_EQ(m.bar.checkItem(1458, true), std::optional<bool>(true));
    EXPECT_TRUE(m.bar.findItem(1458)->checked);

    EXPECT_FALSE(m.bar.setItemText(1442, "x"));
    EXPECT_EQ(m.bar.checkItem(1442, true), std::nullopt);
}

TEST(Menu, AnAddressIsAMenuOnlyWhileThatMenuLives) {
    void* handle = nullptr;
    int notAMenu = 0;
    {
        MenuBar m;
        handle = m.bar.handle();
        EXPECT_EQ(Menu::fromHandle(handle), &m.bar);
        EXPECT_EQ(Menu::fromHandle(m.bar.subMenu(5)), m.bar.subMenu(5));
        EXPECT_EQ(Menu::fromHandle(&notAMenu), nullptr);
        EXPECT_EQ(Menu::fromHandle(nullptr), nullptr);
    }
    EXPECT_EQ(Menu::fromHandle(handle), nullptr);
}

class MenuTranscript : public testing::ScriptedDesktopTest {};

TEST_F(MenuTranscript, EachChangeOfTextOrCheckMarkIsOneLine) {
    script("");
    MenuBar m;
    m.bar.setItemText(1441, "&X Off-Line");
    m.bar.setItemText(1441, "&X Off-Line");   // no change: no line
    m.bar.checkItem(1458, true);
    m.bar.checkItem(1458, true);              // no change: no line
    m.bar.setItemText(1441, "Activate \"&On-Line\"");
    m.bar.setItemText(7, "nobody");
    const std::string text = transcriptText();
    const std::vector<std::string> expected = {
        R"("event":"menu-item","item":1441,"text":"&X Off-Line","checked":false})",
        R"("event":"menu-item","item":1458,"text":"&Logging","checked":true})",
        R"("event":"menu-item","item":1441,"text":"Activate \"&On-Line\"","checked":false})",
    };
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        lines.push_back(line.substr(line.find(",\"event\"") + 1));
    }
    EXPECT_EQ(lines, expected) << text;
}

}  // namespace
}  // namespace plat
