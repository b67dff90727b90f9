#include "support/wait_cancellable.h"

#include "platform/base/clock.h"
#include "platform/loop/keys.h"
#include "platform/loop/message_loop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"

#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using plat::Message;
using plat::Window;
using plat::WindowClass;
namespace msg = plat::msg;
namespace vk = plat::vk;

// A dialog-like window with a Cancel button and another button, on a manual
// clock. What a person does is put in at chosen ticks of the wait: a timer
// due then wakes the wait (a timer wakes it, once, without being delivered),
// and the loop's idle hook (where a display or a script acts) hands it in.
class WaitCancellableTest : public testing::Test {
protected:
    void SetUp() override {
        plat::setClock(&clock);
        top.show(false);
        plat::messageLoop().setWindowHandler(top.handle(), [this](const Message& m) { delivered.push_back(m.id); });
        plat::messageLoop().setIdleHook([this] { handIn(); });
    }
    void TearDown() override {
        plat::messageLoop().setIdleHook(nullptr);
        plat::messageLoop().removeWindowHandler(top.handle());
        stopTimers();
        plat::setClock(nullptr);
    }

    // `act` runs once `ms` of the wait have passed.
    void at(std::uint32_t ms, std::function<void()> act) {
        acts.push_back({clock.tickCount() + ms, std::move(act)});
        plat::messageLoop().setTimer(top.handle(), static_cast<std::uint32_t>(acts.size()), ms);
    }
    void stopTimers() {
        for (std::size_t id = 1; id <= acts.size(); ++id)
            plat::messageLoop().killTimer(top.handle(), static_cast<std::uint32_t>(id));
        while (plat::messageLoop().peek()) {
        }
        acts.clear();
    }
    void handIn() {
        ++idleCalls;
        for (auto& a : acts)
            if (a.act && static_cast<std::int32_t>(clock.tickCount() - a.due) >= 0) std::exchange(a.act, nullptr)();
    }
    plat::Point centreOf(const Window& w) const {
        const plat::Rect& r = w.rect();
        return {r.left + r.width() / 2, r.top + r.height() / 2};
    }

    struct Act {
        std::uint32_t due;
        std::function<void()> act;
    };
    plat::ManualClock clock;
    Window top{WindowClass::Dialog, nullptr, 0, "Waiting", 0, {0, 0, 200, 100}};
    plat::ButtonControl cancel{&top, plat::kIdCancel, "Cancel", 0, {10, 60, 60, 80}};
    plat::ButtonControl other{&top, 7, "Other", 0, {100, 60, 150, 80}};
    std::vector<Act> acts;
    std::vector<std::uint32_t> delivered;   // what reached the window itself
    int idleCalls = 0;
};

TEST_F(WaitCancellableTest, OnlyEscapeOrAnAllowedCancelClickCancelsAndTheWaitLastsItsFullTime) {
    struct Case {
        const char* what;
        std::uint32_t atMs;
        bool cancelAllowed;
        bool givesWindow;
        bool cancelled;
    };
    const Case cases[] = {
        {"escape", 0, true, true, true},
        {"escape", 250, false, false, true},
        {"escape", 499, true, true, true},
        {"key A", 100, true, true, false},
        {"click cancel", 200, true, true, true},
        {"click cancel", 200, false, true, false},
        {"click cancel", 200, true, false, false},
        {"click other", 200, true, true, false},
        {"nothing", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.atMs));
        const std::uint32_t begin = clock.tickCount();
        const std::string what = c.what;
        if (what == "escape") at(c.atMs, [&] { plat::input::pressKey(top, vk::Escape); });
        if (what == "key A") at(c.atMs, [&] { plat::input::pressKey(top, 'A'); });
        if (what == "click cancel") at(c.atMs, [&] { plat::input::click(top, centreOf(cancel)); });
        if (what == "click other") at(c.atMs, [&] { plat::input::click(top, centreOf(other)); });
        EXPECT_EQ(support::WaitCancellable(c.givesWindow ? &top : nullptr, 500, c.cancelAllowed), c.cancelled);
        EXPECT_EQ(clock.tickCount() - begin, 500u);
        // Key-downs and presses taken are gone; nothing else was handled.
        EXPECT_FALSE(plat::messageLoop().peek(msg::KeyDown, msg::KeyDown, false));
        EXPECT_FALSE(plat::messageLoop().peek(msg::LButtonDown, msg::LButtonDown, false));
        EXPECT_TRUE(delivered.empty()) << delivered.front();
        stopTimers();
    }
}

