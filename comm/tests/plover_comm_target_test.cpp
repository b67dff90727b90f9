// The automation object: which calls go through the wait screen, what the
// caller gets back, what simulation plays and what the trace shows.
#include "plover_test_support.h"

#include "simulated_comm.h"
#include "telnet_comm.h"

#include "platform/automation/auto_string.h"
#include "platform/automation/variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace plover_test {
namespace {

using plover::CHostWaitDlg;
using plover::CTelnetComm;

// Looks for an open event of whatever window, so a test that expects none rules out dialogs as
// well as the wait screen.
bool opened(const std::string& transcript) { return transcript.find("\"event\":\"open\"") != std::string::npos; }

// A trace line written with its timing at the end ("... 1000 ms").
bool hasTimedLine(const std::string& trace, const std::string& start) {
    // A match counts when it starts a line and is followed by a space and, later on that line, "
    // ms". Other matches are passed over and the search goes on one character further, so an
    // untimed copy of the line does not hide a timed one. On a last line without a line feed,
    // substr cuts the oversized count to the end of the text.
    for (std::size_t at = trace.find(start); at != std::string::npos; at = trace.find(start, at + 1)) {
        if (at != 0 && trace[at - 1] != '\n') continue;
        const std::size_t end = trace.find('\n', at);
        const std::string rest = trace.substr(at + start.size(), end - at - start.size());
        if (!rest.empty() && rest[0] == ' ' && rest.find(" ms") != std::string::npos) return true;
    }
    return false;
}

// Gives the tests three transports, a scripted fake, the real Telnet one and the simulation, and a
// wait screen for each. A test picks a pair by building its Target from them. The screens are
// declared after their transports because members are constructed in declaration order and each
// screen is handed its transport.
class CommTarget : public ClockedWorkstation {
protected:
    void SetUp() override {
        ClockedWorkstation::SetUp();
        for (plover::CCommTransport* t : std::initializer_list<plover::CCommTransport*>{&fake, &telnet, &simulation}) {
            t->ReadSettings();
            t->Trace().SetFileName("1");
        }
        fake.screen = &fakeScreen;
    }

    // `notify` is taken by value, so what the call writes to it stays here: 0 reads through the
    // wait screen, 1 reads directly. Replies end at the marker "~E". Tests that compare text
    // mostly pass one byte less than a zeroed buffer holds, which leaves room for the terminator.
    std::int32_t read(Target& target, char* buffer, std::int16_t length, std::int16_t notify) {
        plat::AutoString marker = plat::AutoString::fromAnsi("~E");
        return target->Read(reinterpret_cast<std::int32_t*>(buffer), length, 0, 0, &notify, &marker, plat::Bool::of(true));
    }

    // The real transport, connected to a host played by the test.
    void connect(PlainHost& host) {
        telnet.SetHostName(host.hostName());
        std::int16_t notify = 1;
        ASSERT_EQ(telnet.Open("", "", &notify, nullptr), 0);
        ASSERT_TRUE(host.accept());
        // The line opens with three Telnet commands: IAC DONT ECHO, IAC WILL SUPPRESS-GO-AHEAD and
        // IAC GA, 3 + 3 + 2 = 8 bytes. Taking them off the stream here lets later host.read calls
        // compare message bytes alone.
        ASSERT_EQ(host.read(8), std::string("\xff\xfe\x01\xff\xfb\x03\xff\xf9", 8));
    }

