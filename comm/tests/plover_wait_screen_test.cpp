// The wait screen on the driven clock, over a transport that answers what
// each test writes down: when it polls, what it shows, how the teller gets
// out, and what it does in simulation.
#include "plover_test_support.h"

#include "simulated_comm.h"

#include "platform/loop/keys.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "platform/loop/message_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace plover_test {
namespace {

using plover::CHostWaitDlg;
using plover::CommOperation;

const std::string kReading = "\n       Reading from host...";

// What the box says once the host has kept the teller waiting `seconds`; the
// gap before the count is a no-break space.
std::string notResponding(int seconds) {
    return "      Host is not responding after\xA0" + std::to_string(seconds) +
           " seconds.\n\n      Press 'Q' to end retries and continue in\n                off-line mode.";
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class WaitScreen : public ClockedWorkstation {
protected:
    void SetUp() override {
        ClockedWorkstation::SetUp();
        fake.ReadSettings();
        fake.Trace().SetFileName("1");
        fake.screen = &screen;
    }

    std::int32_t read() {
        return screen.Run({.nOperation = CommOperation::kRead,
                           .pBuffer = buffer,
                           .nLength = static_cast<std::int16_t>(sizeof buffer - 1),
                           .pNotify = &notify,
                           .strMarker = "~E"});
    }

    // A key as the teller presses it: down and up, through the input path.
    void postKey(std::uint32_t key) { plat::input::pressKey(screen, key); }

    FakeTransport fake;
    CHostWaitDlg screen{fake};
    char buffer[64] = {};
    std::int16_t notify = 0;
};

TEST_F(WaitScreen, EachOperationRunsOnTheFirstTickUnderItsOwnText) {
    struct Case {
        std::int32_t operation;
        const char* text;
        std::int32_t result;   // the fake answers 0
        std::size_t calls;
    };
    for (const Case& c : {
             Case{CommOperation::kOpen, "\n       Opening a connection to the host...", 0, 1},
             Case{CommOperation::kClose, "\n       Closing connection to the host...", -2, 1},
             Case{CommOperation::kRead, "\n       Reading from host...", 0, 1},
             Case{CommOperation::kSend, "\n       Sending to host...", 0, 2},   // the send, and is it out?
             Case{CommOperation::kStatus, "\n       Querying host status...", 0, 1},
             Case{9, "Invalid Host Operation", 0, 0},
         }) {
        SCOPED_TRACE(c.operation);
        fake.calls.clear();
        EXPECT_EQ(screen.Run({.nOperation = c.operation, .pBuffer = buffer, .nLength = 10, .pNotify = &notify}),
                  c.result);
        ASSERT_EQ(fake.calls.size(), c.calls);
        if (c.calls) {
            EXPECT_EQ(fake.calls[0].operation, c.operation);
            EXPECT_EQ(fake.calls[0].shownText, c.text);
            EXPECT_FALSE(fake.calls[0].quitVisible);
        }
        EXPECT_LE(screen.TickCount(), 1);
    }
}

TEST_F(WaitScreen, AReplyWithinTheFirstSecondEndsTheReadAfterOneTick) {
    fake.reply = "A0000 OK~E";
    const std::uint32_t start = clock.tickCount();
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(screen.TickCount(), 1);
    EXPECT_STREQ(buffer, "A0000 OK~E");
    // The operation waits for the first tick.
    EXPECT_GE(clock.tickCount() - start, CHostWaitDlg::kTickMs);
}

TEST_F(WaitScreen, ASilentHostIsAnnouncedOnTheSixthTickAndTheCountGoesUp) {
    fake.answers = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 0};
    EXPECT_EQ(read(), 0);
    ASSERT_EQ(fake.calls.size(), 9u);
    // Each call sees what the tick before it left on the screen.
    for (std::size_t call = 0; call < 6; ++call) {
        EXPECT_EQ(fake.calls[call].shownText, kReading) << "call " << call + 1;
        EXPECT_FALSE(fake.calls[call].quitVisible) << "call " << call + 1;
    }
    for (std::size_t call = 6; call < 9; ++call) {
        EXPECT_EQ(fake.calls[call].shownText, notResponding(static_cast<int>(call))) << "call " << call + 1;
        EXPECT_TRUE(fake.calls[call].quitVisible) << "call " << call + 1;
    }
    EXPECT_EQ(count(trace(), "- Host Status Q Screen started.\n"), 1u);
}

// The tick is how often the box polls, not how patient it is: whatever the
// tick, the host is declared silent once six seconds have passed (but never
// before a tick after the operation began), and the box counts seconds.
TEST_F(WaitScreen, ATickOfAnyLengthDeclaresTheHostSilentAfterSixSecondsAndCountsSeconds) {
    struct Case {
        std::uint32_t tickMs;
        int silentAtTick;   // the first tick after which the box says so
    };
    for (const Case& c : {Case{1000, 6}, Case{50, 120}, Case{250, 24}, Case{10000, 2}}) {
        SCOPED_TRACE(c.tickMs);
        fake.SetWaitTickMs(c.tickMs);
        fake.calls.clear();
        fake.answers.assign(static_cast<std::size_t>(c.silentAtTick) + 25, 1000);
        fake.answers.push_back(0);
        EXPECT_EQ(read(), 0);
        ASSERT_EQ(fake.calls.size(), fake.answers.size());
        // Call k (from 0) sees what tick k left on the screen.
        for (std::size_t call = 0; call < fake.calls.size(); ++call) {
            const int tick = static_cast<int>(call);
            const bool silent = tick >= c.silentAtTick;
            ASSERT_EQ(fake.calls[call].quitVisible, silent) << "call " << call + 1;
            if (silent) {
                ASSERT_EQ(fake.calls[call].shownText,
                          notResponding(static_cast<int>(static_cast<std::uint32_t>(tick) * c.tickMs / 1000)))
                    << "call " << call + 1;
            }
        }
    }
}

TEST_F(WaitScreen, QuitKeysAndTheButtonDoNothingBeforeTheHostIsDeclaredSilent) {
    struct Case {
        const char* name;
        std::function<void()> input;
    };
    for (const Case& c : {
             Case{"Q", [this] { postKey('Q'); }},
             Case{"F2", [this] { postKey(plat::vk::F2); }},
             Case{"Quit button", [this] {
                      plat::messageLoop().post({screen.handle(), plat::msg::Command,
                                                static_cast<std::uintptr_t>(CHostWaitDlg::kQuitId), 0});
                  }},
         }) {
        SCOPED_TRACE(c.name);
        fake.calls.clear();
        fake.answers = {1000, 1000, 1000, 1000, 1000, 0};
        // Posted during the fifth poll, seen with five ticks counted: the last
        // tick before the text changes.
        fake.during = [&](int call) {
            if (call == 5) c.input();
        };
        EXPECT_EQ(read(), 0);
        EXPECT_EQ(fake.calls.size(), 6u);
        EXPECT_EQ(trace().find("User canceled"), std::string::npos);
    }
}

TEST_F(WaitScreen, TheTellerGivesUpWithQF2OrQuitOnceTheHostIsDeclaredSilent) {
    struct Case {
        const char* script;
        const char* how;
    };
    for (const Case& c : {
             Case{"on text \"not responding\"\n  key Q\n", "User canceled from Host Status PreTranslate Message."},
             Case{"on text \"not responding\"\n  key F2\n", "User canceled from Host Status PreTranslate Message."},
             Case{"on text \"not responding\"\n  press \"Quit\"\n", "User canceled via the Host Status Q Screen button."},
         }) {
        SCOPED_TRACE(c.script);
        script(c.script);
        std::filesystem::remove(workDir() / "1.log");
        fake.calls.clear();
        fake.answers = {1000};
        fake.SetStatus(1000);
        EXPECT_EQ(read(), -2);
        // At once: no seventh poll.
        EXPECT_EQ(fake.calls.size(), 6u);
        for (const FakeTransport::Call& call : fake.calls) EXPECT_EQ(call.operation, CommOperation::kRead);
        EXPECT_EQ(fake.GetStatus(), 1000);
        const std::string t = trace();
        EXPECT_NE(t.find(std::string("- ") + c.how + "\n"), std::string::npos) << t;
        EXPECT_NE(t.find("- Host Status Q Screen about to call reset.\n"), std::string::npos) << t;
        EXPECT_NE(t.find("- User canceled from Host Status Q Screen.\n"), std::string::npos) << t;
    }
}

TEST_F(WaitScreen, AQuitTypedWhileTheTransportWorkedWinsOverItsAnswer) {
    // Q and other keys reach the queue while the seventh poll runs, and that
    // poll completes the reply: the teller's choice stands.
    fake.answers = {1000, 1000, 1000, 1000, 1000, 1000, 0};
    fake.during = [&](int call) {
        if (call == 7) {
            postKey('X');
            postKey('Q');
        }
    };
    EXPECT_EQ(read(), -2);
    EXPECT_EQ(fake.calls.size(), 7u);
}

TEST_F(WaitScreen, EscapeReachesTheMainWindowAfterTheBoxOnlyWithReentry) {
    for (bool reentry : {true, false}) {
        SCOPED_TRACE(reentry);
        script("on text \"Reading from host\"\n  key Escape\n");
        fake.calls.clear();
        fake.answers = {1000, 1000, 0};
        fake.SetReentry(reentry);
        EXPECT_EQ(read(), 0);   // Escape does not close the box
        EXPECT_EQ(fake.calls.size(), 3u);
        EXPECT_EQ(desk->keysToMainWindow(), reentry ? std::vector<std::uint32_t>{plat::vk::Escape}
                                                    : std::vector<std::uint32_t>{});
    }
}

// Simulation: the transport plays the host, and the box runs it as any other.
class SimulatedWaitScreen : public WaitScreen {
protected:
    void SetUp() override {
        WaitScreen::SetUp();
        simulation.ReadSettings();
        simulation.Trace().SetFileName("1");
    }
    // A read whose buffer starts with the trigger, as a client leaves it.
    void playTrigger(std::int16_t trigger) {
        std::memcpy(buffer, &trigger, 2);
        simulation.PlaySimEvent(buffer, 10, {});
    }
    std::int32_t run(std::int32_t operation) {
        return simulated.Run({.nOperation = operation, .pBuffer = buffer, .nLength = 10, .pNotify = &notify});
    }

