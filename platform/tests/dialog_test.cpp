#include "platform/dialog.h"

#include "platform/message_box.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace plat {
namespace {

using testing::EntryDialog;
using testing::entryTemplate;

class DialogTest : public testing::ScriptedDesktopTest {};

TEST_F(DialogTest, TemplatesAreLaidOutInDialogUnitsOfTheirFont) {
    EntryDialog d;
    EXPECT_EQ(d.rect().width(), 200 * 6 / 4);
    EXPECT_EQ(d.rect().height(), 60 * 13 / 8);
    EXPECT_EQ(d.pixelsX(50), 75);
    EXPECT_EQ(d.pixelsY(22), 35);
    EXPECT_EQ(textExtent({"Courier", 10}, "12345"), (Size{40, 16}));
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    script("on caption \"Enter Data\"\n  key Enter\n");
    EntryDialog first;
    EXPECT_EQ(first.runModal(), kIdOk);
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
            if (waiting_ || ended_) return;
            waiting_ = true;
            const std::uint32_t start = plat::clock().tickCount();
            messageLoop().pumpUntil([&] { return cancelled_ || plat::clock().tickCount() - start > 10000; });
            waiting_ = false;
            ended_ = true;
            cancelledDuringWait = cancelled_;
            endDialog(cancelled_ ? kIdCancel : 99);
        }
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
                void onTimer(std::uint32_t) override { messageLoop().post({0, msg::Quit, 0, 0}); }
            };
            Quitting d;
            const int code = d.runModal();
            const bool queued = messageLoop().peek(msg::Quit, msg::Quit, false).has_value();
            std::_Exit(code == kIdCancel && queued && !messageLoop().pump(false) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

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