    FakeTransport fake;
    CHostWaitDlg fakeScreen{fake};
    CTelnetComm telnet;
    CHostWaitDlg telnetScreen{telnet};
    plover::CSimulatedComm simulation;
    CHostWaitDlg simulationScreen{simulation};
};

// The real transport is used without connect(), so its status is still -2, the value for a line
// that is down. Close then returns before it writes its trace lines.
TEST_F(CommTarget, ANeverOpenedConnectionIsDownAndClosingItDoesNothing) {
    Target target(telnet, telnetScreen);
    std::int16_t notify = 1;
    EXPECT_EQ(target->Status(&notify), -2);
    target->Close();
    EXPECT_EQ(trace().find("Close"), std::string::npos) << trace();
    EXPECT_FALSE(opened(transcript())) << transcript();
}

TEST_F(CommTarget, TheTransportsNamesAndReplyLength) {
    Target target(telnet, telnetScreen);
    EXPECT_EQ(target->GetType().toAnsi(), "Telnet");
    EXPECT_EQ(target->GetVersion().toAnsi(), "Version 2,0,0,6");
    EXPECT_EQ(target->GetReplyLength(), 0);
}

TEST_F(CommTarget, OpenInSimulationTracesAndReturnsZeroWithoutTheWaitScreen) {
    simulation.SetSettingsInitialised(true);   // as module start does in simulation
    Target target(simulation, simulationScreen);
    // True sets the send legend and false the receive legend. The traced block checked below shows
    // which text landed where.
    target->SetLegend(plat::Bool::of(true), "Deposits out");
    target->SetLegend(plat::Bool::of(false), "Deposits in");
    std::int16_t notify = 0;
    EXPECT_EQ(target->Open("TELLER1", "secret", &notify, ""), 0);
    EXPECT_EQ(simulation.GetStatus(), -2);   // nothing was opened
    EXPECT_FALSE(opened(transcript())) << transcript();
    const std::string t = trace();
    EXPECT_TRUE(hasTimedLine(t, ">>>>>>>>>> Entered CCommTarget::Open <<<<<<<<<")) << t;
    EXPECT_NE(t.find("  - Send legend:\n  - Deposits out\n  - Receive legend:\n  - Deposits in\n"), std::string::npos) << t;
    // Simulation never initialises the settings, so the traced result is -6.
    EXPECT_TRUE(hasTimedLine(t, "<<<<<<<<<< Exiting CCommTarget::Open >>>>>>>>> (-6)")) << t;
}

// The script cancels the host dialog, and the second Open must give -6 again without asking the
// teller another time. That is why the open events are counted instead of merely looked for: two
// would mean the refusal was not remembered.
TEST_F(CommTarget, ACancelledHostDialogLeavesEveryOpenAtMinusSix) {
    script("on caption \"Telnet Communications - Identify Host\"\n  press \"Cancel\"\n");
    Target target(telnet, telnetScreen);
    std::int16_t notify = 0;
    EXPECT_EQ(target->Open("", "", &notify, ""), -6);
    EXPECT_EQ(target->Open("", "", &notify, ""), -6);
    const std::string shown = transcript();
    // The dialog once, the wait screen never.
    std::size_t dialogs = 0;
    for (std::size_t at = shown.find("\"event\":\"open\""); at != std::string::npos; at = shown.find("\"event\":\"open\"", at + 1))
        ++dialogs;
    EXPECT_EQ(dialogs, 1u) << shown;
    EXPECT_EQ(shown.find("Opening a connection"), std::string::npos) << shown;
    EXPECT_TRUE(hasTimedLine(trace(), "<<<<<<<<<< Exiting CCommTarget::Open >>>>>>>>> (-6)")) << trace();
}

// A simulated read takes its trigger from the first two bytes of the caller's buffer, then
// overwrites the buffer with the reply. The cases share the fixture's simulation, and the two that
// expect zeros come before anything is stored under trigger 5, so they do not depend on how long
// stored events live.
TEST_F(CommTarget, ASimulatedReadPlaysTheEventStoredUnderItsTrigger) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int16_t, std::string>> events;
        std::string expected;   // "" : the first four bytes are zero
    };
    for (const Case& c : {
             Case{"no events", {}, ""},
             Case{"another trigger", {{6, "OTHER~E"}}, ""},
             Case{"stored", {{5, "A0000 OK~E"}}, "A0000 OK~E"},
             Case{"replaced", {{5, "FIRST~E"}, {5, "SECOND~E"}}, "SECOND~E"},
         }) {
        SCOPED_TRACE(c.name);
        script("");
        Target target(simulation, simulationScreen);
        for (const auto& [trigger, text] : c.events) target->AddSimEvent(trigger, text.c_str());
        char buffer[32];
        // Filled with 'x' so that the zero bytes expected when no event matches, and the
        // terminator after a stored reply, can come from nowhere but the read.
        std::memset(buffer, 'x', sizeof buffer);
        buffer[0] = 5;   // trigger 5, little-endian
        buffer[1] = 0;
        EXPECT_EQ(read(target, buffer, 30, 1), 0);
        if (c.expected.empty()) EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
        else EXPECT_STREQ(buffer, c.expected.c_str());
        EXPECT_EQ(simulation.Trigger(), 5);
        EXPECT_NE(transcript().find("Reading from host"), std::string::npos);   // the wait screen still ran
    }
}

