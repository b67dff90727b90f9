#include "platform/loop/message_loop.h"

#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace plat {
namespace {

class MessageLoopTest : public ::testing::Test {
protected:
    MessageLoopTest() { setClock(&clock); }
    ~MessageLoopTest() override {
        loop.removeWindowHandler(kWindow);
        setClock(nullptr);
    }

    static constexpr WindowHandle kWindow = 77;
    ManualClock clock;
    MessageLoop loop;
};

TEST_F(MessageLoopTest, PeekFindsMessagesByRangeAndRemovesOnlyWhenAsked) {
    loop.post({kWindow, msg::MouseMove, 0, 0});
    loop.post({kWindow, msg::KeyDown, 'Q', 0});
    auto key = loop.peek(msg::KeyDown, msg::KeyDown, false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->wParam, 'Q');
    EXPECT_TRUE(loop.peek(msg::KeyDown, msg::KeyDown, true));
    EXPECT_FALSE(loop.peek(msg::KeyDown, msg::KeyDown, true));
    auto any = loop.peek(0, 0, true);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->id, msg::MouseMove);
}

TEST_F(MessageLoopTest, TimersRunOnTheManualClockWithoutWaiting) {
    std::vector<std::uint32_t> ticks;
    loop.setWindowHandler(kWindow, [&](const Message& m) {
        if (m.id == msg::Timer) ticks.push_back(clock.tickCount());
    });
    const std::uint32_t start = clock.tickCount();
    loop.setTimer(kWindow, 1024, 1000);
    ASSERT_TRUE(loop.pumpUntil([&] { return ticks.size() == 6; }));
    EXPECT_EQ(ticks.front(), start + 1000);
    EXPECT_EQ(ticks.back(), start + 6000);   // six seconds of the wait screen, at once
    loop.killTimer(kWindow, 1024);
    EXPECT_FALSE(loop.peek(msg::Timer, msg::Timer, false));
}

TEST_F(MessageLoopTest, ADescriptorWakesTheLoop) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    int seen = 0;
    loop.watch(pipeFds[0], FdEvent::Read, [&](int fd, short) {
        char c;
        if (read(fd, &c, 1) == 1) ++seen;
        loop.post({kWindow, msg::Socket, static_cast<std::uintptr_t>(fd), 0});
    });
    int socketMessages = 0;
    loop.setWindowHandler(kWindow, [&](const Message& m) { socketMessages += m.id == msg::Socket; });
    ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
    ASSERT_TRUE(loop.pumpUntil([&] { return socketMessages == 1; }));
    EXPECT_EQ(seen, 1);
    loop.unwatch(pipeFds[0]);
    close(pipeFds[0]);
    close(pipeFds[1]);
}

// A display's connection is an input descriptor: a key that comes on it
// while a wait takes only some messages must still reach the queue, and end
// that wait instead of letting it run to its deadline.
TEST_F(MessageLoopTest, AnInputDescriptorIsHandledDuringWaitForInput) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    int seen = 0;
    loop.watchInput(pipeFds[0], [&](int fd, short) {
        char c;
        if (read(fd, &c, 1) == 1) ++seen;
        loop.post({kWindow, msg::KeyDown, 'Q', 0});
    });
    ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
    const std::uint32_t start = clock.tickCount();
    loop.waitForInput(start + 60000);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(clock.tickCount(), start);   // ended by the input, not by the deadline
    EXPECT_TRUE(loop.peek(msg::KeyDown, msg::KeyDown, true));
    // Unwatched, it is no input source any more.
    loop.unwatch(pipeFds[0]);
    ASSERT_EQ(write(pipeFds[1], "y", 1), 1);
    loop.waitForInput(clock.tickCount() + 10);
    EXPECT_EQ(seen, 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
}

TEST_F(MessageLoopTest, QuitEndsEveryPumpingLoop) {
    loop.post({0, msg::Quit, 0, 0});
    EXPECT_FALSE(loop.pump(true));
    EXPECT_FALSE(loop.pumpUntil([] { return false; }));
    EXPECT_TRUE(loop.quitPosted());
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST_F(MessageLoopTest, DispatchPendingDeliversWhatIsReadyWithoutWaiting) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    loop.watch(pipeFds[0], FdEvent::Read, [&](int fd, short) {
        loop.unwatch(fd);
        loop.post({kWindow, msg::Socket, static_cast<std::uintptr_t>(fd), 0});
    });
    int delivered = 0;
    loop.setWindowHandler(kWindow, [&](const Message&) { ++delivered; });
    EXPECT_EQ(loop.dispatchPending(), 0u);   // nothing ready: returns at once
    ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
    loop.post({kWindow, msg::User, 0, 0});
    EXPECT_EQ(loop.dispatchPending(), 2u);
    EXPECT_EQ(delivered, 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST_F(MessageLoopTest, FiltersSeeEachMessageNewestFirstUntilOneTakesIt) {
    int delivered = 0;
    loop.setWindowHandler(kWindow, [&](const Message&) { ++delivered; });
    std::vector<std::string> seen;
    const auto outer = loop.pushFilter([&](const Message& m) {
        seen.push_back("outer");
        return m.wParam == 1;
    });
    {
        const auto inner = loop.pushFilter([&](const Message& m) {
            seen.push_back("inner");
            return m.wParam == 2;
        });
        loop.post({kWindow, msg::User, 2, 0});   // the inner one takes it
        loop.post({kWindow, msg::User, 1, 0});   // the outer one does
        loop.post({kWindow, msg::User, 3, 0});   // nobody: its window gets it
        EXPECT_EQ(loop.dispatchPending(), 3u);
        EXPECT_EQ(seen, (std::vector<std::string>{"inner", "inner", "outer", "inner", "outer"}));
        EXPECT_EQ(delivered, 1);
    }
    seen.clear();
    loop.post({kWindow, msg::User, 2, 0});
    ASSERT_TRUE(loop.pump(false));
    EXPECT_EQ(seen, (std::vector<std::string>{"outer"}));   // the inner one left with its scope
    EXPECT_EQ(delivered, 2);
}

// The loop takes no locks: in the debug build a call from a thread other
// than the one that made it stops the program at once, naming the fault,
// rather than corrupting the queue.
TEST(MessageLoopThread, ACallFromAnotherThreadIsAClearFailureInTheDebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "the thread check is in the debug build only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto fromAnotherThread = [](auto call) {
        MessageLoop loop;
        std::thread([&] { call(loop); }).join();
    };
    EXPECT_DEATH(fromAnotherThread([](MessageLoop& l) { l.post({1, msg::User, 0, 0}); }),
                 "thread other than the user-interface thread");
    EXPECT_DEATH(fromAnotherThread([](MessageLoop& l) { l.pump(false); }),
                 "thread other than the user-interface thread");
    EXPECT_DEATH(fromAnotherThread([](MessageLoop& l) { l.setTimer(1, 1, 10); }),
                 "thread other than the user-interface thread");
    // The thread that made a loop uses it freely.
    MessageLoop own;
    own.post({1, msg::User, 0, 0});
    EXPECT_TRUE(own.peek(msg::User, msg::User).has_value());
#endif
}

}  // namespace
}  // namespace plat
