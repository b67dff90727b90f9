// Fault planning (reply and faults to wire steps) and the step queue that
// carries the steps out.
#include "fault_plan.h"
#include "step_queue.h"

#include <gtest/gtest.h>

namespace hostsim {
namespace {

using ms = Millis;

// One-letter builders keep the expected step lists short enough to read as a timeline of the wire.
Step W(std::string bytes) { return Step::write(std::move(bytes)); }
Step P(int m) { return Step::wait(ms(m)); }
Step C() { return Step::close(); }

// An empty `at` puts the bytes behind the last reply character but in front of the line end, as
// the "IAC first and last" case shows. With `split` set, a segment boundary falls after the first
// inserted byte.
IacInsert Iac(std::string bytes, std::optional<std::size_t> at, bool split = false) {
    return IacInsert{at, std::move(bytes), split};
}

TEST(FaultPlan, PutsTheReplyOnTheWireAsTheFaultsSay) {
    const std::string reply = "ABCDEFGH";
    const std::string nop = "\xff\xf1", ga = "\xff\xf9";
    struct Case {
        const char* what;
        Faults faults;
        std::vector<Step> steps;
    };
    // Starts from default Faults, so a case sets just the fields it is about and the rest stay
    // unset.
    auto with = [](auto set) {
        Faults f;
        set(f);
        return f;
    };
    // The line end counts towards the segments. The reply and its CR LF make 10 bytes, so a split
    // of 6 gives 6 and 4, while a split of 4 gives 4, 4 and a last segment holding CR LF alone.
    // The pause is 20 ms unless the case sets one. A close point inside the reply drops the line
    // end too.
    const std::vector<Case> cases{
        {"no fault", {}, {W("ABCDEFGH\r\n")}},
        {"delay", with([&](Faults& f) { f.delay = ms(250); }), {P(250), W("ABCDEFGH\r\n")}},
        {"zero delay", with([&](Faults& f) { f.delay = ms(0); }), {W("ABCDEFGH\r\n")}},
        {"split with the default pause", with([&](Faults& f) { f.split = 4; }),
         {W("ABCD"), P(20), W("EFGH"), P(20), W("\r\n")}},
        {"split and pause", with([&](Faults& f) { f.split = 6; f.pause = ms(5); }), {W("ABCDEF"), P(5), W("GH\r\n")}},
        {"IAC inside", with([&](Faults& f) { f.iac = {Iac(nop, 2), Iac(ga, 2)}; }), {W("AB" + nop + ga + "CDEFGH\r\n")}},
        {"IAC first and last", with([&](Faults& f) { f.iac = {Iac(nop, 0), Iac(ga, std::nullopt)}; }),
         {W(nop + "ABCDEFGH" + ga + "\r\n")}},
        {"IAC cut by a segment boundary", with([&](Faults& f) { f.iac = {Iac("\xff\xfd\x18", 3, true)}; }),
         {W("ABC\xff"), P(20), W("\xfd\x18" "DEFGH\r\n")}},
        {"close mid-reply", with([&](Faults& f) { f.closeAfter = 3; }), {W("ABC"), C()}},
        {"close before anything", with([&](Faults& f) { f.closeAfter = 0; }), {C()}},
        {"close after the whole reply", with([&](Faults& f) { f.closeAfter = 100; }), {W("ABCDEFGH\r\n"), C()}},
        {"IAC at the close point still goes", with([&](Faults& f) { f.closeAfter = 2; f.iac = {Iac(nop, 2)}; }),
         {W("AB" + nop), C()}},
        {"close with split and delay", with([&](Faults& f) { f.closeAfter = 5; f.split = 2; f.delay = ms(7); }),
         {P(7), W("AB"), P(20), W("CD"), P(20), W("E"), C()}},
        {"silence", with([&](Faults& f) { f.silence = true; }), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlanReply(reply, c.faults, true, "\r\n"), c.steps) << c.what;
}

TEST(FaultPlan, EncodesForTelnetOnlyWhenAsked) {
    Faults none;
    // The line end goes out as given: its 0xff is a Telnet command byte and must not be doubled
    // like the one in the reply. The literals are cut before "B" because a hex escape would
    // otherwise take it in as another digit.
    EXPECT_EQ(PlanReply("A\xff" "B", none, true, "\xff\xf9"), std::vector<Step>{W("A\xff\xff" "B\xff\xf9")});
    EXPECT_EQ(PlanReply("A\xff" "B", none, false, "\n"), std::vector<Step>{W("A\xff" "B\n")});
    // Positions count reply characters, not the doubled bytes.
    Faults cut;
    cut.closeAfter = 2;
    // Two reply characters, A and 0xff, become three bytes on the wire; B is never sent.
    EXPECT_EQ(PlanReply("A\xff" "B", cut, true, ""), (std::vector<Step>{W("A\xff\xff"), C()}));
}

TEST(FaultPlan, TakesTheCommandLinesFaultsWhereTheRuleHasNone) {
    Faults global;
    global.delay = ms(100);
    global.split = 8;
    Faults rule;
    rule.split = 2;
    // The merge works field by field: the rule's split of 2 beats the global 8, the delay is
    // filled in from the global side, and a pause that neither sets stays empty.
    Faults f = WithDefaults(rule, global);
    EXPECT_EQ(f.delay, ms(100));
    EXPECT_EQ(f.split, 2u);
    EXPECT_FALSE(f.pause);
}

TEST(FaultPlan, MakesGarbageThatIsRepeatableAndStillFramed) {
    // Equal seeds must give equal garbage, so a failing run can be repeated; a and b share a seed
    // and c differs.
    std::mt19937 a(42), b(42), c(43);
    std::string first = Garbage(300, false, a);
    EXPECT_EQ(first, Garbage(300, false, b));
    EXPECT_NE(first, Garbage(300, false, c));
    ASSERT_EQ(first.size(), 302u);
    EXPECT_TRUE(first.ends_with("~E"));
    // Keeping '~' out of the text means "~E" can't turn up early and end the reply before its real
    // end.
    for (char ch : first.substr(0, 300)) {
        EXPECT_GE(ch, ' ');
        EXPECT_LT(ch, '~');
    }
    std::mt19937 d(7);
    // With 4096 bytes, a given byte value is very unlikely to be missing, and the fixed seed keeps
    // the outcome the same from run to run.
    std::string binary = Garbage(4096, true, d);
    EXPECT_TRUE(binary.ends_with("~E"));
    EXPECT_NE(binary.find('\xff'), std::string::npos);   // all byte values can come
    EXPECT_NE(binary.find('\0'), std::string::npos);
}

TEST(StepQueue, StartsAPauseOnlyOnceTheBytesBeforeItHaveLeft) {
    using TP = StepQueue::TimePoint;
    // Time is passed in by hand, so the test needs no sleeping and can check both sides of a
    // deadline exactly.
    const TP t0{};
    StepQueue q;
    q.push({W("a"), W("b"), P(10), W("c"), C(), W("never")});

    // The second argument says whether the bytes handed out earlier have left. Neighbouring writes
    // come back joined, and taking stops at the pause without starting it.
    StepQueue::Due due = q.take(t0, true);
    EXPECT_EQ(due.bytes, "ab");
    EXPECT_FALSE(due.wakeAt);
    // "ab" not yet written: the pause must not start.
    due = q.take(t0 + ms(50), false);
    EXPECT_EQ(due.bytes, "");
    EXPECT_FALSE(due.wakeAt);
    // Written at t0+50: the pause runs from then.
    due = q.take(t0 + ms(50), true);
    EXPECT_EQ(due.wakeAt, t0 + ms(60));
    // Asking again during a pause must not restart it: the wake time stays at 50 + 10 = 60 ms, and
    // at 59 ms nothing is released.
    due = q.take(t0 + ms(59), true);
    EXPECT_EQ(due.bytes, "");
    EXPECT_EQ(due.wakeAt, t0 + ms(60));
    due = q.take(t0 + ms(60), true);
    EXPECT_EQ(due.bytes, "c");
    EXPECT_FALSE(due.close);   // the close waits for "c"
    due = q.take(t0 + ms(60), true);
    EXPECT_TRUE(due.close);
    EXPECT_EQ(due.bytes, "");
    EXPECT_TRUE(q.empty());   // nothing after a close is kept
}

TEST(StepQueue, KeepsTheOrderOfRepliesPushedWhileOneWaits) {
    const StepQueue::TimePoint t0{};
    StepQueue q;
    q.push({P(100), W("first")});
    EXPECT_EQ(q.take(t0, true).wakeAt, t0 + ms(100));
    // A later reply queues up behind the waiting one, pause included. At 1 ms it may not overtake;
    // at 100 ms both come out in one piece, in the order they were pushed.
    q.push({W("second")});
    EXPECT_EQ(q.take(t0 + ms(1), true).bytes, "");
    EXPECT_EQ(q.take(t0 + ms(100), true).bytes, "firstsecond");
}

}  // namespace
}  // namespace hostsim
