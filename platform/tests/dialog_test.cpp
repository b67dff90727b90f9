/*
 * Runs modal dialogs and message boxes on a scripted desktop and checks how they end, which
 * handlers hear what, and how their controls are made. A test sets its script first, because
 * runModal and messageBox return only when the window has been ended; the script's keys, presses
 * and waits then reach the dialog through its message loop. Results are read from the return code,
 * from what the handlers recorded and from the transcript. Nested loops are a recurring case: a
 * handler that pumps messages can be entered again before it has returned.
 */
#include "platform/ui/dialog.h"

#include "platform/ui/message_box.h"
#include "input_dialog.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {
namespace {

using testing::ChoiceDialog;
using testing::EntryDialog;
using testing::entryTemplate;
using testing::kDriveList;

class DialogTest : public testing::ScriptedDesktopTest {};

TEST_F(DialogTest, TemplatesAreLaidOutInDialogUnitsOfTheirFont) {
    EntryDialog d;
    // Four horizontal units make one base width of 6 pixels and eight vertical units one base
    // height of 13. So 200 by 60 units are 300 by 97 pixels, the 97.5 being cut by the integer
    // division.
    EXPECT_EQ(d.rect().width(), 200 * 6 / 4);
    EXPECT_EQ(d.rect().height(), 60 * 13 / 8);
    EXPECT_EQ(d.pixelsX(50), 75);
    // 22 * 13 / 8 is 35.75, and it is cut to 35, not rounded to 36.
    EXPECT_EQ(d.pixelsY(22), 35);
    d.setFont({"Courier", 10});
    EXPECT_EQ(d.font().face, "Courier");
    EXPECT_EQ(d.pixelsX(50), 75) << "the template's font stays the measure of its units";
    const FontSpec courier{"Courier", 10};
    // Both strings have five characters, so in a fixed-pitch font they are equally wide.
    EXPECT_EQ(textExtent(courier, "12345"), textExtent(courier, "WWiii")) << "Courier is fixed-pitch";
}

TEST(DialogBaseUnits, TheDialogFontMeasuresAsTheTemplatesAssume) {
    // Windows gives "MS Sans Serif" 8 pt base units of 6 x 13, and the
    // templates' pixel sizes follow from them.
    EXPECT_EQ(dialogBaseUnits({"MS Sans Serif", 8}), (Size{6, 13}));
    // The rule itself: half the average width of the 52 letters, rounded, and the line.
    for (const FontSpec& f : {FontSpec{"MS Sans Serif", 10, 700}, FontSpec{"Times New Roman", 16}, FontSpec{"Courier", 10}}) {
        const Size letters = textExtent(f, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        const Size units = dialogBaseUnits(f);
        // Checks that cx is letters.cx / 52 rounded to the nearest pixel, without dividing:
        // rounding is off by at most a half, which is 26 once multiplied by 52. With letters 320
        // wide, cx would be 6, and 312 is 8 away.
        EXPECT_LE(std::abs(units.cx * 52 - letters.cx), 26) << f.face << " " << f.points;
        EXPECT_EQ(units.cy, lineHeight(f)) << f.face;
    }
    EXPECT_GT(dialogBaseUnits({"MS Sans Serif", 8, 700}).cx, dialogBaseUnits({"MS Sans Serif", 8}).cx)
        << "bold is wider";
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    script("on caption \"Enter Data\"\n  key Enter\n");
    EntryDialog first;
    EXPECT_EQ(first.runModal(), kIdOk);
    // The caption is the same as before, so this script has to take the place of the first. If the
    // Enter rule still answered, the second dialog would return kIdOk.
    script("on caption \"Enter Data\"\n  key Escape\n");
    EntryDialog second;
    EXPECT_EQ(second.runModal(), kIdCancel);
}

TEST_F(DialogTest, ANestedMessageBoxKeepsTheOuterDialogsTimersRunning) {
    class TickingDialog : public Dialog {
    public:
        TickingDialog() : Dialog(entryTemplate()) {}
        int ticks = 0;
        MessageResult answer{};

    protected:
        void onInitDialog() override { messageLoop().setTimer(handle(), 1, 1000); }
        void onTimer(std::uint32_t) override {
            // The tick is counted before the box opens, because the box's own loop delivers
            // further ticks to this handler while this call is still waiting. Only the first tick
            // may open a box.
            if (++ticks == 1) answer = messageBox({"Inner", "Box", MessageIcon::None, MessageButtons::Ok, 0});
            if (ticks == 3) endDialog(7);
        }
    };
    // The box stays open for 2500 ms and the timer fires every 1000, so the second and third ticks
    // arrive while it is up. The dialog is therefore ended from inside the box's loop, and the box
    // must still get its own answer.
    script("on text \"Inner\"\n  wait 2500\n  press \"OK\"\n");
    TickingDialog d;
    EXPECT_EQ(d.runModal(), 7);
    EXPECT_EQ(d.answer, MessageResult::Ok);
    EXPECT_GE(d.ticks, 3);
}

TEST_F(DialogTest, AListsNoticesReachOnSelectionChangeAndAButtonsClickOnCommand) {
    // The list box has the focus first; Tab moves it to the drop-down list.
    script("on caption \"Choose\"\n  key Down Down\n  key Tab\n  key Down\n  press \"OK\"\n");
    ChoiceDialog d;
    EXPECT_EQ(d.runModal(), kIdOk);
    // Two Downs in the list box give two notices and one Down in the drop-down list gives one;
    // moving between them with Tab gives none.
    EXPECT_EQ(d.heard, (std::vector<std::string>{"300=A:", "300=C:", "301=Corvid"}))
        << "each notice reads the selection that caused it";
    EXPECT_EQ(d.commands, std::vector<int>{kIdOk});
}

// The low 16 bits of wParam hold the control's id and the bits above them the notice code. Code 0
// is a click and goes to onCommand, a selection change goes to onSelectionChange, and code 5
// reaches neither, even with the id of OK.
TEST_F(DialogTest, ACommandsNoticeCodeDecidesWhereItGoes) {
    const struct {
        std::uintptr_t wParam;
        std::vector<int> commands;
        std::vector<std::string> heard;
    } cases[] = {
        {kIdCancel, {kIdCancel}, {}},
        {1012, {1012}, {}},   // a dialog's own button, as the override dialog's
        {static_cast<std::uintptr_t>(kDriveList) | (notify::SelectionChange << 16), {}, {"300=?"}},
        {kIdOk | (5u << 16), {}, {}},   // a notice no dialog here knows is no click of OK
    };
    for (const auto& c : cases) {
        ChoiceDialog d;
        // The message is handed straight to the dialog, which is never run, so no loop or script
        // takes part.
        d.handleMessage({d.handle(), msg::Command, c.wParam, 0});
        EXPECT_EQ(d.commands, c.commands) << c.wParam;
        EXPECT_EQ(d.heard, c.heard) << c.wParam;
    }
}

TEST_F(DialogTest, TheCloseBoxCancelsADialogAndAnswersAMessageBoxAsEscapeWould) {
    script("on caption \"Choose\"\n  close\n");
    ChoiceDialog d;
    EXPECT_EQ(d.runModal(), kIdCancel);
    EXPECT_EQ(d.commands, std::vector<int>{}) << "closing is no button's click";
    EXPECT_NE(transcriptText().find("\"action\":\"close\""), std::string::npos) << transcriptText();

    const struct {
        MessageButtons buttons;
        const char* then;   // a box the close box cannot end waits for this
        MessageResult answer;
    } cases[] = {
        {MessageButtons::Ok, "", MessageResult::Ok},
        {MessageButtons::OkCancel, "", MessageResult::Cancel},
        {MessageButtons::YesNo, "  press \"No\"\n", MessageResult::No},
        {MessageButtons::AbortRetryIgnore, "  press \"Ignore\"\n", MessageResult::Ignore},
    };
    for (const auto& c : cases) {
        // The extra step belongs to the same rule and runs after the close. Button 0 is the
        // default, so No and Ignore show that the box outlived the close and was ended by the
        // press.
        script((std::string("on caption \"Closing\"\n  close\n") + c.then).c_str());
        EXPECT_EQ(messageBox({"Go on?", "Closing", MessageIcon::Question, c.buttons, 0}), c.answer)
            << static_cast<int>(c.buttons);
    }
}

// A blocking connect or send pumps inside a dialog's handler: the dialog's
// keys work there as in its own loop.
TEST_F(DialogTest, TheDialogKeysWorkInALoopNestedInItsHandler) {
    class Blocking : public Dialog {
    public:
        Blocking() : Dialog(entryTemplate()) {}
        bool cancelledDuringWait = false;

    protected:
        void onInitDialog() override { messageLoop().setTimer(handle(), 1, 1000); }
        void onTimer(std::uint32_t) override {
            // The timer keeps firing during the wait, and its ticks come back into this handler
            // through pumpUntil. waiting_ stops a second wait inside the first, and ended_ stops a
            // new one after it.
            if (waiting_ || ended_) return;
            waiting_ = true;
            const std::uint32_t start = plat::clock().tickCount();
            // Escape is due after 1500 ms, well within the limit of 10000. The limit ends the test
            // with code 99 if the key never arrives, and the unsigned subtraction stays right when
            // the tick count wraps round to 0.
            messageLoop().pumpUntil([&] { return cancelled_ || plat::clock().tickCount() - start > 10000; });
            waiting_ = false;
            ended_ = true;
            cancelledDuringWait = cancelled_;
            endDialog(cancelled_ ? kIdCancel : 99);
        }
        // Only notes the key, so that the handler waiting above can finish and end the dialog
        // itself.
        void onCancel() override { cancelled_ = true; }

    private:
        bool waiting_ = false, ended_ = false, cancelled_ = false;
    };
    script("on caption \"Enter Data\"\n  wait 1500\n  key Escape\n");
    Blocking d;
    EXPECT_EQ(d.runModal(), kIdCancel);
    EXPECT_TRUE(d.cancelledDuringWait);
}

TEST_F(DialogTest, AQuitEndsTheDialogWithCancelAndStaysQueuedForTheLoopsOutside) {
    // A Quit stays posted for the rest of the process: run it in a child.
    EXPECT_EXIT(
        {
            class Quitting : public Dialog {
            public:
                Quitting() : Dialog(entryTemplate()) {}

            protected:
                void onInitDialog() override { messageLoop().setTimer(handle(), 1, 10); }
                // Nothing here calls endDialog, so the Quit alone has to make runModal return
                // kIdCancel. The child exits with 0 only if a peek still finds the Quit afterwards
                // and pump reports false.
                void onTimer(std::uint32_t) override { messageLoop().post({0, msg::Quit, 0, 0}); }
            };
            Quitting d;
            const int code = d.runModal();
            const bool queued = messageLoop().peek(msg::Quit, msg::Quit, false).has_value();
            std::_Exit(code == kIdCancel && queued && !messageLoop().pump(false) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A control of a class the platform does not know: it counts the characters
// typed into it and shows the count.
class TallyControl : public Window {
public:
    // It passes itself off to the platform as a static control, which is the class the transcript
    // shows for it.
    TallyControl(Window& parent, const ControlTemplate& entry, const Rect& rect)
        : Window(WindowClass::Static, &parent, entry.id, "0", entry.styleBits, rect) {}
    void handleMessage(const Message& m) override {
        // Other messages are dropped, as the base class's handler is not called.
        if (m.id == msg::Char) setText(std::to_string(++count_));
    }
    // Typed characters go to the window with the focus, so without this none would be counted.
    bool takesFocus() const override { return true; }

private:
    int count_ = 0;
};

// The first entry carries a class name, "tally", and needs the factory to make it. The button has
// none and is made by the platform.
DialogTemplate tallyTemplate(ControlFactory factory) {
    DialogTemplate t;
    t.caption = "Tally";
    t.cx = 100;
    t.cy = 50;
    t.controls = {
        {WindowClass::Static, 500, "", 0, 10, 8, 40, 12, true, "tally"},
        {WindowClass::Button, kIdOk, "OK", style::DefaultButton, 40, 30, 40, 14},
    };
    t.factory = std::move(factory);
    return t;
}

TEST_F(DialogTest, ATemplatesFactoryPlacesAControlOfAModulesOwnClass) {
    class TallyDialog : public Dialog {
    public:
        TallyDialog()
            : Dialog(tallyTemplate([](Window& parent, const ControlTemplate& entry,
                                      const Rect& rect) -> std::unique_ptr<Window> {
                  // Null means that this factory does not know the class; the dialog then reports
                  // an error, as the next test shows.
                  if (entry.className != "tally") return nullptr;
                  return std::make_unique<TallyControl>(parent, entry, rect);
              })) {}
        std::string shown;
        Rect placed;

    protected:
        void onInitDialog() override { placed = controlAs<TallyControl>(500)->rect(); }
        void onOK() override {
            // The text is read before endDialog, while the dialog is still running.
            shown = control(500)->text();
            endDialog(kIdOk);
        }
    };
    script("on caption \"Tally\"\n  type \"abc\"\n  press \"OK\"\n");
    TallyDialog d;
    EXPECT_EQ(d.runModal(), kIdOk);   // the platform's own button works beside it
    EXPECT_EQ(d.shown, "3");          // it had the focus, being the first to take it
    // A template gives position and size but a Rect gives edges, so the right edge is 10 + 40 = 50
    // units and the bottom 8 + 12 = 20.
    EXPECT_EQ(d.placed, (Rect{d.pixelsX(10), d.pixelsY(8), d.pixelsX(50), d.pixelsY(20)}));
    EXPECT_NE(transcriptText().find("{\"id\":500,\"class\":\"static\",\"text\":\"3\""), std::string::npos)
        << transcriptText();
}

TEST_F(DialogTest, AControlClassNoFactoryMakesIsAnErrorBeforeAnythingShows) {
    struct Case {
        const char* what;
        ControlFactory factory;
    };
    const Case cases[] = {
        {"no factory", nullptr},
        {"a factory of other classes",
         [](Window&, const ControlTemplate&, const Rect&) -> std::unique_ptr<Window> { return nullptr; }},
    };
    for (const Case& c : cases) {
        // If the dialog ran after all, this rule would end it, and the test would fail at
        // ADD_FAILURE instead of waiting.
        script("on caption \"Tally\"\n  press \"OK\"\n");
        // Built outside the try block: a missing factory must not be noticed until runModal.
        Dialog d(tallyTemplate(c.factory));
        try {
            d.runModal();
            ADD_FAILURE() << c.what << ": the dialog ran";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "dialog \"Tally\": no factory makes the control class \"tally\" (id 500)") << c.what;
        }
        EXPECT_TRUE(d.children().empty()) << c.what;   // not even the button
        // An empty transcript shows that no window was reported as opened.
        EXPECT_EQ(transcriptText(), "") << c.what;
    }
}

TEST_F(DialogTest, FocusGoesBackOnlyToAWindowThatStillExists) {
    class Closing : public Dialog {
    public:
        // Holds a reference to the test's own pointer, so that the handler can destroy a window
        // the dialog does not own.
        explicit Closing(std::unique_ptr<EditControl>& victim) : Dialog(entryTemplate()), victim_(victim) {}

    protected:
        void onInitDialog() override {
            victim_.reset();   // the window that had the focus goes while the dialog runs
            endDialog(kIdOk);
        }

    private:
        std::unique_ptr<EditControl>& victim_;
    };
    auto outside = std::make_unique<EditControl>(nullptr, 5, 0, Rect{});
    // This is the window a closing dialog would normally give the focus back to.
    setFocus(outside.get());
    Closing d(outside);
    EXPECT_EQ(d.runModal(), kIdOk);
    // The focus has to be null here; a pointer to the destroyed edit would be dangling.
    EXPECT_EQ(focusWindow(), nullptr);
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST_F(DialogTest, ARecreatedControlKeepsItsIdPlaceFontTabOrderAndFocus) {
    using testing::kItems;
    using testing::kName;
    testing::InputDialog d;
    // Values copied out of a control at one moment, because focus, place and even the control
    // itself change later in the test.
    struct Seen {
        Rect rect;
        int id = 0;
        WindowClass cls = WindowClass::Static;
        FontSpec font;
        bool focused = false, enabled = true;
        std::size_t childIndex = 0;
    };
    Seen name, items;
    Rect nameBefore, itemsBefore;
    bool unknownIsNull = false;
    auto seen = [](Dialog& self, Window& w) {
        const auto& kids = self.children();
        // The index is the control's place among the dialog's children, which is its tab order; a
        // window not found there would give the number of children.
        return Seen{w.rect(), w.controlId(), w.windowClass(), w.font(), focusWindow() == &w, w.enabled(),
                    static_cast<std::size_t>(std::find(kids.begin(), kids.end(), &w) - kids.begin())};
    };
    d.atInit = [&](testing::InputDialog& self) {
        // The dialog replaces this control below, so old must not be used after recreateControl.
        // Its rectangle is therefore copied first.
        Window* old = self.control(kName);
        // Gives the control a bold font of its own, which has to pass to its successor; kItems is
        // given none, for comparison.
        old->setFont({"MS Sans Serif", 8, 700});
        nameBefore = old->rect();
        setFocus(old);
        // A drop-down list in place of the edit: the template's id and place do not count.
        name = seen(self, *self.recreateControl(kName, {WindowClass::ComboBox, 999, "", 0, 1, 1, 5, 5}));
        // Disabled before it is replaced, to show that the new control takes over this state too.
        self.control(kItems)->enable(false);
        itemsBefore = self.control(kItems)->rect();
        items = seen(self, *self.recreateControl(kItems, {WindowClass::Edit, kItems, "", style::EditUppercase, 0, 0, 0, 0}));
        // An id that no control has gives null and does not create a new control.
        unknownIsNull = self.recreateControl(4242, ControlTemplate{}) == nullptr;
    };
    // The label's mnemonic reaches the control after it in the tab order.
    script("on caption \"Input\"\n  focus 11\n  key alt+N\n  press \"OK\"\n");
    EXPECT_EQ(d.runModal(), kIdOk);
    EXPECT_EQ(name.id, kName);
    EXPECT_EQ(name.cls, WindowClass::ComboBox);
    EXPECT_EQ(name.rect, nameBefore);
    EXPECT_EQ(name.font.weight, 700);
    EXPECT_TRUE(name.focused);
    EXPECT_EQ(name.childIndex, 1u) << "just after its label";
    EXPECT_EQ(d.focusAtEnd, kName);
    // The old edit heard that it lost the focus before it went (the new
    // drop-down list keeps no log).
    EXPECT_EQ(d.focusLog, (std::vector<std::string>{"gained 10", "lost 10", "gained 11", "lost 11"}));
    EXPECT_EQ(items.cls, WindowClass::Edit);
    EXPECT_EQ(items.rect, itemsBefore);
    EXPECT_EQ(items.font.weight, 400) << "a control without a font of its own keeps following the dialog's";
    EXPECT_FALSE(items.enabled);
    EXPECT_FALSE(items.focused);
    // The new control takes its predecessor's place in the order; it is not added at the end.
    EXPECT_EQ(items.childIndex, 3u);
    EXPECT_TRUE(unknownIsNull);
}

}  // namespace
}  // namespace plat
