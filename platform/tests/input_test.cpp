/*
 * Sends keys, clicks and focus changes to a live dialog and checks what its controls made of them.
 * Input comes from script lines or from direct input calls in `atInit`, which run before the
 * script acts. The dialog copies its fields, focus and selection when OK or Cancel is heard, so
 * tests end it that way and read plain members afterwards. Two tests do without a dialog run: one
 * asks a window for the child under a point, the other posts key messages straight to the message
 * loop.
 */
#include "platform/ui/input.h"

#include "input_dialog.h"
#include "platform/ui/message_box.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

using testing::InputDialog;
using testing::kCode;
using testing::kDetails;
using testing::kItems;
using testing::kName;

class InputTest : public testing::ScriptedDesktopTest {
protected:
    // Runs the dialog under a rule of these actions.
    int run(InputDialog& d, const std::string& actions) {
        // The rule matches the caption set in inputTemplate. A caller gives only the action lines;
        // they need no indent, and the last may lack its line break.
        script(("on caption \"Input\"\n" + actions).c_str());
        return d.runModal();
    }
    // The middle of a control, in its dialog's client coordinates.
    static Point middleOf(const Window& w) {
        return {w.rect().left + w.rect().width() / 2, w.rect().top + w.rect().height() / 2};
    }
};

TEST_F(InputTest, EachKeyTypesItsCharacterOnceAsOnAUsKeyboard) {
    const struct {
        const char* keys;
        const char* typed;
    } cases[] = {
        {"A Shift+B z", "aBz"},
        {"1 Shift+1 0 shift+0", "1!0)"},
        {"/ . - ,", "/.-,"},
        {"; = [ ] \\ ' `", ";=[]\\'`"},
        {"shift+/ SHIFT+. Shift+- shift+;", "?>_:"},
        {"Space shift+Space", "  "},
        {"ctrl+A ctrl+shift+B Ctrl+1", ""},   // Ctrl with a key types nothing
        {"Shift Ctrl Left Home", ""},          // keys without a character
    };
    for (const auto& c : cases) {
        // A new dialog for each case starts with an empty name, so no text carries over from the
        // case before.
        InputDialog d;
        EXPECT_EQ(run(d, std::string("focus 10\nkey ") + c.keys + "\npress \"OK\"\n"), kIdOk) << c.keys;
        EXPECT_EQ(d.name, c.typed) << c.keys;
    }
}

// A display hands over the keys a person typed ahead all at once: each
// key's character must come before the next key, or a Backspace typed after
// a letter deletes what stood before it.
TEST_F(InputTest, KeysQueuedAtOnceTypeInTheOrderTheyWerePressed) {
    InputDialog d;
    d.atInit = [](InputDialog& dialog) {
        input::focus(*dialog.control(kName));
        // Letters are passed as key codes, which are the capitals; without Shift they type small
        // letters. All eight events are queued before the first is handled. Taken in order they
        // give "a", "ab", "a", "ac"; if Back overtook the characters, the "b" would survive.
        for (std::uint32_t key : {std::uint32_t{'A'}, std::uint32_t{'B'}, vk::Back, std::uint32_t{'C'}}) {
            input::keyDown(dialog, key);
            input::keyUp(dialog, key);
        }
    };
    EXPECT_EQ(run(d, "press \"OK\"\n"), kIdOk);
    EXPECT_EQ(d.name, "ac");
}

