#include "platform/dialog.h"

#include "platform/clock.h"
#include "platform/headless_desktop.h"
#include "platform/keys.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

namespace plat {
namespace {

DialogTemplate entryTemplate() {
    DialogTemplate t;
    t.caption = "Enter Data";
    t.cx = 200;
    t.cy = 60;
    t.controls = {
        {WindowClass::Static, 100, "Name:", 0, 7, 7, 40, 8},
        {WindowClass::Edit, 1000, "", style::EditUppercase, 50, 7, 100, 12},
        {WindowClass::Edit, 1001, "", style::EditPassword, 50, 22, 100, 12},
        {WindowClass::Button, kIdOk, "OK", style::DefaultButton, 150, 40, 40, 14},
        {WindowClass::Button, kIdCancel, "Cancel", 0, 100, 40, 40, 14},
    };
    return t;
}

class EntryDialog : public Dialog {
public:
    EntryDialog() : Dialog(entryTemplate()) {}
    std::string name, password;

protected:
    void onInitDialog() override { controlAs<EditControl>(1000)->setLimit(5); }
    void onOK() override {
        name = control(1000)->text();
        password = control(1001)->text();
        endDialog(kIdOk);
    }
};

// Runs a dialog under a headless desktop driven by a script, on a manual
// clock, and keeps the transcript.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() { setClock(&clock); }
    ~DialogTest() override {
        setDesktop(nullptr);
        setClock(nullptr);
        if (transcript) std::fclose(transcript);
    }

    void script(const char* text) {
        auto rules = parseUiScript(text);
        ASSERT_TRUE(rules) << rules.error().message;
        transcript = std::tmpfile();
        desk = std::make_unique<HeadlessDesktop>(std::move(rules.value()), transcript);
        setDesktop(desk.get());
    }

    std::string transcriptText() {
        std::fflush(transcript);
        std::rewind(transcript);
        std::string out;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, transcript)) out.append(buf, n);
        return out;
    }

    ManualClock clock;
    std::FILE* transcript = nullptr;
    std::unique_ptr<HeadlessDesktop> desk;
};

TEST_F(DialogTest, TemplatesAreLaidOutInDialogUnitsOfTheirFont) {
    EntryDialog d;
    EXPECT_EQ(d.rect().width(), 200 * 6 / 4);
    EXPECT_EQ(d.rect().height(), 60 * 13 / 8);
    EXPECT_EQ(d.pixelsX(50), 75);
    EXPECT_EQ(d.pixelsY(22), 35);
    EXPECT_EQ(textExtent({"Courier", 10}, "12345"), (Size{40, 16}));
}

TEST_F(DialogTest, AScriptTypesIntoTheFieldsAndPressesOK) {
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
    EXPECT_EQ(t.find("secret"), std::string::npos);                // a password field shows stars
    EXPECT_NE(t.find("\"text\":\"******\""), std::string::npos);
    EXPECT_NE(t.find("\"event\":\"close\",\"window\""), std::string::npos);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    script("on caption \"Enter Data\"\n  key Enter\n");
    EntryDialog first;
    EXPECT_EQ(first.runModal(), kIdOk);
    script("on caption \"Enter Data\"\n  key Escape\n");
    EntryDialog second;
    EXPECT_EQ(second.runModal(), kIdCancel);
}

TEST_F(DialogTest, WaitLetsTimePassOnTheDrivenClock) {
    script("on caption \"Enter Data\"\n  wait 6000\n  press \"Cancel\"\n");
    std::uint32_t start = clock.tickCount();
    EntryDialog d;
    EXPECT_EQ(d.runModal(), kIdCancel);
    EXPECT_GE(clock.tickCount() - start, 6000u);
}

TEST_F(DialogTest, AMessageBoxWithoutARuleTakesItsDefaultButton) {
    script("on caption \"Nothing like this\"\n  key Enter\n");
    MessageResult r = messageBox({"Couldn't connect to host", "Error", MessageIcon::Stop, MessageButtons::YesNo, 1});
    EXPECT_EQ(r, MessageResult::No);
    std::string t = transcriptText();
    EXPECT_NE(t.find("\"class\":\"messagebox\",\"caption\":\"Error\",\"text\":\"Couldn't connect to host\","
                     "\"icon\":\"stop\",\"buttons\":[\"Yes\",\"No\"]"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("\"answer\":\"No\""), std::string::npos) << t;
}

TEST_F(DialogTest, AScriptAnswersAMessageBoxByItsText) {
    script("on text \"Retry?\"\n  press \"Retry\"\n");
    EXPECT_EQ(messageBox({"Retry?", "Question", MessageIcon::Question, MessageButtons::AbortRetryIgnore, 0}),
              MessageResult::Retry);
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
            if (++ticks == 1) answer = messageBox({"Inner", "Box", MessageIcon::None, MessageButtons::Ok, 0});
            if (ticks == 3) endDialog(7);
        }
    };
    script("on text \"Inner\"\n  wait 2500\n  press \"OK\"\n");
    TickingDialog d;
    EXPECT_EQ(d.runModal(), 7);
    EXPECT_EQ(d.answer, MessageResult::Ok);
    EXPECT_GE(d.ticks, 3);
}

