// tellerctl's main window: what the teller's screen shows of the server's
// callbacks, and the picture a supervisor's station would be sent of it.
#include "teller_callbacks.h"
#include "teller_window.h"

#include "golden_image.h"

#include "platform/headless/headless_desktop.h"
#include "platform/ui/main_window.h"
#include "platform/paint/canvas.h"
#include "platform/paint/font_metrics.h"
#include "platform/ui/window_render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace tellerctl {
namespace {

using PrintRoutine = void (*)(const char*, std::int32_t);
using OnLineRoutine = void (*)(std::int32_t);

// Each test runs against a headless desktop and reaches the window only through process-wide
// state: the current desktop, the callback output and the callback routines. A test makes its
// TellerWindow as a local, so the window is gone before the fixture takes the desktop away.
class TellerWindowTest : public ::testing::Test {
protected:
    TellerWindowTest() : sink_(std::tmpfile()), desk_({}, nullptr) {
        SetCallbackOutput(sink_);   // the callbacks' JSON lines are not what is checked here
        plat::setDesktop(&desk_);
    }
    // Both globals are reset before what they point to goes: the output before its file is closed,
    // the desktop before desk_ is destroyed as a member. Otherwise the next test would start with
    // dangling pointers.
    ~TellerWindowTest() override {
        plat::setDesktop(nullptr);
        SetCallbackOutput(nullptr);
        std::fclose(sink_);
    }
    // The routine is called through a cast pointer, so PrintRoutine must match its real signature.
    // No window is passed: the text finds the live window by itself.
    static void print(const char* text) { reinterpret_cast<PrintRoutine>(CallbackRoutine(0))(text, 0); }
    static void onLine(bool online) { reinterpret_cast<OnLineRoutine>(CallbackRoutine(2))(online ? 1 : 0); }

