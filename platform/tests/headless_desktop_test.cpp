/*
 * Opens dialogs and message boxes on a desktop without a screen and lets a short script act as the
 * user. A test installs its script first and then makes the modal call, which returns once an
 * action ends the window. What happened is then checked in the modal result, in the notices the
 * dialog kept and in the transcript, a log with one JSON object to a line. Time is that of the
 * fixture's driven clock, so waits and timers are measured in its ticks.
 */
#include "platform/headless/headless_desktop.h"

#include "platform/loop/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

using testing::ChoiceDialog;
using testing::EntryDialog;
using testing::kDriveList;
using testing::kProductList;

class HeadlessDesktopTest : public testing::ScriptedDesktopTest {};

TEST_F(HeadlessDesktopTest, AScriptTypesIntoTheFieldsAndPressesOK) {
    // The first `type` needs no focus action because the dialog opens with the focus on the name;
    // Tab then takes it to the password.
    script(R"(on caption "Enter Data"
  type "abcdefg"
  key Tab
  type "secret"
  press "OK")");
    EntryDialog d;
    EXPECT_EQ(d.runModal(), kIdOk);
    EXPECT_EQ(d.name, "ABCDE");   // upper-case style, limit 5
    EXPECT_EQ(d.password, "secret");
    std::string t = transcriptText();
    EXPECT_NE(t.find("\"event\":\"open\""), std::string::npos);
    EXPECT_NE(t.find("\"event\":\"beep\""), std::string::npos);    // the sixth letter was refused
    // This covers both places where the word could turn up: the target of the `type` action and
    // the text of the edit in the change records.
    EXPECT_EQ(t.find("secret"), std::string::npos);                // a password field shows stars
    EXPECT_NE(t.find("\"text\":\"******\""), std::string::npos);
    EXPECT_NE(t.find("\"event\":\"close\",\"window\""), std::string::npos);
}

TEST_F(HeadlessDesktopTest, TypingNothingLetsTheScriptGoOn) {
    // An empty `type` changes no field, so the runner must not wait for a change before it takes
    // the next line. The Cancel result shows that the press was reached.
    script("on caption \"Enter Data\"\n  type \"\"\n  press \"Cancel\"\n");
    EntryDialog d;
    EXPECT_EQ(d.runModal(), kIdCancel);
}

TEST_F(HeadlessDesktopTest, WaitLetsTimePassOnTheDrivenClock) {
    script("on caption \"Enter Data\"\n  wait 6000\n  press \"Cancel\"\n");
    std::uint32_t start = clock.tickCount();
    EntryDialog d;
    EXPECT_EQ(d.runModal(), kIdCancel);
    // The bound is a minimum: the wait must last its full 6000 ticks, while the rest of the run
    // may add some of its own.
    EXPECT_GE(clock.tickCount() - start, 6000u);
}

TEST_F(HeadlessDesktopTest, TheTranscriptGivesWindowsTextAsItsCharacters) {
    script("on caption \"Nothing like this\"\n  key Enter\n");
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // so an unsplit 5 would become part of it. Byte 0x80 is the euro sign in Windows-1252, hence
    // U+20AC in the transcript.
    messageBox({"Fee: \x80" "5", "Fee", MessageIcon::None, MessageButtons::Ok, 0});
    EXPECT_NE(transcriptText().find("Fee: \\u20AC5"), std::string::npos) << transcriptText();
}

TEST_F(HeadlessDesktopTest, ANoteIsOneLineOfTheTranscriptInItsPlaceAmongTheWindows) {
    script("on caption \"Fee\"\n  key Enter\n");
    desktop().note("before \"the box\"\nsecond line");
    messageBox({"Fee due", "Fee", MessageIcon::None, MessageButtons::Ok, 0});
    const std::string t = transcriptText();
    // The quotes and the line break inside the note are expected in escaped form, which is what
    // keeps the note on one line; only the last \n here is a real line end. Offset 0 means nothing
    // was logged before it, as the box opens only afterwards.
    const std::size_t note = t.find("{\"t\":0,\"event\":\"note\",\"text\":\"before \\\"the box\\\"\\nsecond line\"}\n");
    EXPECT_EQ(note, 0u) << t;
    EXPECT_NE(t.find("\"event\":\"open\""), std::string::npos) << t;
}

