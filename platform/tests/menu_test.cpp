/*
 * Builds small menu trees and checks how items are reached by position, by command and by handle,
 * and what each change writes to the transcript. MenuBar gives the tests one fixed tree, so the
 * positions and commands they use all refer to it. The plain tests need no desktop. Those on
 * MenuTranscript call script() first, then build and change the menu, and read transcriptText()
 * last. Each transcript line is cut down to what starts at its "event" key before it is compared.
 */
#include "platform/ui/menu.h"

#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace plat {
namespace {

// A menu bar as the teller application's: File, ..., and a sixth menu with
// the on-line and logging items behind a separator.
struct MenuBar {
    Menu bar;
    MenuBar() {
        bar.appendPopup("&File").appendCommand(100, "E&xit");
        // These four take positions 1 to 4 after File at 0, which puts the host menu at position
        // 5, the number the tests pass to subMenu().
        for (const char* name : {"&Edit", "&Teller", "&Drawer", "&Reports"}) bar.appendPopup(name);
        Menu& host = bar.appendPopup("&Host");
        // Inside the host menu the positions are 0 for command 1441, 1 for the separator and 2 for
        // command 1458.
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
    // Six items have positions 0 to 5, so 6 is the first one past the end. It must give null, as a
    // negative position does.
    EXPECT_EQ(m.bar.subMenu(6), nullptr);
    EXPECT_EQ(m.bar.subMenu(-1), nullptr);
    EXPECT_EQ(m.bar.subMenu(5)->subMenu(0), nullptr) << "a command opens no menu";

    ASSERT_NE(m.bar.findItem(1441), nullptr);
    // Compares addresses: the search from the bar must lead to the very item held by the sub-menu,
    // not to a copy, or a change made through it would be lost.
    EXPECT_EQ(m.bar.findItem(1441), m.bar.subMenu(5)->itemAt(0));
    EXPECT_EQ(m.bar.findItem(0), nullptr) << "separators and popups have no command";
    EXPECT_EQ(m.bar.findItem(9999), nullptr);
}

TEST(Menu, TextAndCheckMarkChangeByCommandAndAnUnknownCommandChangesNothing) {
    MenuBar m;
    EXPECT_TRUE(m.bar.setItemText(1441, "&X Off-Line"));
    EXPECT_EQ(m.bar.subMenu(5)->itemAt(0)->text, "&X Off-Line");
    // checkItem() returns the mark as it was before the call. The first call finds it clear and
    // gives false, the second finds it set and gives true.
    EXPECT_EQ(m.bar.checkItem(1458, true), std::optional<bool>(false));
    EXPECT_EQ(m.bar.checkItem(1458, true), std::optional<bool>(true));
    EXPECT_TRUE(m.bar.findItem(1458)->checked);

    EXPECT_FALSE(m.bar.setItemText(1442, "x"));
    // An empty optional keeps an unknown command apart from a known item that was unchecked, which
    // gives false.
    EXPECT_EQ(m.bar.checkItem(1442, true), std::nullopt);
}

TEST(Menu, AnAddressIsAMenuOnlyWhileThatMenuLives) {
    // Declared outside the block so that the address can still be asked about after the bar is
    // destroyed.
    void* handle = nullptr;
    int notAMenu = 0;
    {
        MenuBar m;
        handle = m.bar.handle();
        EXPECT_EQ(Menu::fromHandle(handle), &m.bar);
        // A sub-menu's own address serves as its handle, and menus inside a bar are known by
        // handle just as the bar is.
        EXPECT_EQ(Menu::fromHandle(m.bar.subMenu(5)), m.bar.subMenu(5));
        EXPECT_EQ(Menu::fromHandle(&notAMenu), nullptr);
        EXPECT_EQ(Menu::fromHandle(nullptr), nullptr);
    }
    // The bar is gone here, so the answer has to come from the address alone, without reading what
    // it points to.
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
    // The quotation marks in the text must come out escaped, so that the line stays valid JSON.
    m.bar.setItemText(1441, "Activate \"&On-Line\"");
    // No item has command 7, so this adds nothing to the transcript.
    m.bar.setItemText(7, "nobody");
    const std::string text = transcriptText();
    // The appends that built the bar come after script() too, yet they have no line here:
    // appending is silent, while insertItem() is recorded.
    const std::vector<std::string> expected = {
        R"("event":"menu-item","item":1441,"text":"&X Off-Line","checked":false})",
        R"("event":"menu-item","item":1458,"text":"&Logging","checked":true})",
        R"("event":"menu-item","item":1441,"text":"Activate \"&On-Line\"","checked":false})",
    };
    std::vector<std::string> lines;
    // Takes the text up to each newline; a last piece without a newline would be left out.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        lines.push_back(line.substr(line.find(",\"event\"") + 1));
    }
    EXPECT_EQ(lines, expected) << text;
}

