#include "platform/dialog.h"

#include "platform/message_box.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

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