TEST_F(HeadlessDesktopTest, SelectChoosesTheItemInTheFocusedListElseTheFirstThatHasIt) {
    // Each case pairs the actions with the one notice they should cause, written as list id,
    // equals sign, item text. The drive list has the focus at the start, so plain "Corvid" goes to
    // 300; after a Tab it goes to 301; with the focus on OK neither list has it, and the first
    // list holding the item wins.
    const struct {
        const char* actions;
        std::vector<std::string> heard;
        int focused;   // the list chosen has it
    } cases[] = {
        {"  select \"C:\"\n", {"300=C:"}, kDriveList},
        {"  select \"Avocet\"\n", {"301=Avocet"}, kProductList},   // only the drop-down list has it
        // Both lists have "Corvid": the focused one is chosen.
        {"  select \"Corvid\"\n", {"300=Corvid"}, kDriveList},
        {"  key Tab\n  select \"Corvid\"\n", {"301=Corvid"}, kProductList},
        {"  focus \"OK\"\n  select \"Corvid\"\n", {"300=Corvid"}, kDriveList},
    };
    for (const auto& c : cases) {
        script((std::string("on caption \"Choose\"\n") + c.actions + "  press \"OK\"\n").c_str());
        ChoiceDialog d({"A:", "C:", "Corvid"});
        EXPECT_EQ(d.runModal(), kIdOk) << c.actions;
        EXPECT_EQ(d.heard, c.heard) << c.actions;
        // One entry means one notice, and its value is the focus at the moment of the notice: the
        // list must already have the focus when its handler runs, not just afterwards.
        EXPECT_EQ(d.focusAtNotice, std::vector<int>{c.focused}) << "the chosen list takes the focus: " << c.actions;
        EXPECT_EQ(d.commands, std::vector<int>{kIdOk}) << c.actions;
    }
    EXPECT_NE(transcriptText().find("\"action\":\"select\",\"target\":\"Corvid\""), std::string::npos)
        << transcriptText();
}

TEST_F(HeadlessDesktopTest, SelectWaitsUntilAListHasTheItem) {
    script("on caption \"Choose\"\n  select \"Z:\"\n  press \"OK\"\n");
    ChoiceDialog d({"A:"});
    int ticks = 0;
    d.onTick = [&](ChoiceDialog& self) {
        // The item turns up once, on the third tick. Until then no list has "Z:", so `select` has
        // to hold back the press after it as well; an early press would end the dialog with
        // nothing in `heard`.
        if (++ticks == 3) self.controlAs<ListBoxControl>(kDriveList)->setItems({"A:", "Z:"});
    };
    EXPECT_EQ(d.runModal(), kIdOk);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(d.heard, std::vector<std::string>{"300=Z:"});
    // Control pointers are good only while the dialog runs. A test that needs a field's value must
    // copy it before the end or read what the dialog recorded.
    EXPECT_EQ(d.control(kDriveList), nullptr) << "the controls go with the run";
}

TEST_F(HeadlessDesktopTest, PerformRunsActionsOnTheWindowOpenedLast) {
    // Should the press go astray, the box still ends, with OK.
    script("on caption \"Nested\"\n  wait 5000\n  press \"OK\"\n");
    auto actions = [](const char* lines) {
        // The check is an EXPECT because a gtest ASSERT returns without a value and so cannot
        // stand in a lambda that returns one. A parse error gives an empty action list.
        auto parsed = parseUiActions(lines);
        EXPECT_TRUE(parsed) << parsed.error().message;
        return parsed ? parsed.value() : std::vector<UiAction>{};
    };
    EXPECT_FALSE(desk->perform(actions("press \"OK\""))) << "no window is open";

    ChoiceDialog d;
    int ticks = 0;
    bool performed = false, nestedPerformed = false;
    MessageResult nested{};
    // This handler is entered again while it is still running. Tick 2 blocks inside messageBox;
    // the box's own loop delivers tick 3, which presses Cancel on the box; only then does
    // messageBox return in tick 2 and end the dialog. The count goes up before the branches, so
    // each branch runs once in spite of the nesting.
    d.onTick = [&](ChoiceDialog& self) {
        ++ticks;
        if (ticks == 1) performed = desk->perform(actions("# as a person types them\nselect \"D:\"\n"));
        if (ticks == 2) {
            nested = messageBox({"Sure?", "Nested", MessageIcon::Question, MessageButtons::OkCancel, 0});
            self.endDialog(kIdOk);
        }
        // The outer dialog's timer runs on under the box, which is now the top window.
        if (ticks == 3) nestedPerformed = desk->perform(actions("press \"Cancel\""));
    };
    EXPECT_EQ(d.runModal(), kIdOk);
    EXPECT_TRUE(performed);
    EXPECT_TRUE(nestedPerformed);
    EXPECT_EQ(nested, MessageResult::Cancel) << "the box, not the dialog below it, heard the press";
    EXPECT_EQ(d.heard, std::vector<std::string>{"300=D:"});
    // The dialog ends through endDialog, not through a button, so a command recorded here could
    // only come from a press that reached the wrong window.
    EXPECT_EQ(d.commands, std::vector<int>{}) << "no press reached the dialog";
    EXPECT_FALSE(desk->perform(actions("press \"OK\""))) << "both windows are closed";
}

