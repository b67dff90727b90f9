// The application's main window under the dialogs: a dialog opened while it
// is up stands over it and, while the dialog runs, a person's input on the
// main window is refused while keys the layer posts to it still arrive.
#include "platform/loop/keys.h"
#include "platform/ui/desktop.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/input.h"
#include "platform/ui/main_window.h"
#include "platform/ui/menu.h"
#include "platform/ui/window_render.h"

#include "golden_image.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace plat {
namespace {

// A main window that keeps what reaches it and its one control.
class RecordingFrame : public FrameWindow {
public:
    explicit RecordingFrame(Menu* menu = nullptr) : FrameWindow("Corvid", {800, 600}, menu) {
        open();
        setMainWindow(this);
    }
    ~RecordingFrame() override { setMainWindow(nullptr); }
    void handleMessage(const Message& m) override { heard.push_back(m.id); }
    std::vector<std::uint32_t> heard;
};

constexpr int kStep = 0x7000;   // a command the test posts to the dialog
constexpr int kEnd = 0x7001;

// A dialog that, once running, does what the test asks from inside its loop.
class SteppedDialog : public testing::EntryDialog {
public:
    std::function<void()> step;

protected:
    void onCommand(int id) override {
        if (id == kStep) {
            step();
            // After whatever the step posted: each was delivered, or refused.
            messageLoop().post({handle(), msg::Command, kEnd, 0});
        } else if (id == kEnd) {
            endDialog(kIdOk);
        } else {
            EntryDialog::onCommand(id);
        }
    }
};

Rect whole(const Window& w) {
    const FrameInsets f = frameInsets(w);
    return {w.rect().left - f.left, w.rect().top - f.top, w.rect().right + f.right, w.rect().bottom + f.bottom};
}

class FrameWindowTest : public testing::ScriptedDesktopTest {};

TEST_F(FrameWindowTest, ADialogWithNoFocusedWindowStandsCentredOverTheMainWindow) {
    script("on caption \"Nothing\"\n  key Enter\n");
    Menu bar;
    bar.appendPopup("&File").appendCommand(1100, "E&xit");
    RecordingFrame main(&bar);
    // Larger than the screen: its caption and menu bar stay on it.
    EXPECT_EQ(whole(main).left, 0);
    EXPECT_EQ(whole(main).top, 0);
    EXPECT_GT(whole(main).bottom, desk->screen().bottom);
    SteppedDialog d;
    Rect placed;
    d.step = [&] { placed = whole(d); };
    messageLoop().post({d.handle(), msg::Command, kStep, 0});
    ASSERT_EQ(d.runModal(), kIdOk);
    const Rect over = whole(main);
    // Centred on the main window, not on the smaller screen.
    EXPECT_LE(std::abs((placed.left + placed.right) - (over.left + over.right)), 1) << placed.left;
    EXPECT_LE(std::abs((placed.top + placed.bottom) - (over.top + over.bottom)), 1) << placed.top;
}

TEST_F(FrameWindowTest, TheMainWindowTakesNoInputWhileAModalDialogIsUp) {
    script("on caption \"Nothing\"\n  key Enter\n");
    RecordingFrame main;
    struct Case {
        const char* what;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"a key", [&] { input::pressKey(main, 'A'); }},
        {"typed text", [&] { input::typeText(main, "ab"); }},
        {"a click", [&] { input::click(main, {400, 300}); }},
        {"the close box", [&] { input::close(main); }},
    };
    for (const Case& c : cases) {
        main.heard.clear();
        SteppedDialog d;
        bool enabledUnder = true;
        d.step = [&] {
            enabledUnder = main.enabled();
            c.input();
        };
        messageLoop().post({d.handle(), msg::Command, kStep, 0});
        ASSERT_EQ(d.runModal(), kIdOk) << c.what;
        EXPECT_FALSE(enabledUnder) << c.what;
        EXPECT_TRUE(main.heard.empty()) << c.what << ": " << main.heard.size() << " messages reached it";
        // Once the dialog is gone, the same input reaches it.
        EXPECT_TRUE(main.enabled()) << c.what;
        c.input();
        messageLoop().dispatchPending();
        EXPECT_FALSE(main.heard.empty()) << c.what << " after the dialog";
    }
}

