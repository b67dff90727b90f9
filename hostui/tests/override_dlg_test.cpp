/*
 * Runs the supervisor override dialog modally under a desktop script and checks what it does with
 * a teller ID and password. A fake engine stands in for the verification callback: it hands out
 * queued answers and records the ID and password it was asked about, while message boxes are
 * caught in a list instead of being shown. The script and the answers must be in place before Run,
 * because Run returns only when the dialog has ended. The two picture tests use no script; they
 * install their own desktop, which acts on the dialog from windowOpened and keeps a rendering of
 * it.
 */
#include "override_dlg.h"

#include "fake_dialog_engine.h"
#include "hostui_golden.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_render.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace marten {
namespace {

using testing::FakeDialogEngine;

// The two leading newlines belong to the message and must reach the dialog's text control
// unchanged; the masking test looks for them, escaped, in the transcript.
constexpr const char* kReason = "\n\nSupervisor approval required to override host rejection.";

// Notes where the focus is when the dialog is cancelled: after a complaint,
// the field complained about. Optionally puts a password into the box that
// no typing could (the box takes 16 characters).
class WatchedOverrideDlg : public COverrideDlg {
public:
    using COverrideDlg::COverrideDlg;
    int focusAtCancel = 0;
    std::string presetPassword;

protected:
    // The preset goes in after the base class has set up its controls, and through setText rather
    // than keystrokes, which is how 17 characters can get into a box that stops typing at 16.
    void onInitDialog() override {
        COverrideDlg::onInitDialog();
        if (!presetPassword.empty()) control(kPasswordEdit)->setText(presetPassword);
    }
    // The focus is read before the base class handles the cancel, while the dialog is still up.
    // With no focused window the field stays 0.
    void onCancel() override {
        if (plat::Window* f = plat::focusWindow()) focusAtCancel = f->controlId();
        COverrideDlg::onCancel();
    }
};

// The message box handler captures this fixture, so it is removed in the destructor body, before
// the list it writes to is destroyed. Answering Ok at once keeps a complaint from holding up the
// script.
class OverrideDlgTest : public plat::testing::ScriptedDesktopTest {
protected:
    OverrideDlgTest() {
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            boxes.push_back(r);
            return plat::MessageResult::Ok;
        });
    }
    ~OverrideDlgTest() override { plat::setMessageBoxHandler({}); }

    // Types the teller ID and password, presses OK three times, then Cancel.
    void typeAndConfirm(const std::string& tellerId, const std::string& password) {
        // The first entry goes to whichever box has the focus on opening, the teller ID; the
        // password box, 1009, is focused explicitly. Three presses of OK leave room for two
        // refusals and a third try, and Cancel ends a dialog that is still open after them.
        script(("on caption \"Override Required\"\n  type \"" + tellerId + "\"\n  focus 1009\n  type \"" + password +
                "\"\n  press \"OK\"\n  press \"OK\"\n  press \"OK\"\n  press \"Cancel\"\n")
                   .c_str());
    }

    FakeDialogEngine engine;
    std::vector<plat::MessageBoxRequest> boxes;
};