TEST(UiScript, ReportsTheLineOfAMistake) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c : {
             Case{"press \"OK\"", "line 1: \"press\" comes before any \"on\" rule"},
             Case{"on caption \"A\"\n  key Hyper", "line 2: unknown key \"Hyper\""},
             Case{"on caption \"A\n", "line 1: unterminated string starting at column 12 after caption"},
             Case{"on\n", "line 1: a rule needs a caption, a text or a class to match"},
             Case{"on caption \"A\"\n\n  wait soon", "line 3: wait needs a number of milliseconds"},
             Case{"on caption \"A\"\n  jump", "line 2: unknown action \"jump\""},
         }) {
        auto r = parseUiScript(c.script);
        ASSERT_FALSE(r) << c.script;
        EXPECT_NE(r.error().message.find(c.message), std::string::npos) << r.error().message;
    }
}

TEST(UiScript, FunctionKeysAreF1ToF24AndNoOtherSpelling) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> key;
    };
    for (const Case& c : {
             Case{"F1", vk::F1},
             Case{"f12", vk::F12},
             Case{"F13", vk::F1 + 12},
             Case{"F24", vk::F24},
             Case{"F0", std::nullopt},
             Case{"F25", std::nullopt},
             Case{"F01", std::nullopt},
             Case{"F+1", std::nullopt},
             Case{"F-1", std::nullopt},
             Case{"F 1", std::nullopt},
             Case{"F1 ", std::nullopt},
             Case{"F", 'F'},   // the letter
             Case{"F4294967297", std::nullopt},   // wraps to 1 in 32 bits
             Case{"F99999999999999999999", std::nullopt},
         }) {
        EXPECT_EQ(vk::fromName(c.name), c.key) << c.name;
        std::string upper = c.name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (c.key) {
            EXPECT_EQ(vk::nameOf(*c.key), upper);
        }
    }
    auto r = parseUiScript("on caption \"A\"\n  key F4294967297\n");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.find("UI script line 2: unknown key \"F4294967297\""), std::string::npos)
        << r.error().message;
}

TEST(UiScript, ReadsRulesAndActions) {
    auto r = parseUiScript("# comment\non text \"not responding\" repeat\n  key Shift+Tab Q F2\n  focus 1000\n");
    ASSERT_TRUE(r) << r.error().message;
    ASSERT_EQ(r.value().size(), 1u);
    const UiRule& rule = r.value()[0];
    EXPECT_EQ(rule.text, "not responding");
    EXPECT_TRUE(rule.repeat);
    ASSERT_EQ(rule.actions.size(), 2u);
    EXPECT_EQ(rule.actions[0].keys, (std::vector<std::uint32_t>{vk::Tab, 'Q', vk::F2}));
    EXPECT_EQ(rule.actions[0].shifted, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(rule.actions[1].number, 1000);
    EXPECT_EQ(withoutMnemonic("&Quit"), "Quit");
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST_F(DialogTest, TypingAfterTheTextWasSetShorterStaysInsideIt) {
    EditControl edit(nullptr, 1, 0, {});
    edit.setText("0123456789");
    edit.setSelection(10, 10);
    edit.setText("ab");   // set by the program: the caret is now past the end
    edit.typeChar('c');
    EXPECT_EQ(edit.text(), "abc");
    Message back{edit.handle(), msg::KeyDown, vk::Back, 0};
    edit.setText("x");
    edit.handleMessage(back);
    EXPECT_EQ(edit.text(), "");
}

TEST_F(DialogTest, ADefaultButtonOutsideTheSetIsTheFirstButton) {
    script("on caption \"Nothing like this\"\n  key Enter\n");
    EXPECT_EQ(messageBox({"Really?", "Question", MessageIcon::Question, MessageButtons::YesNo, 7}), MessageResult::Yes);
}

TEST_F(DialogTest, TheTranscriptGivesWindowsTextAsItsCharacters) {
    script("on caption \"Nothing like this\"\n  key Enter\n");
    messageBox({"Fee: \x80" "5", "Fee", MessageIcon::None, MessageButtons::Ok, 0});
    EXPECT_NE(transcriptText().find("Fee: \\u20AC5"), std::string::npos) << transcriptText();
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST_F(DialogTest, FocusGoesBackOnlyToAWindowThatStillExists) {
    class Closing : public Dialog {
    public:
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
    setFocus(outside.get());
    Closing d(outside);
    EXPECT_EQ(d.runModal(), kIdOk);
    EXPECT_EQ(focusWindow(), nullptr);
}

}  // namespace
}  // namespace plat