TEST_F(FrameWindowTest, ADialogOverADialogLeavesTheMainWindowDisabledUntilTheOuterEnds) {
    script("on caption \"Nothing\"\n  key Enter\n");
    RecordingFrame main;
    SteppedDialog outer;
    bool enabledAfterInner = true;
    outer.step = [&] {
        SteppedDialog inner;
        inner.step = [] {};
        messageLoop().post({inner.handle(), msg::Command, kStep, 0});
        inner.runModal();
        enabledAfterInner = main.enabled();
    };
    messageLoop().post({outer.handle(), msg::Command, kStep, 0});
    ASSERT_EQ(outer.runModal(), kIdOk);
    EXPECT_FALSE(enabledAfterInner);
    EXPECT_TRUE(main.enabled());
}

TEST_F(FrameWindowTest, AKeyPostedToTheMainWindowReachesItEvenUnderADialog) {
    script("on caption \"Nothing\"\n  key Enter\n");
    RecordingFrame main;
    SteppedDialog d;
    d.step = [] { postKeyToMainWindow(vk::Escape); };
    messageLoop().post({d.handle(), msg::Command, kStep, 0});
    ASSERT_EQ(d.runModal(), kIdOk);
    ASSERT_FALSE(main.heard.empty());
    EXPECT_EQ(main.heard.front(), msg::KeyDown);
    EXPECT_NE(transcriptText().find("\"event\":\"key-to-main-window\",\"key\":\"Escape\""), std::string::npos);
}

TEST_F(FrameWindowTest, TheTranscriptNamesTheMainWindowWithoutItsControls) {
    script("on caption \"Nothing\"\n  key Enter\n");
    {
        RecordingFrame main;
        StaticControl status(&main, 100, "Host: off-line", {6, 6, 300, 20});
        status.setText("Host: on-line");
    }
    const std::string shown = transcriptText();
    EXPECT_NE(shown.find("\"event\":\"open\",\"window\":"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"class\":\"frame\",\"caption\":\"Corvid\"}"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\"event\":\"change\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"event\":\"close\""), std::string::npos) << shown;
}

TEST_F(FrameWindowTest, NoRuleOfTheUiScriptActsOnTheMainWindow) {
    // Rules that would match it by its text or its caption.
    for (const char* rule : {"on text \"off-line\"\n  key Enter\n", "on caption \"Corvid\"\n  key Enter\n"}) {
        script(rule);
        RecordingFrame main;
        StaticControl status(&main, 100, "Host: off-line", {6, 6, 300, 20});
        status.setText("Host: still off-line");
        desk->idle();
        messageLoop().dispatchPending();
        EXPECT_TRUE(main.heard.empty()) << rule;
        EXPECT_EQ(transcriptText().find("\"event\":\"action\""), std::string::npos) << rule << transcriptText();
    }
}

TEST_F(FrameWindowTest, AFrameWithAMenuBarIsPaintedWithTheBarUnderItsCaption) {
    script("on caption \"Nothing\"\n  key Enter\n");
    Menu bar;
    bar.appendPopup("&File").appendCommand(1100, "E&xit");
    bar.appendPopup("&Host").appendCommand(1441, "Activate &On-Line");
    FrameWindow main("Corvid", {320, 120}, &bar);
    FrameWindow bare("Corvid", {320, 120}, nullptr);
    // The bar adds a row above the client area, nothing else.
    EXPECT_GT(frameInsets(main).top, frameInsets(bare).top);
    EXPECT_EQ(frameInsets(main).left, frameInsets(bare).left);
    EXPECT_EQ(frameInsets(main).bottom, frameInsets(bare).bottom);
    auto picture = renderWindow(main);
    ASSERT_TRUE(picture) << picture.error().message;
    testing::expectGoldenImage(picture.value(), "frame_with_menu_bar");
}

}  // namespace
}  // namespace plat