TEST_F(InputTest, AControlSeesShiftHeldOnlyBetweenItsKeyDownAndKeyUp) {
    InputDialog d;
    EXPECT_EQ(run(d, "focus 10\nkey Left shift+Left Left\nkey Left\npress \"OK\"\n"), kIdOk);
    // Four Left keys go down, three from the first line and one from the second, and only the
    // second of them carries Shift. A Shift that was not released with its key would show as true
    // in the entries after it.
    EXPECT_EQ(d.shiftAtLeft, (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(input::shiftHeld()) << "released with its key";
    EXPECT_EQ(input::heldModifiers(), input::NoModifier);
}

TEST_F(InputTest, TheControlLosingTheFocusHearsItBeforeTheOneGainingIt) {
    // The dialog opens with the focus on the name; Tab, a click and a
    // script's focus each move it on.
    InputDialog d;
    EXPECT_EQ(run(d, "key Tab\nclick 12\nfocus 10\nfocus 10\npress \"OK\"\n"), kIdOk);
    // The opening gives one entry and each of the three moves gives two, the loss first. The
    // repeated `focus 10` adds nothing because the name already has the focus, and the press of OK
    // does not move it.
    EXPECT_EQ(d.focusLog, (std::vector<std::string>{"gained 10", "lost 10", "gained 11", "lost 11", "gained 12",
                                                   "lost 12", "gained 10"}));
}

TEST_F(InputTest, AClickQueryAnsweredNonzeroSwallowsTheClick) {
    // Each case first puts the focus on the code edit, so an unswallowed click shows by moving it
    // away, and a swallowed one by leaving it on 11. The closing press does not disturb this, as
    // it leaves the focus alone.
    const struct {
        const char* actions;
        std::set<int> swallow;
        int focusAtEnd;
        bool detailsPressed;
    } cases[] = {
        {"focus 11\nclick 10", {}, kName, false},
        {"focus 11\nclick 10", {kName}, kCode, false},
        {"focus 11\nclick 13", {}, kDetails, true},
        {"focus 11\nclick 13", {kDetails}, kCode, false},
        {"focus 11\nclick 12", {kItems}, kCode, false},
    };
    for (const auto& c : cases) {
        InputDialog d;
        d.swallow = c.swallow;
        EXPECT_EQ(run(d, std::string(c.actions) + "\npress \"OK\"\n"), kIdOk) << c.actions;
        // Exactly one question is asked: the click asks the dialog before it acts, while the
        // script's `press` asks nothing.
        ASSERT_EQ(d.asked.size(), 1u) << c.actions;
        EXPECT_EQ(d.focusAtEnd, c.focusAtEnd) << c.actions;
        EXPECT_EQ(std::count(d.commands.begin(), d.commands.end(), kDetails), c.detailsPressed ? 1 : 0) << c.actions;
        if (!c.swallow.empty()) {
            // For the case that clicks the list this is the real check: a swallowed click must not
            // choose an item either.
            EXPECT_EQ(d.selectionAtEnd, -1) << c.actions;
        }
    }
}

TEST_F(InputTest, AClickPlacesTheCaretWhereItFallsInAnEdit) {
    InputDialog d;
    d.atInit = [](InputDialog& self) {
        Window& name = *self.control(kName);
        name.setText("abcdef");
        // Inside the 2-pixel edge and one pixel in, the third character ends here.
        const int x = name.rect().left + 3 + textExtent(name.font(), "abc").cx;
        // The point is where "abc" ends, so the caret should land between "c" and "d", and the X
        // typed later gives "abcXdef".
        input::click(self, {x, middleOf(name).y});
    };
    EXPECT_EQ(run(d, "focus 11\nwait 10\ntype \"X\"\npress \"OK\"\n"), kIdOk);
    EXPECT_EQ(d.code, "X") << "the script's focus came after the click";
    InputDialog again;
    // The handler captures nothing and works on the dialog it is passed, so it can serve a second
    // one. This run has no `focus` line: the X reaches the name only if the click itself gave it
    // the focus.
    again.atInit = d.atInit;
    EXPECT_EQ(run(again, "type \"X\"\npress \"OK\"\n"), kIdOk);
    EXPECT_EQ(again.name, "abcXdef");
}

TEST_F(InputTest, AClickChoosesTheListItemUnderIt) {
    const struct {
        std::vector<int> rows;   // clicked, in order (3 is below the last item)
        int selection;
        int notices;
    } cases[] = {
        {{0}, 0, 1}, {{1}, 1, 1}, {{2}, 2, 1}, {{2, 0}, 0, 2},
        {{1, 1}, 1, 2},   // the item already selected is chosen again, and heard
        {{3}, -1, 0},
    };
    for (const auto& c : cases) {
        InputDialog d;
        d.atInit = [&c](InputDialog& self) {
            const Window& list = *self.control(kItems);
            const int line = lineHeight(list.font());
            // Aims at the middle of a row, past the list's 2-pixel edge. With a line height of 16,
            // row 1 is hit 2 + 16 + 8 = 26 pixels below the top, and row 3 at 58, under the three
            // items, which end at 50.
            for (int row : c.rows) input::click(self, {list.rect().left + 10, list.rect().top + 2 + row * line + line / 2});
        };
        EXPECT_EQ(run(d, "press \"OK\"\n"), kIdOk);
        EXPECT_EQ(d.selectionAtEnd, c.selection) << c.rows.size();
        EXPECT_EQ(d.selectionNotices, c.notices) << c.rows.size();
        // Holds for the click below the last item too: it selects nothing and sends no notice, yet
        // the list takes the focus.
        EXPECT_EQ(d.focusAtEnd, kItems);
    }
}

TEST_F(InputTest, AButtonIsPressedOnlyWhenReleasedOverIt) {
    const struct {
        const char* what;
        Point down;   // from the middle of the button
        Point up;
        bool pressed;
    } cases[] = {
        {"down and up in the middle", {0, 0}, {0, 0}, true},
        {"up on the next control", {0, 0}, {0, -30}, false},
        {"down beside it, up on it", {0, -30}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        InputDialog d;
        d.atInit = [&c](InputDialog& self) {
            const Point m = middleOf(*self.control(kDetails));
            // Down and up are sent separately so that they can fall on different points; the
            // 30-pixel offset puts one of them above the button.
            input::mouseDown(self, {m.x + c.down.x, m.y + c.down.y});
            input::mouseUp(self, {m.x + c.up.x, m.y + c.up.y});
        };
        EXPECT_EQ(run(d, "press \"OK\"\n"), kIdOk);
        // Details leaves the dialog open, so its command is counted here even though the script's
        // OK is what ends the run.
        EXPECT_EQ(std::count(d.commands.begin(), d.commands.end(), kDetails), c.pressed ? 1 : 0) << c.what;
    }
}

TEST_F(InputTest, AnEditTellsItsParentOfEachChangeAPersonMakesAndOfNoneFromCode) {
    const struct {
        const char* actions;
        std::vector<int> changes;
    } cases[] = {
        {"  focus 10\n  type \"ab\"\n", {kName, kName}},
        // A key that changes nothing (Left, Back at the start) tells nothing.
        {"  focus 10\n  key Left Back\n", {}},
        {"  focus 10\n  type \"ab\"\n  key Back\n", {kName, kName, kName}},
        // The clipboard keys come back as Cut and Paste: one notice each.
        {"  focus 10\n  key ctrl+X\n  key ctrl+V\n", {kName, kName}},
        // A password edit tells too, without its text ever being copied.
        {"  focus 11\n  type \"pw\"\n", {kCode, kCode}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        InputDialog d;
        // Text set from code tells nobody; it starts selected, for the cut.
        d.atInit = [](InputDialog& dlg) {
            dlg.control(kName)->setText("from code");
            // Nine is the length of "from code", so all of it is selected. The first letter typed
            // replaces it in one change, which is why "ab" makes two notices and not three; ctrl+X
            // likewise has something to cut, and ctrl+V something to put back.
            dlg.controlAs<EditControl>(kName)->setSelection(0, 9);
        };
        run(d, std::string(c.actions) + "  press \"Cancel\"\n");
        // An exact comparison also proves the silent part: the setText above ran in the same
        // dialog and must have left no entry.
        EXPECT_EQ(d.editChanges, c.changes);
    }
}

TEST(HitTest, AClickReachesTheFirstVisibleEnabledChildUnderThePoint) {
    Window top(WindowClass::Dialog, nullptr, 0, "Hits", 0, {0, 0, 200, 100});
    // The top window is hidden as well, yet its children are still found: childAt goes by the
    // state of the children, not by that of the window it is asked on.
    top.show(false);
    StaticControl plain(&top, 1, "plain", {10, 10, 50, 30});
    StaticControl hidden(&top, 2, "hidden", {60, 10, 100, 30});
    hidden.show(false);
    StaticControl disabled(&top, 3, "disabled", {110, 10, 150, 30});
    disabled.enable(false);
    // This child has the same rectangle as `under` and is created before it. A click at (20, 60)
    // must pass over it, being hidden, and reach number 5.
    StaticControl hiddenOver(&top, 4, "hidden over", {10, 50, 50, 90});
    hiddenOver.show(false);
    StaticControl under(&top, 5, "under", {10, 50, 50, 90});
    const struct {
        Point point;
        int hit;   // 0: none
    } cases[] = {
        {{20, 20}, 1},  {{10, 10}, 1},   {{49, 29}, 1},  {{50, 20}, 0},  {{20, 30}, 0},  {{9, 20}, 0},
        {{70, 20}, 0},  {{120, 20}, 0},  {{20, 60}, 5},  {{199, 99}, 0}, {{-5, -5}, 0},  {{500, 20}, 0},
    };
    for (const auto& c : cases) {
        Window* hit = top.childAt(c.point);
        EXPECT_EQ(hit ? hit->controlId() : 0, c.hit) << c.point.x << "," << c.point.y;
    }
}

TEST(HeldModifiers, FollowTheModifierKeysAsTheLoopHandsThemOut) {
    // Posted is not yet held: a handler reads what was held when its own key
    // went down, however far the source has gone on.
    MessageLoop& loop = messageLoop();
    // The messages carry window handle 0, so no control is involved: the held state is kept as the
    // loop gives the messages out.
    loop.post({0, msg::KeyDown, vk::Shift, kShiftDown});
    // Alt comes as a system key message with the code vk::Menu, as in Windows, so both the
    // ordinary and the system messages have to be followed.
    loop.post({0, msg::SysKeyDown, vk::Menu, kAltDown});
    loop.post({0, msg::KeyDown, vk::Control, kCtrlDown});
    EXPECT_EQ(input::heldModifiers(), input::NoModifier);
    // Takes out the Shift message alone; the other two are still queued, so only Shift may count
    // as held.
    loop.get();
    EXPECT_EQ(input::heldModifiers(), input::Shift);
    loop.dispatchPending();
    EXPECT_EQ(input::heldModifiers(), input::Shift | input::Alt | input::Ctrl);
    loop.post({0, msg::KeyUp, vk::Shift, 0});
    loop.post({0, msg::SysKeyUp, vk::Menu, 0});
    loop.post({0, msg::KeyUp, 'A', 0});   // no modifier: changes nothing
    loop.dispatchPending();
    EXPECT_EQ(input::heldModifiers(), input::Ctrl);
    // Ctrl is released last, which also leaves no modifier held for whatever runs after this test.
    loop.post({0, msg::KeyUp, vk::Control, 0});
    loop.dispatchPending();
    EXPECT_EQ(input::heldModifiers(), input::NoModifier);
}

TEST_F(InputTest, AltWithAMnemonicPressesItsButtonOrFocusesTheControlAfterItsLabel) {
    // Details does not end the dialog, so the cases that stay open finish with Escape. Pressing a
    // button by its mnemonic leaves the focus on the name, whereas alt+N belongs to the label
    // "&Name:", which cannot take the focus and hands it to the next control, the name edit.
    const struct {
        const char* actions;
        int result;
        int focusAtEnd;
        bool detailsPressed;
    } cases[] = {
        {"key alt+O", kIdOk, kName, false},
        {"key ALT+o", kIdOk, kName, false},
        {"key alt+D\nkey Escape", kIdCancel, kName, true},
        {"focus 11\nkey alt+N\nkey Escape", kIdCancel, kName, false},
        {"key alt+Z\nkey Escape", kIdCancel, kName, false},   // no control has Z: a beep and nothing typed
    };
    for (const auto& c : cases) {
        InputDialog d;
        EXPECT_EQ(run(d, c.actions), c.result) << c.actions;
        EXPECT_EQ(d.focusAtEnd, c.focusAtEnd) << c.actions;
        // The letter of an Alt combination must not be typed as well, whether or not a control
        // answers to it.
        EXPECT_EQ(d.name, "") << c.actions;
        EXPECT_EQ(std::count(d.commands.begin(), d.commands.end(), kDetails), c.detailsPressed ? 1 : 0) << c.actions;
    }
    EXPECT_NE(transcriptText().find("\"event\":\"beep\""), std::string::npos);
}

TEST_F(InputTest, AltWithAMnemonicAnswersAMessageBox) {
    const struct {
        const char* key;
        MessageButtons buttons;
        MessageResult answer;
    } cases[] = {
        {"alt+N", MessageButtons::YesNo, MessageResult::No},
        {"alt+y", MessageButtons::YesNo, MessageResult::Yes},
        {"alt+R", MessageButtons::AbortRetryIgnore, MessageResult::Retry},
        {"alt+I", MessageButtons::AbortRetryIgnore, MessageResult::Ignore},
    };
    for (const auto& c : cases) {
        // The rule picks the box by its class instead of its caption. Its only action is the key,
        // so the answer has to come from the button whose mnemonic it is.
        script((std::string("on class messagebox\n  key ") + c.key + "\n").c_str());
        EXPECT_EQ(messageBox({"Go on?", "Question", MessageIcon::Question, c.buttons, 0}), c.answer) << c.key;
    }
}

TEST_F(InputTest, TheTranscriptNamesKeysWithTheirModifiersAndClicksByTheirTarget) {
    // Modifiers are written in a fixed order and spelling, so `shift+ctrl+End` is logged as
    // Ctrl+Shift+End, and two strokes of one `key` action share a line. A click is logged by the
    // target the script gave, be it the id 1 or the caption "OK", though both mean the same
    // button.
    const struct {
        const char* actions;
        const char* line;
    } cases[] = {
        {"key shift+Left\nkey alt+O", "\"action\":\"key\",\"target\":\"Shift+Left\""},
        {"key alt+O", "\"action\":\"key\",\"target\":\"Alt+O\""},
        {"key shift+ctrl+End Shift+Tab\nkey Escape", "\"action\":\"key\",\"target\":\"Ctrl+Shift+End Shift+Tab\""},
        {"click 1", "\"action\":\"click\",\"target\":\"1\""},
        {"click \"OK\"", "\"action\":\"click\",\"target\":\"OK\""},
    };
    for (const auto& c : cases) {
        InputDialog d;
        const int result = run(d, c.actions);
        // The expected result is read off the actions: those with Escape end in Cancel, the others
        // press OK by key or click.
        EXPECT_EQ(result, std::string(c.actions).find("Escape") == std::string::npos ? kIdOk : kIdCancel) << c.actions;
        const std::string t = transcriptText();
        EXPECT_NE(t.find(c.line), std::string::npos) << t;
    }
}

TEST_F(InputTest, AClickWaitsForItsControlToBeEnabled) {
    InputDialog d;
    d.atInit = [](InputDialog& self) {
        self.control(kIdOk)->enable(false);
        // The button is enabled only when this timer fires, 500 ms on the driven clock. The
        // script's click comes due long before that, so it has to wait; the elapsed time checked
        // at the end shows that it did.
        messageLoop().setTimer(self.handle(), 9, 500);
    };
    d.onTick = [](InputDialog& self) { self.control(kIdOk)->enable(true); };
    const std::uint32_t start = clock.tickCount();
    EXPECT_EQ(run(d, "click \"OK\"\n"), kIdOk);
    EXPECT_GE(clock.tickCount() - start, 500u);
}

}  // namespace
}  // namespace plat