// A dialog that puts up a message box of its own a moment after it opens.
class BoxingDialog : public EntryDialog {
protected:
    void onInitDialog() override {
        EntryDialog::onInitDialog();
        // The timer's 10 ms fall well inside the `wait 100` of the script below, so the box is up
        // before the dialog's typing is due.
        messageLoop().setTimer(handle(), 1, 10);
    }
    void onTimer(std::uint32_t id) override {
        // The timer must go before the box opens: messageBox runs a loop of its own, in which a
        // live timer would fire again and put up box upon box.
        messageLoop().killTimer(handle(), id);
        messageBox({"Insert the next disk.", "Nested", MessageIcon::Information, MessageButtons::Ok, 0});
    }
};

TEST_F(HeadlessDesktopTest, ActionsForAWindowUnderAModalOneWaitUntilItCloses) {
    // The dialog's wait is over at about 100, but the box opened at 10 stays until about 1010. The
    // typing therefore falls due while the box is on top and has to be held back.
    script("on caption \"Enter Data\"\n  wait 100\n  type \"ab\"\n  press \"OK\"\n"
           "on caption \"Nested\"\n  wait 1000\n  press \"OK\"\n");
    BoxingDialog d;
    EXPECT_EQ(d.runModal(), kIdOk);
    EXPECT_EQ(d.name, "AB") << "the letters went to the box over the dialog";
    const std::string t = transcriptText();
    // The first close in the transcript is the box's, and it must stand before the typing.
    EXPECT_LT(t.find("\"event\":\"close\",\"window\""), t.find("\"action\":\"type\"")) << t;
}

// A choice whose notice asks a question at once: the box's modal loop runs
// the script (its own rule and the default button) while the action that
// chose is still being taken, so the runner is called inside itself.
class AskingChoiceDialog : public ChoiceDialog {
protected:
    void onSelectionChange(int id) override {
        // The base class records the choice first, so `heard` has its entry before the box opens,
        // while `answers` gets its own only when the box has closed.
        ChoiceDialog::onSelectionChange(id);
        answers.push_back(messageBox({"Use drive " + control(id)->text() + "?", "Drive", MessageIcon::Question,
                                      MessageButtons::YesNo, 0}));
    }

public:
    std::vector<MessageResult> answers;
};

TEST_F(HeadlessDesktopTest, AnActionWhoseHandlerOpensABoxLetsTheScriptGoOnAfterIt) {
    // The "Drive" rule has `repeat` because two boxes come, one for each `select`. The second
    // `select` may run only after the first box is answered, which the order in `heard` shows.
    script("on caption \"Choose\"\n  select \"C:\"\n  select \"D:\"\n  press \"OK\"\n"
           "on caption \"Drive\" repeat\n  press \"No\"\n");
    AskingChoiceDialog d;
    EXPECT_EQ(d.runModal(), kIdOk);
    EXPECT_EQ(d.heard, (std::vector<std::string>{std::to_string(kDriveList) + "=C:", std::to_string(kDriveList) + "=D:"}));
    EXPECT_EQ(d.answers, (std::vector<MessageResult>{MessageResult::No, MessageResult::No}));
}