TEST_F(CommTarget, SimulatedSilenceHoldsEveryOperationUntilAReadSetsAnotherTrigger) {
    // Each showing of the box gets the teller's Q once the text has stood a while.
    script("on text \"not responding\"\n  wait 3000\n  key Q\n");
    // Trigger 12 makes the simulated host silent. Status and Send carry no trigger of their own,
    // so they go on under the one the last read set and also end in -2 once Q is pressed.
    Target target(simulation, simulationScreen);
    char buffer[16] = {12, 0};
    std::int16_t notify = 1;
    EXPECT_EQ(read(target, buffer, 15, 1), -2);
    EXPECT_EQ(target->Status(&notify), -2);
    EXPECT_EQ(target->Send(plat::AutoString::fromAnsi("ABC"), 3, 0, 0, &notify), -2);
    // The high byte is still 0, so the trigger is now 5 + 0 * 256 = 5, and the host answers again.
    buffer[0] = 5;
    EXPECT_EQ(read(target, buffer, 15, 1), 0);
    EXPECT_EQ(target->Status(&notify), 0);
    target->Close();   // never connected: nothing to close
    EXPECT_EQ(trace().find("Entered CCommTarget::Close"), std::string::npos);
}

TEST_F(CommTarget, SendGivesTheNotifyValueBackAsItCame) {
    for (std::int16_t entry : {0, 1, 5}) {
        SCOPED_TRACE(entry);
        // 9 is none of the entry values, so a value leaking from the transport to the caller would
        // fail in every pass.
        fake.notifyAfterSend = 9;   // the transport scribbles on what it is handed
        Target target(fake, fakeScreen);
        std::int16_t notify = entry;
        EXPECT_EQ(target->Send(plat::AutoString::fromAnsi("ABC"), 3, 0, 0, &notify), 0);
        EXPECT_EQ(notify, entry);
    }
}

TEST_F(CommTarget, OpenSendAndReadWriteTheirTraceLines) {
    fake.reply = "A0000 OK~E";
    Target target(fake, fakeScreen);
    target->SetLegend(plat::Bool::of(true), "Out");
    target->SetLegend(plat::Bool::of(false), "In");
    target->SetDescription("Cash deposit");
    std::int16_t notify = 0;
    EXPECT_EQ(target->Open("", "", &notify, ""), 0);
    EXPECT_EQ(target->Send(plat::AutoString::fromAnsi("50% off"), 7, 0, 0, &notify), 0);
    char buffer[32] = {};
    EXPECT_EQ(read(target, buffer, 31, 0), 0);
    // The earlier send passed 0 and went through the wait screen; this one passes 1 and goes
    // direct. The trace read below so holds the lines of both ways.
    notify = 1;
    EXPECT_EQ(target->Send(plat::AutoString::fromAnsi("ABC"), 3, 0, 0, &notify), 0);

    const std::string t = trace();
    for (const char* line : {
             ">>>>>>>>>> Entered CCommTarget::Open <<<<<<<<<",
             "<<<<<<<<<< Exiting CCommTarget::Open >>>>>>>>> (0)",
             ">>>>>>>>>> Entered CCommTarget::Send <<<<<<<<<",
             "  > Performing dialog notification",
             "  > *psReturn = HOST_NONOTIFY",
             "  <<<<<<<<<< Exiting CCommTarget::Send >>>>>>>>> (0)",
             ">>>>>>>>>> Entered CCommTarget::Read <<<<<<<<<",
             "<<<<<<<<<< Exiting CCommTarget::Read >>>>>>>>> (0)",
         })
        EXPECT_TRUE(hasTimedLine(t, line)) << line << "\n" << t;
    for (const char* lines : {
             "  - Send legend:\n  - Out\n  - Receive legend:\n  - In\n",
             "  - Transaction Description:  Cash deposit\n",
             "    - 50% off\n",   // the message is text, not a format
             "    - ABC\n",
             "  - A0000 OK~E\n",
         })
        EXPECT_NE(t.find(lines), std::string::npos) << lines << "\n" << t;
    // The first send of a traced session writes the banner first.
    EXPECT_LT(t.find("- System: Corvid32 Transport\n"), t.find(">>>>>>>>>> Entered CCommTarget::Send"));
}