    plover::CSimulatedComm simulation;
    CHostWaitDlg simulated{simulation};
};

TEST_F(SimulatedWaitScreen, SilenceShowsFromTheThirdTickAndWaitsForTheTeller) {
    script("on text \"not responding\"\n  wait 20000\n  key Q\n");
    playTrigger(12);
    EXPECT_EQ(run(CommOperation::kRead), -2);
    EXPECT_GE(simulated.TickCount(), 20);   // it did not end by itself
    const std::string t = transcript();
    EXPECT_NE(t.find("Host is not responding after\\u00A03 seconds."), std::string::npos) << t;
    EXPECT_EQ(t.find("Host is not responding after\\u00A02 seconds."), std::string::npos) << t;
    EXPECT_NE(t.find("\"id\":1001,\"class\":\"button\",\"text\":\"&Quit\",\"visible\":true"), std::string::npos) << t;
}

TEST_F(SimulatedWaitScreen, EndsAfterOneTickWithZero) {
    for (std::int16_t trigger : {0, 5, 11, 13}) {
        for (std::int32_t operation : {CommOperation::kRead, CommOperation::kSend, CommOperation::kOpen,
                                       CommOperation::kStatus}) {
            SCOPED_TRACE(std::to_string(trigger) + "/" + std::to_string(operation));
            playTrigger(trigger);
            EXPECT_EQ(run(operation), 0);
            EXPECT_EQ(simulated.TickCount(), 1);
        }
    }
    EXPECT_TRUE(fake.calls.empty());
}

// The Quit the box shows for a silent simulated host works as soon as it shows.
TEST_F(SimulatedWaitScreen, TheTellerQuitsASilentHostAsSoonAsQuitShows) {
    for (std::int32_t operation : {CommOperation::kRead, CommOperation::kSend, CommOperation::kStatus}) {
        SCOPED_TRACE(operation);
        script("on text \"not responding\"\n  press \"Quit\"\n");
        playTrigger(12);
        EXPECT_EQ(run(operation), -2);
        EXPECT_EQ(simulated.TickCount(), 3);
    }
    EXPECT_NE(trace().find("- User canceled via the Host Status Q Screen button.\n"), std::string::npos) << trace();
}

TEST_F(WaitScreen, ASendEndsAfterItsFirstTickWhateverTheTransportAnswers) {
    fake.answers = {1000};
    fake.notifyAfterSend = 9;
    EXPECT_EQ(screen.Run({.nOperation = CommOperation::kSend, .pBuffer = buffer, .nLength = 3, .pNotify = &notify}),
              1000);
    EXPECT_EQ(fake.calls.size(), 1u);   // a refused send is not waited for
    EXPECT_EQ(notify, 9);   // what the transport left in its copy comes back
}

// A host that has stopped reading: the message is not all out after the send.
class UnsentMessage : public WaitScreen {
protected:
    std::int32_t send() {
        return screen.Run({.nOperation = CommOperation::kSend, .pBuffer = buffer, .nLength = 3, .pNotify = &notify});
    }
};

TEST_F(UnsentMessage, IsWaitedForLikeAReplyAndAnnouncedOnTheSixthTick) {
    fake.unsentPolls = 8;   // out at the ninth tick
    EXPECT_EQ(send(), 0);
    // The send, then each tick asks how it goes.
    ASSERT_EQ(fake.calls.size(), 10u);
    for (const FakeTransport::Call& call : fake.calls) EXPECT_EQ(call.operation, CommOperation::kSend);
    EXPECT_EQ(screen.TickCount(), 9);
    for (std::size_t call = 2; call < 10; ++call) {
        const int tick = static_cast<int>(call);   // call 0 and 1 ran on the first tick
        const bool silent = tick > 6;
        EXPECT_EQ(fake.calls[call].shownText, silent ? notResponding(tick - 1) : "\n       Sending to host...") << call;
        EXPECT_EQ(fake.calls[call].quitVisible, silent) << call;
    }
    EXPECT_FALSE(fake.abandoned);
    EXPECT_EQ(count(trace(), "- Host Status Q Screen started.\n"), 1u);
}

TEST_F(UnsentMessage, TheTellerQuitsItOnceTheHostIsDeclaredSilentAndTheMessageIsAbandoned) {
    for (const char* keys : {"key Q", "key F2", "press \"Quit\""}) {
        SCOPED_TRACE(keys);
        script(std::string("on text \"not responding\"\n  ") + keys + "\n");
        fake.calls.clear();
        fake.abandoned = false;
        fake.unsentPolls = 1000;
        EXPECT_EQ(send(), -2);
        EXPECT_EQ(fake.calls.size(), 7u);   // the send and six polls: no seventh
        EXPECT_TRUE(fake.abandoned);
    }
}

TEST_F(WaitScreen, TicksDuringAMessageBoxOfTheTransportOnlyCount) {
    script("on text \"Trouble on the line\"\n  wait 3000\n  press \"OK\"\n");
    fake.answers = {1000, 0};
    fake.during = [](int call) {
        if (call == 1)
            plat::messageBox({"Trouble on the line", "Plover", plat::MessageIcon::Stop, plat::MessageButtons::Ok, 0});
    };
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.deepest, 1);   // no second read started inside the first
    EXPECT_GE(screen.TickCount(), 3);   // the ticks under the box were counted
}

}  // namespace
}  // namespace plover_test
