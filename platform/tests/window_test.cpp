/*
 * Drives the edit, list box and combo box controls directly and checks the text, selection, scroll
 * position, font and parent notices that result. The list tests share a fixture whose parent
 * stores the Command messages it gets. A key goes straight into a control's handler, and the test
 * then takes the notice from the parent, which empties the store. At most one message may be
 * waiting at each look, so a test looks after each step that might notify.
 */
#include "platform/ui/window.h"

#include "platform/loop/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace plat {
namespace {

TEST(EditControl, TypingAfterTheTextWasSetShorterStaysInsideIt) {
    EditControl edit(nullptr, 1, 0, {});
    edit.setText("0123456789");
    edit.setSelection(10, 10);
    edit.setText("ab");   // set by the program: the caret is now past the end
    edit.typeChar('c');
    EXPECT_EQ(edit.text(), "abc");
    Message back{edit.handle(), msg::KeyDown, vk::Back, 0};
    // The same case for deletion, through the message path: the text shrinks from three characters
    // to one, and Back must still remove the one left.
    edit.setText("x");
    edit.handleMessage(back);
    EXPECT_EQ(edit.text(), "");
}

// A dialog-class parent that keeps the Commands it hears.
class Listener : public Window {
public:
    Listener() : Window(WindowClass::Dialog, nullptr, 0, "Lists", 0, {0, 0, 300, 200}) {}
    void handleMessage(const Message& m) override {
        if (m.id == msg::Command) heard.push_back(m);
    }
    std::vector<Message> heard;
};

class ListTest : public ::testing::Test {
protected:
    // The notice the parent heard since the last look, if any.
    std::optional<Message> notice() {
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value. With two messages the test fails but runs on with the first, and both are
        // cleared.
        EXPECT_LE(parent.heard.size(), 1u);
        if (parent.heard.empty()) return std::nullopt;
        Message m = parent.heard.front();
        parent.heard.clear();
        return m;
    }
    void key(Window& w, std::uint32_t k) { w.handleMessage({w.handle(), msg::KeyDown, k, 0}); }