// 1000 means the reply is not complete yet. With notify 1 the read polls once and hands that back
// to the caller, where a read through the wait screen would keep polling.
TEST_F(CommTarget, ADirectReadOnAnIdleConnectionAnswersAtOnce) {
    PlainHost host;
    connect(host);
    Target target(telnet, telnetScreen);
    char buffer[32] = {};
    EXPECT_EQ(read(target, buffer, 31, 1), 1000);
    EXPECT_FALSE(opened(transcript())) << transcript();
}

TEST_F(CommTarget, ADirectSendWhileAReadIsPendingSendsNothing) {
    PlainHost host;
    connect(host);
    // Without the "~E" marker the reply stays unfinished, which keeps the read pending.
    host.write("A0000 half a re");
    Target target(telnet, telnetScreen);
    char buffer[64] = {};
    // Repeats the read until part of the reply has arrived. One call might run before the host's
    // bytes get here, and the send below would then meet a transport with nothing gathered.
    ASSERT_TRUE(pumpUntil([&] { return read(target, buffer, 63, 1) == 1000 && telnet.Reply().length > 0; }));
    std::int16_t notify = 1;
    EXPECT_EQ(target->Send(plat::AutoString::fromAnsi("XYZ"), 3, 0, 0, &notify), 1000);
    EXPECT_EQ(notify, 1);
    EXPECT_EQ(host.read(1, 200), "");
}

// Q gives the caller -2, but the transport keeps its 1000: giving up on a reply does not take the
// line down. Quitting a send that is half out does, as a later test shows.
TEST_F(CommTarget, QuittingAnUnfinishedReadLeavesTheTransportWaiting) {
    script("on text \"not responding\"\n  key Q\n");
    PlainHost host;
    connect(host);
    Target target(telnet, telnetScreen);
    char buffer[64] = {};
    EXPECT_EQ(read(target, buffer, 63, 0), -2);
    EXPECT_EQ(telnet.GetStatus(), 1000);
}

}  // namespace
}  // namespace plover_test

namespace plover_test {
namespace {

TEST_F(CommTarget, ACallWhileTheWaitScreenIsUpIsToldItIsBusy) {
    // A read that waits two ticks; during its first poll the client calls again.
    fake.answers = {1000, 0};
    fake.reply = "A0000 the reply~E";
    Target target(fake, fakeScreen);
    std::int32_t nested = 0;
    // The hook runs inside the outer read, while its wait screen is up. The nested Status gets
    // 1000 from the automation object, and the outer read must still finish with its reply intact.
    fake.during = [&](int call) {
        if (call == 1) {
            std::int16_t notify = 0;
            nested = target->Status(&notify);
        }
    };
    char buffer[64] = {};
    EXPECT_EQ(read(target, buffer, 63, 0), 0);
    EXPECT_EQ(nested, 1000);
    EXPECT_STREQ(buffer, "A0000 the reply~E");
}

}  // namespace
}  // namespace plover_test