TEST_F(OverrideDlgTest, FieldChecksPromptAndKeepTheFocusOnTheField) {
    struct Case {
        const char* tellerId;
        std::string preset;                    // the password put in the box
        std::optional<std::string> prompt;     // nullopt: the pair goes to the callback
        int field;
        // The ID as the callback receives it, padded with zeros to four digits: "5" arrives as
        // "0005" and " 12 ", its blanks dropped, as "0012". It is compared only in cases without a
        // prompt.
        const char* verifiedId;
    };
    const std::string seventeen(17, 'p');
    // Text that is no integer and a number out of range get different prompts. An empty box counts
    // as out of range, and so does a 20-digit number too large for any built-in integer type. The
    // limits themselves, 1 and 9999, pass, while 0 and 10000 do not.
    const std::vector<Case> cases = {
        {"abc", "", "Please enter an integer.", COverrideDlg::kTellerIdEdit, nullptr},
        {"7x", "", "Please enter an integer.", COverrideDlg::kTellerIdEdit, nullptr},
        {"", "", "Please enter an integer between 1 and 9999.", COverrideDlg::kTellerIdEdit, nullptr},
        {"0", "", "Please enter an integer between 1 and 9999.", COverrideDlg::kTellerIdEdit, nullptr},
        {"-5", "", "Please enter an integer between 1 and 9999.", COverrideDlg::kTellerIdEdit, nullptr},
        {"10000", "", "Please enter an integer between 1 and 9999.", COverrideDlg::kTellerIdEdit, nullptr},
        {"99999999999999999999", "", "Please enter an integer between 1 and 9999.", COverrideDlg::kTellerIdEdit,
         nullptr},
        {"5", seventeen, "Enter no more than 16 characters.", COverrideDlg::kPasswordEdit, nullptr},
        {"5", std::string(16, 'p'), std::nullopt, 0, "0005"},
        {" 12 ", "", std::nullopt, 0, "0012"},
        {"1", "", std::nullopt, 0, "0001"},
        {"9999", "", std::nullopt, 0, "9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("teller ID \"") + c.tellerId + "\", password of " + std::to_string(c.preset.size()));
        boxes.clear();
        engine.verifications.clear();
        // Queued afresh for each case, since a case that ends in a prompt leaves its answer
        // unused. A result of 6 can then only have come from the callback, as Cancel gives 0.
        engine.verifierAnswers = std::deque<std::int32_t>{6};
        // The box opens with "0" selected: typing replaces it, Delete empties it.
        const std::string entry = *c.tellerId ? std::string("type \"") + c.tellerId + "\"" : "key Delete";
        script(("on caption \"Override Required\"\n  " + entry + "\n  press \"OK\"\n  press \"Cancel\"\n").c_str());
        WatchedOverrideDlg dlg(engine, kReason);
        dlg.presetPassword = c.preset;
        const std::int32_t result = dlg.Run();
        if (c.prompt) {
            EXPECT_EQ(result, 0);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, *c.prompt);
            EXPECT_EQ(boxes[0].icon, plat::MessageIcon::Warning);
            EXPECT_EQ(dlg.focusAtCancel, c.field);
            EXPECT_TRUE(engine.verifications.empty());
        } else {
            EXPECT_EQ(result, 6);
            EXPECT_TRUE(boxes.empty());
            ASSERT_EQ(engine.verifications.size(), 1u);
            EXPECT_EQ(engine.verifications[0].first, c.verifiedId);
            // Where no preset was given this expects an empty password, which the dialog passes on
            // without a prompt.
            EXPECT_EQ(engine.verifications[0].second, c.preset);
        }
    }
}