// The transcript with each window's handle as W.
std::string withHandlesAsW(const std::string& text) {
    // Handles are not fixed values, so they are replaced before the text is compared:
    // `"window":12,"class"` becomes `"window":W,"class"`. Each round copies up to and including
    // the key, adds W and goes on at the first character that is no digit; the text after the last
    // key is copied as it is.
    std::string out;
    for (std::size_t at = 0;;) {
        std::size_t found = text.find("\"window\":", at);
        if (found == std::string::npos) return out + text.substr(at);
        // Nine is the length of `"window":`, so `found` now stands on the first digit of the
        // handle.
        found += 9;
        out += text.substr(at, found - at) + "W";
        at = text.find_first_not_of("0123456789", found);
    }
}

// Readers of the transcript (tests, tellerctl --transcript users) take its
// lines as they are, byte for byte: a whole session, pinned.
TEST_F(HeadlessDesktopTest, TheTranscriptOfASessionIsLineForLineAsReadersKnowIt) {
    script(R"(on caption "Enter Data"
  type "ab"
  wait 5
  key Tab
  type "pw"
  press "OK"
on caption "Fee"
  key Enter
)");
    desktop().note("start");
    EntryDialog d;
    EXPECT_EQ(d.runModal(), kIdOk);
    messageBox({"Fee due", "Fee", MessageIcon::None, MessageButtons::OkCancel, 0});
    postKeyToMainWindow(vk::Escape);
    beep();
    Menu menu;
    menu.appendCommand(1441, "Activate &On-Line");
    // Adding the command logs nothing; checking it gives the one menu-item line at the end of the
    // expected text.
    menu.checkItem(1441, true);
    // Builds the rest of an open or change record. Such a record lists every control of the
    // dialog, not just the one that changed; only the two edit texts vary here, and the password
    // is passed as the stars it shows.
    auto entry = [](const char* name, const char* password) {
        return std::string(R"("class":"dialog","caption":"Enter Data","controls":[)"
                           R"({"id":100,"class":"static","text":"Name:","visible":true,"enabled":true},)"
                           R"({"id":1000,"class":"edit","text":")") +
               name + R"(","visible":true,"enabled":true},{"id":1001,"class":"edit","text":")" + password +
               R"(","visible":true,"enabled":true},)"
               R"({"id":1,"class":"button","text":"OK","visible":true,"enabled":true},)"
               R"({"id":2,"class":"button","text":"Cancel","visible":true,"enabled":true}]})";
    };
    // Each letter typed gives a change record of its own, after the single record of its `type`
    // action. The wait has no record and shows only in `t`, which goes from 0 to 5 and stays
    // there, as nothing later takes time.
    const std::string expected =
        R"({"t":0,"event":"note","text":"start"})" "\n"
        R"({"t":0,"event":"open","window":W,)" + entry("", "") + "\n" +
        R"({"t":0,"event":"action","window":W,"action":"type","target":"ab"})" "\n"
        R"({"t":0,"event":"change","window":W,)" + entry("A", "") + "\n" +
        R"({"t":0,"event":"change","window":W,)" + entry("AB", "") + "\n" +
        R"({"t":5,"event":"action","window":W,"action":"key","target":"Tab"})" "\n"
        R"({"t":5,"event":"action","window":W,"action":"type","target":"**"})" "\n"
        R"({"t":5,"event":"change","window":W,)" + entry("AB", "*") + "\n" +
        R"({"t":5,"event":"change","window":W,)" + entry("AB", "**") + "\n" +
        R"({"t":5,"event":"action","window":W,"action":"press","target":"OK"})" "\n"
        R"({"t":5,"event":"close","window":W,"caption":"Enter Data","result":1})" "\n"
        R"({"t":5,"event":"open","window":W,"class":"messagebox","caption":"Fee","text":"Fee due","icon":"none",)"
        R"("buttons":["OK","Cancel"]})" "\n"
        R"({"t":5,"event":"action","window":W,"action":"key","target":"Enter"})" "\n"
        R"({"t":5,"event":"close","window":W,"caption":"Fee","answer":"OK"})" "\n"
        R"({"t":5,"event":"key-to-main-window","key":"Escape"})" "\n"
        R"({"t":5,"event":"beep"})" "\n"
        R"({"t":5,"event":"menu-item","item":1441,"text":"Activate &On-Line","checked":true})" "\n";
    EXPECT_EQ(withHandlesAsW(transcriptText()), expected);
}

}  // namespace
}  // namespace plat