TEST_F(WaitCancellableTest, MouseMovesAreDispatchedAndTheRestWaitsUntilItEnds) {
    at(100, [&] {
        plat::messageLoop().post({top.handle(), msg::MouseMove, 0, plat::input::pointParam({5, 5})});
        plat::messageLoop().post({top.handle(), msg::Char, 'x', 0});
    });
    EXPECT_FALSE(support::WaitCancellable(&top, 500, true));
    EXPECT_EQ(delivered, std::vector<std::uint32_t>{msg::MouseMove});
    // The character was left in the queue, and it did not keep the wait busy:
    // a few looks, not one for every turn of the loop.
    EXPECT_TRUE(plat::messageLoop().peek(msg::Char, msg::Char, false));
    EXPECT_LE(idleCalls, 4);
}

TEST_F(WaitCancellableTest, AWaitOfNoTimeTakesOneLookAndReturnsAtOnce) {
    const std::uint32_t start = clock.tickCount();
    plat::input::pressKey(top, vk::Escape);
    EXPECT_TRUE(support::WaitCancellable(&top, 0, true));
    EXPECT_EQ(clock.tickCount(), start);
    EXPECT_FALSE(support::WaitCancellable(&top, 0, true));
    EXPECT_EQ(clock.tickCount(), start);
}

}  // namespace

namespace {

// A dialog whose 'R' starts a wait of its own, as a request to another
// station does: 500 ms at a time until it is cancelled or ten seconds pass.
class WaitingDialog : public plat::Dialog {
public:
    WaitingDialog() : Dialog(plat::testing::entryTemplate()) {}
    int rounds = 0;
    bool cancelled = false;
    std::uint32_t cancelledAfter = 0;

protected:
    bool preTranslate(const Message& m) override {
        if (m.id != msg::Char || m.wParam != 'R') return false;
        const std::uint32_t begin = plat::clock().tickCount();
        while (!cancelled && rounds < 20) {
            ++rounds;
            cancelled = support::WaitCancellable(this, 500, true);
        }
        cancelledAfter = plat::clock().tickCount() - begin;
        endDialog(plat::kIdCancel);
        return true;
    }
};

class ScriptDuringAWait : public plat::testing::ScriptedDesktopTest {};

TEST_F(ScriptDuringAWait, AScriptsActionsAfterTheKeyThatStartsAWaitRunDuringIt) {
    const struct {
        const char* script;
        bool cancelled;
        std::uint32_t after;   // ms from the 'R' to the end of the wait that saw the cancel
        const char* lastAction;
    } cases[] = {
        {"on caption \"Enter Data\"\n  type \"R\"\n  wait 2000\n  key Escape\n", true, 2500, "\"action\":\"key\""},
        {"on caption \"Enter Data\"\n  type \"R\"\n  wait 1200\n  click \"Cancel\"\n", true, 1500, "\"action\":\"click\""},
        {"on caption \"Enter Data\"\n  type \"R\"\n  key Q\n", false, 10000, "\"action\":\"key\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        script(c.script);
        WaitingDialog d;
        d.runModal();
        EXPECT_EQ(d.cancelled, c.cancelled);
        EXPECT_EQ(d.cancelledAfter, c.after);
        EXPECT_NE(transcriptText().find(c.lastAction), std::string::npos) << transcriptText();
    }
}

}  // namespace
