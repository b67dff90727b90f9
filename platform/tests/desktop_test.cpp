/*
 * Checks which desktop receives events and answers message boxes. There are three levels: one lent
 * with setDesktop comes first, then one owned through installDesktop, then the built-in default.
 * Clearing a level uncovers the one below it, and the tests start and end with the default in
 * charge.
 */
#include "platform/ui/desktop.h"

#include "platform/loop/message_loop.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <memory>

namespace plat {
namespace {

// Counts what reaches it.
class CountingDesktop : public Desktop {
public:
    void windowOpened(Window&) override {}
    void windowChanged(Window&) override {}
    void windowClosed(Window&) override {}
    void beeped() override { ++beeps; }
    void keyPostedToMainWindow(std::uint32_t) override { ++keys; }
    int beeps = 0;
    int keys = 0;
};

TEST(Desktop, TheProgramInstallsItsDesktopOverTheDefault) {
    ASSERT_EQ(&desktop(), &defaultDesktop());

    auto owned = std::make_unique<CountingDesktop>();
    // Ownership moves into installDesktop, so this plain pointer is kept to read the counters. It
    // stays valid until back, at the end, is destroyed.
    CountingDesktop* installed = owned.get();
    EXPECT_EQ(installDesktop(std::move(owned)), nullptr);   // it replaced the default
    beep();
    postKeyToMainWindow('Q');
    EXPECT_EQ(installed->beeps, 1);
    EXPECT_EQ(installed->keys, 1);

    CountingDesktop forAWhile;
    // setDesktop only borrows: the object is on the stack and must be taken off again before it
    // goes out of scope.
    setDesktop(&forAWhile);
    beep();
    setDesktop(nullptr);
    beep();
    EXPECT_EQ(forAWhile.beeps, 1);
    EXPECT_EQ(installed->beeps, 2);   // back to the installed one, not the default

    // Installing null hands the owned desktop back to the caller.
    std::unique_ptr<Desktop> back = installDesktop(nullptr);
    EXPECT_EQ(back.get(), installed);
    EXPECT_EQ(&desktop(), &defaultDesktop());
}

// Before a program installs a desktop, a message box is still told on
// standard error and answered with its default button.
TEST(Desktop, TheDefaultTellsEachMessageBoxAndAnswersItWithItsDefaultButton) {
    ASSERT_EQ(&desktop(), &defaultDesktop());
    struct Case {
        MessageButtons buttons;
        int defaultButton;
        MessageResult answer;
    };
    for (const Case& c : {Case{MessageButtons::Ok, 0, MessageResult::Ok},
                          Case{MessageButtons::OkCancel, 1, MessageResult::Cancel},
                          Case{MessageButtons::YesNo, 1, MessageResult::No},
                          Case{MessageButtons::AbortRetryIgnore, 2, MessageResult::Ignore}}) {
        ::testing::internal::CaptureStderr();
        // The default button is an index from 0, so 2 of Abort, Retry and Ignore answers Ignore.
        const MessageResult answer = messageBox({"Fee due", "Fee", MessageIcon::None, c.buttons, c.defaultButton});
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer) << c.defaultButton;
        EXPECT_EQ(said, "Fee: Fee due\n");
    }
}

}  // namespace
}  // namespace plat