// The menu lines of a transcript, each from its "event" on.
std::vector<std::string> eventsOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        // The search finds the comma before "event" and the 1 steps over it. When nothing is
        // found, npos + 1 wraps round to 0, so the line is kept whole and shows up in a failed
        // comparison.
        lines.push_back(line.substr(line.find(",\"event\"") + 1));
    }
    return lines;
}

// Runs each change on a fresh bar and checks three things: what the call returned, the lines it
// wrote and the texts left in the host menu.
TEST_F(MenuTranscript, EachItemInsertedReplacedOrRemovedIsOneLine) {
    struct Case {
        const char* what;
        // Returns true when the call did what the case expects. The two cases about missing items
        // negate the result, so there true means that the call refused.
        std::function<bool(Menu& host)> change;
        std::vector<std::string> lines;
        std::vector<std::string> itemsAfter;   // the host menu's texts
    };
    auto command = [](int id, const char* text) { return MenuItem{id, text, 0, false, nullptr}; };
    // The recorded position is where the item ended up, not what was asked for: inserting at 9
    // into three items is written as 3. A replacement records the new item and a removal the old
    // one.
    const Case cases[] = {
        {"a command inserted before the separator",
         [&](Menu& host) { return host.insertItem(1, command(1460, "&Print Log")).id == 1460; },
         {R"("event":"menu-insert","position":1,"kind":"command","item":1460,"text":"&Print Log"})"},
         {"Activate &On-Line", "&Print Log", "", "&Logging"}},
        {"a position past the end appends",
         [&](Menu& host) { return host.insertItem(9, command(1459, "Log &Next")).id == 1459; },
         {R"("event":"menu-insert","position":3,"kind":"command","item":1459,"text":"Log &Next"})"},
         {"Activate &On-Line", "", "&Logging", "Log &Next"}},
        {"a popup inserted opens a menu of its own",
         [&](Menu& host) {
             return host.insertItem(0, MenuItem{0, "&Inquiries", menuflag::Popup, false, nullptr}).popup != nullptr;
         },
         {R"("event":"menu-insert","position":0,"kind":"popup","item":0,"text":"&Inquiries"})"},
         {"&Inquiries", "Activate &On-Line", "", "&Logging"}},
        {"a separator inserted",
         [&](Menu& host) { return host.insertItem(0, MenuItem{0, "", menuflag::Separator, false, nullptr}).id == 0; },
         {R"("event":"menu-insert","position":0,"kind":"separator","item":0,"text":""})"},
         {"", "Activate &On-Line", "", "&Logging"}},
        {"an item replaced in place",
         [&](Menu& host) { return host.replaceItem(2, command(1461, "&Trace")); },
         {R"("event":"menu-replace","position":2,"kind":"command","item":1461,"text":"&Trace"})"},
         {"Activate &On-Line", "", "&Trace"}},
        {"an item removed, as it stood",
         [&](Menu& host) { return host.removeItem(0); },
         {R"("event":"menu-remove","position":0,"kind":"command","item":1441,"text":"Activate &On-Line"})"},
         {"", "&Logging"}},
        {"no item to replace: nothing changes", [&](Menu& host) { return !host.replaceItem(3, command(1, "x")); }, {},
         {"Activate &On-Line", "", "&Logging"}},
        {"no item to remove: nothing changes", [&](Menu& host) { return !host.removeItem(-1) && !host.removeItem(3); },
         {}, {"Activate &On-Line", "", "&Logging"}},
    };
    for (const Case& c : cases) {
        // Started again for each case, so that the transcript holds the lines of this case alone.
        script("");
        MenuBar m;
        Menu& host = *m.bar.subMenu(5);
        EXPECT_TRUE(c.change(host)) << c.what;
        EXPECT_EQ(eventsOf(transcriptText()), c.lines) << c.what;
        std::vector<std::string> texts;
        // A separator adds an empty string, which keeps its place visible in the expected lists.
        for (int i = 0; i < host.itemCount(); ++i) texts.push_back(host.itemAt(i)->text);
        EXPECT_EQ(texts, c.itemsAfter) << c.what;
    }
}

TEST_F(MenuTranscript, AnItemReplacedOrRemovedIsNoLongerFoundByItsCommand) {
    script("");
    MenuBar m;
    Menu& host = *m.bar.subMenu(5);
    ASSERT_TRUE(host.replaceItem(0, MenuItem{1500, "&New", 0, false, nullptr}));
    EXPECT_EQ(m.bar.findItem(1441), nullptr);
    EXPECT_FALSE(m.bar.setItemText(1441, "&X Off-Line"));
    // The replacement is reached from the bar by its new command, so the search follows the items
    // as they stand now.
    ASSERT_TRUE(m.bar.setItemText(1500, "&Newer"));
    // host refers to the menu that goes with this item, so it must not be used from here on.
    ASSERT_TRUE(m.bar.removeItem(5));   // the whole host menu
    EXPECT_EQ(m.bar.findItem(1500), nullptr);
    EXPECT_EQ(m.bar.itemCount(), 5);
}

}  // namespace
}  // namespace plat