    // As a fixture member it outlives the controls, which are locals of the test bodies and hold a
    // pointer to it.
    Listener parent;
};

TEST_F(ListTest, KeysMoveAListBoxsSelectionAndEachMoveIsNoticed) {
    const struct {
        // -1 is no selection, from which Down and Up both go to item 0. The ends do not wrap: Down
        // from 3 stays at 3.
        int from;
        std::uint32_t key;
        int to;   // the same as from: no move, no notice
    } cases[] = {
        {-1, vk::Down, 0}, {-1, vk::Up, 0}, {0, vk::Down, 1}, {1, vk::Up, 0},  {0, vk::Up, 0},
        {3, vk::Down, 3},  {2, vk::Home, 0}, {0, vk::Home, 0}, {1, vk::End, 3}, {3, vk::End, 3},
        {1, vk::Left, 1},  {1, vk::Space, 1},
    };
    for (const auto& c : cases) {
        ListBoxControl list(&parent, 0x1234, {10, 10, 110, 60});
        list.setItems({"A:", "C:", "D:", "F:"});
        list.select(c.from);
        EXPECT_FALSE(notice()) << "a selection from code is no person's choice";
        key(list, c.key);
        EXPECT_EQ(list.selection(), c.to) << c.from << " key " << c.key;
        EXPECT_EQ(list.text(), c.to < 0 ? "" : list.items()[static_cast<std::size_t>(c.to)]);
        auto m = notice();
        ASSERT_EQ(m.has_value(), c.to != c.from) << c.from << " key " << c.key;
        if (m) {
            // The control's id is in the low word and the notification code in the high word.
            EXPECT_EQ(m->wParam, 0x1234u | (notify::SelectionChange << 16));
            EXPECT_EQ(m->lParam, static_cast<std::intptr_t>(list.handle()));
        }
    }
}

TEST_F(ListTest, AnEmptyListBoxIgnoresKeysAndNewItemsClearTheSelection) {
    ListBoxControl list(&parent, 7, {10, 10, 110, 60});
    key(list, vk::Down);
    EXPECT_EQ(list.selection(), -1);
    EXPECT_FALSE(notice());
    list.setItems({"one", "two"});
    list.select(1);
    EXPECT_EQ(list.text(), "two");
    list.select(2);   // out of range: nothing changes
    EXPECT_EQ(list.selection(), 1);
    list.setItems({"three"});
    EXPECT_EQ(list.selection(), -1);
    EXPECT_EQ(list.text(), "");
    EXPECT_FALSE(notice());
}

TEST_F(ListTest, TheListScrollsSoThatTheSelectionShows) {
    // 4 + 3 rows of 13 pixels (the dialog font) and a few pixels over: three rows show.
    ListBoxControl list(&parent, 7, {0, 0, 100, 4 + 3 * 13 + 5});
    list.setItems({"0", "1", "2", "3", "4", "5", "6"});
    // The steps build on each other. Selecting 3 with rows 0 to 2 showing scrolls just far enough,
    // to top 1; 5 and 4 already show under top 4, so nothing moves; 3 lies above and becomes the
    // top.
    const struct {
        int select;
        int top;
    } steps[] = {{0, 0}, {2, 0}, {3, 1}, {6, 4}, {5, 4}, {4, 4}, {3, 3}, {0, 0}, {-1, 0}};
    for (const auto& s : steps) {
        list.select(s.select);
        EXPECT_EQ(list.topIndex(), s.top) << "after selecting " << s.select;
    }
    list.select(6);
    const FontSpec tiny{"Courier", 3};
    ASSERT_LE(7 * lineHeight(tiny), 4 + 3 * 13 + 5 - 4) << "rows small enough for all seven";
    // The top row was 4 until here, so the font change itself must bring it back, with no new
    // selection.
    list.setFont(tiny);   // all seven show, from the top
    EXPECT_EQ(list.topIndex(), 0);
}

TEST_F(ListTest, AComboBoxNoticesOnlyTheMovesAKeyMakes) {
    ComboBoxControl combo(&parent, 40, {10, 10, 110, 100});
    combo.addItem("Corvid");
    combo.addItem("Avocet");
    combo.select(0);
    EXPECT_FALSE(notice());
    key(combo, vk::Down);
    auto m = notice();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->wParam, 40u | (notify::SelectionChange << 16));
    key(combo, vk::Down);   // already the last
    EXPECT_EQ(combo.selection(), 1);
    EXPECT_FALSE(notice());
    key(combo, vk::Up);
    EXPECT_EQ(combo.text(), "Corvid");
    EXPECT_TRUE(notice());
}

TEST_F(ListTest, ANegativeIdTravelsAsItsLowWord) {
    // As 32 bits, -1 is 0xFFFFFFFF: unmasked, its high word would overwrite the notification code.
    ListBoxControl list(&parent, -1, {10, 10, 110, 60});
    list.setItems({"a", "b"});
    key(list, vk::Down);
    auto m = notice();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->wParam, 0xFFFFu | (notify::SelectionChange << 16)) << "the id must not spill into the code";
}

TEST(WindowFont, AWindowsOwnFontHoldsForItAndItsChildren) {
    Window top(WindowClass::Dialog, nullptr, 0, "Top", 0, {0, 0, 100, 100});
    Window group(WindowClass::Static, &top, 1, "", 0, {0, 0, 50, 50});
    StaticControl label(&group, 2, "text", {0, 0, 40, 20});
    EXPECT_EQ(label.font().face, "MS Sans Serif");
    // Set after the label was made, yet the label follows, as it has no font of its own.
    group.setFont({"Times New Roman", 16});
    EXPECT_EQ(label.font().face, "Times New Roman");
    EXPECT_EQ(label.font().points, 16);
    EXPECT_EQ(top.font().face, "MS Sans Serif") << "a child's font is not its parent's";
    label.setFont({"MS Sans Serif", 10});
    EXPECT_EQ(label.font().points, 10);
    EXPECT_EQ(group.font().points, 16);
}

}  // namespace
}  // namespace plat