    std::FILE* sink_;
    plat::HeadlessDesktop desk_;
};

TEST_F(TellerWindowTest, ItIsTheMainWindowWithTheTellersMenuBarForAsLongAsItLives) {
    {
        // The inner block ends the window's life while the desktop is still set, so what follows
        // it tests the window's own clean-up.
        TellerWindow window;
        EXPECT_EQ(plat::mainWindow(), &window);
        EXPECT_EQ(window.menuBar(), &MainMenu());
        EXPECT_EQ(window.text(), "Corvid");
        EXPECT_EQ(window.rect().width(), 800);
        EXPECT_EQ(window.rect().height(), 600);
        EXPECT_TRUE(window.isOpen());
    }
    EXPECT_EQ(plat::mainWindow(), nullptr);
    // The callbacks no longer reach a window that has gone.
    print("after");
}

TEST_F(TellerWindowTest, ThePaneShowsTheLastPrintedLinesAndTheStatusTheOnLineState) {
    TellerWindow window;
    EXPECT_NE(window.statusText().find("off-line"), std::string::npos) << window.statusText();
    onLine(true);
    EXPECT_NE(window.statusText().find("on-line"), std::string::npos) << window.statusText();
    // Checked as well as "on-line", so that the new state must replace the old one and not be
    // added to it.
    EXPECT_EQ(window.statusText().find("off-line"), std::string::npos) << window.statusText();
    // One call may carry several lines: the CR LF inside it comes back as a single newline, and
    // separate calls are joined by a newline too.
    print("first\r\nsecond");
    print("third");
    EXPECT_EQ(window.printedText(), "first\nsecond\nthird");
    // Far more than the pane holds: the oldest go, the newest stay, in order.
    for (int i = 0; i < 500; ++i) print(("line " + std::to_string(i)).c_str());
    const std::string shown = window.printedText();
    EXPECT_EQ(shown.find("first"), std::string::npos);
    EXPECT_EQ(shown.substr(shown.rfind('\n') + 1), "line 499");
    EXPECT_LT(shown.find("line 498"), shown.find("line 499"));
    // The last line has no newline after it, hence the one added.
    const std::size_t lines = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n')) + 1;
    EXPECT_GT(lines, 20u);
    EXPECT_LT(lines, 500u);
}

TEST_F(TellerWindowTest, LinesTooLongForThePaneWrapAndTheNewestStillShows) {
    TellerWindow window;
    // A run of 300 letters has no space to break at, so wrapping cannot rely on word ends.
    const std::string longLine(300, 'x');
    for (int i = 0; i < 200; ++i) print((longLine + " " + std::to_string(i)).c_str());
    const plat::Window* pane = window.child(101);
    ASSERT_NE(pane, nullptr);
    // Wrapped with the pane's own font and width, so that the row count below can be measured
    // against its height.
    const auto rows = plat::wrapLines(window.printedText(), pane->font(), pane->rect().width());
    ASSERT_FALSE(rows.empty());
    // The four characters include the space, so the number must share its row with the end of the
    // x's.
    EXPECT_EQ(rows.back().substr(rows.back().size() - 4), " 199") << rows.back();
    // Every row drawn fits the pane: none of the newest is cut off at its foot.
    EXPECT_LE(static_cast<int>(rows.size()) * plat::lineHeight(pane->font()), pane->rect().height()) << rows.size();
}

TEST_F(TellerWindowTest, TheFormShowsTheFieldsSetSinceTheLastInitHost) {
    TellerWindow window;
    // The steps run in order on one window, and each expected text builds on those before it.
    // Setting the account to 6790 changes the first entry in place, Post leaves the form standing,
    // and InitHost empties it, so CommandID then stands alone.
    const struct {
        const char* member;
        std::vector<std::string> args;
        const char* shown;
    } steps[] = {
        {"SetAccount", {"2001"}, "Account 2001"},
        {"SetTranAmt", {"250.00"}, "Account 2001    TranAmt 250.00"},
        {"SetAccount", {"6790"}, "Account 6790    TranAmt 250.00"},   // a field set again keeps its place
        {"Post", {"0"}, "Account 6790    TranAmt 250.00"},
        {"SetBookType", {"true", "extra"}, "Account 6790    TranAmt 250.00"},   // not one value: not a field
        {"GetBalance", {}, "Account 6790    TranAmt 250.00"},
        {"InitHost", {}, ""},
        {"SetCommandID", {"1026"}, "CommandID 1026"},
    };
    for (const auto& step : steps) {
        window.entering(step.member, step.args);
        EXPECT_EQ(window.entryText(), step.shown) << step.member;
    }
}

TEST_F(TellerWindowTest, ItsPictureShowsTheCaptionTheMenuBarTheStatusTheFormAndThePrintedLines) {
    TellerWindow window;
    onLine(true);
    window.entering("SetTellerID", {"0007"});
    window.entering("SetCommandID", {"1026"});
    window.entering("SetAccount", {"4235"});
    window.entering("SetTranAmt", {"50.00"});
    print("HOST ERROR LOG  2026-12-25 09:05");
    print("0001  Teller 0007  Deposit 1,234.56  accepted");
    print("0002  Teller 0007  Withdrawal 50.00  override 0012");
    auto picture = plat::renderWindow(window);
    ASSERT_TRUE(picture) << picture.error().message;
    // The picture includes the window's frame, so its size is the 800 by 600 window plus the
    // insets on each side.
    const plat::FrameInsets f = plat::frameInsets(window);
    EXPECT_EQ(picture.value().width(), 800 + f.left + f.right);
    EXPECT_EQ(picture.value().height(), 600 + f.top + f.bottom);
    // The golden image holds exactly the texts set above; the date is a literal, so the clock does
    // not affect the picture. Changing any of them means a new image.
    plat::testing::expectGoldenFile(picture.value(), std::string(CORVID_TOOLS_GOLDEN_DIR) + "/teller_window.png");
}

}  // namespace
}  // namespace tellerctl