// A negative answer refuses the pair and keeps the dialog open; zero or more ends it with that
// answer as the result. With -1, -2, 4 the first two OKs are refused and the third returns 4,
// making three calls. An answer of 0 gives the same result as Cancel, so it is the single call
// that shows the dialog ended at the first OK.
TEST_F(OverrideDlgTest, TheCallbacksAnswerEndsTheDialogUnlessItRefusesThePair) {
    struct Case {
        std::vector<std::int32_t> answers;
        std::int32_t result;
        std::size_t calls;
    };
    const std::vector<Case> cases = {
        {{5}, 5, 1},
        {{2}, 2, 1},
        {{0}, 0, 1},
        {{-1, -2, 4}, 4, 3},
        {{-1, -1, -2}, 0, 3},   // refused three times, then cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.answers));
        engine.verifications.clear();
        engine.verifierAnswers = std::deque<std::int32_t>(c.answers.begin(), c.answers.end());
        typeAndConfirm("7", "Pw-1");
        COverrideDlg dlg(engine, kReason);
        EXPECT_EQ(dlg.Run(), c.result);
        ASSERT_EQ(engine.verifications.size(), c.calls);
        // The same pair on every call also shows that a refusal leaves both boxes as they were
        // filled.
        for (const auto& v : engine.verifications) {
            EXPECT_EQ(v.first, "0007");
            EXPECT_EQ(v.second, "Pw-1");
        }
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(OverrideDlgTest, WithoutAVerificationRoutineItRefusesAndStaysOpen) {
    // An empty optional stands for no registered routine, unlike a queue holding answers.
    engine.verifierAnswers.reset();
    typeAndConfirm("7", "Pw-1");
    COverrideDlg dlg(engine, kReason);
    EXPECT_EQ(dlg.Run(), 0);
    ASSERT_EQ(boxes.size(), 3u) << "each OK is refused while the dialog stays open";
    EXPECT_EQ(boxes[0].text,
              "Override cannot be verified: the teller application has registered no verification routine.");
    EXPECT_EQ(boxes[0].icon, plat::MessageIcon::Stop);
    // A result of 0 does not say how the dialog ended; the recorded press of Cancel shows it was
    // still open after the third OK.
    EXPECT_NE(transcriptText().find("\"action\":\"press\",\"target\":\"Cancel\""), std::string::npos);
}

TEST_F(OverrideDlgTest, CancelAndEscapeEndWithZeroAndVerifyNothing) {
    for (const char* finish : {"press \"Cancel\"", "key Escape"}) {
        SCOPED_TRACE(finish);
        script((std::string("on caption \"Override Required\"\n  type \"7\"\n  ") + finish + "\n").c_str());
        COverrideDlg dlg(engine, kReason);
        EXPECT_EQ(dlg.Run(), 0);
        EXPECT_TRUE(engine.verifications.empty());
    }
}

// Four R keystrokes, upper and lower case, are mixed with the digits 1, 2 and 3. Each R asks for a
// remote override and raises one box, so four boxes are expected and the ID comes out as "0123".
// The two in the password box raise none.
TEST_F(OverrideDlgTest, AnROrRInTheTellerIdBoxIsNotTypedAndAsksForARemoteOverride) {
    // A workstation with no mailbox set: each request is refused at once.
    struct EmptyWindowsDirectory {
        // Must be a writable array: mkdtemp replaces the X's in place with the name it chose.
        char path[32] = "/tmp/override-dlg-XXXXXX";
        std::optional<std::string> old;
        bool made = false;
        EmptyWindowsDirectory() {
            // Copied into a string before setenv runs, because the pointer getenv returns may not
            // survive a change to the variable.
            if (const char* was = std::getenv("CORVID_WINDOWS_DIR")) old = was;
            made = mkdtemp(path) != nullptr;
            if (made) setenv("CORVID_WINDOWS_DIR", path, 1);
        }
        // Puts the variable back as it was, unset if it had been unset, so later tests in the
        // process see their own environment. rmdir removes the directory only if it is still
        // empty.
        ~EmptyWindowsDirectory() {
            if (old) setenv("CORVID_WINDOWS_DIR", old->c_str(), 1);
            else unsetenv("CORVID_WINDOWS_DIR");
            if (made) rmdir(path);
        }
    } windows;
    ASSERT_TRUE(windows.made);

    engine.verifierAnswers = std::deque<std::int32_t>{4};
    script("on caption \"Override Required\"\n"
           "  type \"1R2r\"\n  key R Shift+R 3\n"
           "  focus 1009\n  type \"Rr\"\n  press \"OK\"\n");
    COverrideDlg dlg(engine, kReason);
    EXPECT_EQ(dlg.Run(), 4);
    ASSERT_EQ(engine.verifications.size(), 1u);
    EXPECT_EQ(engine.verifications[0].first, "0123");
    EXPECT_EQ(engine.verifications[0].second, "Rr") << "in the password, R is a character like any other";

    ASSERT_EQ(boxes.size(), 4u) << transcriptText();
    for (const auto& box : boxes) EXPECT_EQ(box.text, "Remote Override message path not found!");
}

TEST_F(OverrideDlgTest, ThePasswordIsMaskedAndLimitedToSixteenCharacters) {
    engine.verifierAnswers = std::deque<std::int32_t>{4};
    // Seventeen characters typed: the last is refused with a beep.
    typeAndConfirm("7", "Secret-Passwd-99Z");
    COverrideDlg dlg(engine, kReason);
    EXPECT_EQ(dlg.Run(), 4);
    ASSERT_EQ(engine.verifications.size(), 1u);
    EXPECT_EQ(engine.verifications[0].second, "Secret-Passwd-99");

    const std::string shown = transcriptText();
    EXPECT_EQ(shown.find("Secret"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"id\":1009,\"class\":\"edit\",\"text\":\"****************\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"event\":\"beep\""), std::string::npos) << shown;
    // The newlines appear as backslash and n because the transcript escapes them.
    EXPECT_NE(shown.find("\"id\":1014,\"class\":\"static\",\"text\":\"\\n\\nSupervisor approval required"),
              std::string::npos)
        << shown;
}

TEST(OverrideDlgPicture, LooksAsItsGoldenImage) {
    // As it opens on a second pass: the teller ID and the password typed in
    // the first, the ID selected and focused.
    struct Camera : plat::HeadlessDesktop {
        Camera() : HeadlessDesktop({}, nullptr) {}
        void windowOpened(plat::Window& w) override {
            auto& dlg = static_cast<plat::Dialog&>(w);
            if (++opened == 1) {
                dlg.control(COverrideDlg::kTellerIdEdit)->setText("7");
                dlg.control(COverrideDlg::kPasswordEdit)->setText("Pw-1");
                // The OK command is queued, not carried out here, so it is handled after
                // windowOpened returns. The callback's 2 then ends the first Run, and the second
                // opening takes the picture.
                plat::messageLoop().post({dlg.handle(), plat::msg::Command, plat::kIdOk, 0});
                return;
            }
            if (auto r = render(w)) picture = std::move(r.value());
            dlg.endDialog(0);
        }
        int opened = 0;
        plat::Canvas picture{1, 1};
    } camera;
    plat::setDesktop(&camera);
    FakeDialogEngine engine;
    engine.verifierAnswers = std::deque<std::int32_t>{2};
    COverrideDlg dlg(engine, kReason);
    // Both runs use one dialog object, since the picture depends on the entries kept from the
    // first. The single queued answer is enough because the second run ends without verifying.
    EXPECT_EQ(dlg.Run(), 2);
    EXPECT_EQ(dlg.Run(), 0);
    plat::setDesktop(nullptr);
    testing::CompareWithGolden(camera.picture, "override_dialog.png");
}

TEST(OverrideDlgPicture, TheRemoteOverrideHintIsCentredInItsPlace) {
    // The hint's ink leaves as much of its control blank on the left as on
    // the right (a pixel apart at most, for the glyphs' own bearings).
    struct Camera : plat::HeadlessDesktop {
        Camera() : HeadlessDesktop({}, nullptr) {}
        void windowOpened(plat::Window& w) override {
            // The hint is found by its exact text. If no child matches, the canvas stays 0 by 0
            // and the check for ink below fails.
            for (plat::Window* c : w.children())
                if (c->text() == "Press 'R' for Remote Override")
                    if (auto r = plat::renderWindow(*c)) hint = std::move(r.value());
            static_cast<plat::Dialog&>(w).endDialog(0);
        }
        plat::Canvas hint{0, 0};
    } camera;
    plat::setDesktop(&camera);
    FakeDialogEngine engine;
    COverrideDlg(engine, kReason).Run();
    plat::setDesktop(nullptr);
    // Starting values that cross, so that without a single text-coloured pixel last stays below
    // first.
    int first = camera.hint.width(), last = -1;
    for (int y = 0; y < camera.hint.height(); ++y)
        for (int x = 0; x < camera.hint.width(); ++x)
            if (camera.hint.pixel(x, y) == plat::colors::WindowText) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_GE(last, first) << "the hint shows";
    // Blank columns on either side: in a control 100 wide with ink from column 10 to 88, the left
    // margin is 10 and the right 100 - 1 - 88 = 11, which is within the allowed pixel.
    const int leftMargin = first, rightMargin = camera.hint.width() - 1 - last;
    EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << "left " << leftMargin << ", right " << rightMargin;
}

}  // namespace
}  // namespace marten