namespace plover_test {
namespace {

// The message leaves with CR LF and IAC GA behind it, and one that already ends in CR LF gets no
// second pair. The smaller of length and message size decides: "abc" with 2000 sends 3 bytes of
// text, "abcdef" with 3 sends "abc", and length 0 sends just the line end and GA.
TEST_F(CommTarget, SendPutsNoMoreThanTheMessageOnTheWire) {
    struct Case {
        std::string message;
        std::int16_t length;
        std::int16_t notify;
        std::string wire;
    };
    PlainHost host;
    connect(host);
    Target target(telnet, telnetScreen);
    for (const Case& c : {
             Case{"abc", 2000, 1, "abc\r\n\xff\xf9"},
             Case{"abc", 2000, 0, "abc\r\n\xff\xf9"},
             Case{"abc\r\n", 32767, 1, "abc\r\n\xff\xf9"},
             Case{"abcdef", 3, 1, "abc\r\n\xff\xf9"},   // a shorter length cuts the message
             Case{"abcdef", 0, 0, "\r\n\xff\xf9"},
         }) {
        SCOPED_TRACE(c.message + "/" + std::to_string(c.length) + "/" + std::to_string(c.notify));
        EXPECT_EQ(target.send(c.message, c.length, c.notify), 0);
        // Asks for 64 bytes more than expected, 7 + 64 = 71 for "abc", so that surplus bytes would
        // show up in the comparison.
        EXPECT_EQ(host.read(c.wire.size() + 64, 300), c.wire);
    }
}

TEST_F(CommTarget, ACloseTheBusyWaitScreenRefusesIsTraced) {
    // Status 0 stands for an open line. On one that is down, Close would return without a trace
    // and the refusal could not be seen.
    fake.SetStatus(0);
    fake.answers = {1000, 0};
    Target target(fake, fakeScreen);
    fake.during = [&](int call) {
        if (call == 1) target->Close();
    };
    char buffer[32] = {};
    EXPECT_EQ(read(target, buffer, 31, 0), 0);
    // The refused Close must not reach the transport, since the read under way still needs the
    // line.
    for (const FakeTransport::Call& call : fake.calls) EXPECT_NE(call.operation, plover::CommOperation::kClose);
    EXPECT_NE(trace().find("- CCommTarget::Close refused: the Host Status Q Screen is busy; the line stays open.\n"),
              std::string::npos)
        << trace();
}

// 30,000 bytes a message: a host that has stopped reading soon leaves no
// room on the line. The trace is off while the line fills: every message
// would go into it.
const std::string kBigMessage(30000, 'M');

TEST_F(CommTarget, ASendTheHostDoesNotTakeIsAWaitTheTellerCanQuit) {
    script("on text \"not responding\"\n  key Q\n");
    MessageBoxes boxes;
    PlainHost host;
    host.smallReceiveBuffer();
    connect(host);
    telnet.Trace().SetMode(0);
    Target target(telnet, telnetScreen);
    std::int32_t result = 0;
    // The first sends return 0 because the socket queues what the host leaves unread. Once the
    // queue is full, a send has to wait and the script's Q ends it. The bound of 2000 messages,
    // 60,000,000 bytes, keeps the loop finite if that never happens.
    for (int i = 0; i < 2000 && result == 0; ++i) result = target.send(kBigMessage, 30000, 0);
    EXPECT_EQ(result, -2);
    EXPECT_GT(telnetScreen.TickCount(), 5);
    const std::string shown = transcript();
    EXPECT_NE(shown.find("Host is not responding after\\u00A06 seconds."), std::string::npos);
    EXPECT_NE(shown.find("\"action\":\"key\",\"target\":\"Q\""), std::string::npos) << shown;
    // The host has half a request: the line is closed, without a box.
    EXPECT_EQ(telnet.GetStatus(), -2);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(host.drainToClose());
}

TEST_F(CommTarget, ADirectSendTheHostDoesNotTakeFailsAfterTheTimeLimit) {
    MessageBoxes boxes;
    PlainHost host;
    host.smallReceiveBuffer();
    connect(host);
    telnet.Trace().SetMode(0);
    Target target(telnet, telnetScreen);
    std::int32_t result = 0;
    std::uint32_t took = 0;
    // `took` is overwritten on every pass, so after the loop it holds the time of the send that
    // failed, not of those that were queued at once.
    for (int i = 0; i < 2000 && result == 0; ++i) {
        const std::uint32_t start = clock.tickCount();
        result = target.send(kBigMessage, 30000, 1);
        took = clock.tickCount() - start;
    }
    EXPECT_EQ(result, -2);
    EXPECT_GE(took, 30000u);   // the default limit: 30 seconds in which the host took nothing
    EXPECT_LT(took, 31000u);
    EXPECT_EQ(telnet.GetStatus(), -2);
    // A direct send has no teller waiting on it who could quit, so the failure is told in one
    // error box. The send quit with Q above shows none.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Transmission error occured while sending data to the host.");
    EXPECT_FALSE(opened(transcript())) << transcript();   // no wait screen
}

}  // namespace
}  // namespace plover_test
