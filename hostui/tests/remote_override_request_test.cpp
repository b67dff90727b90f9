/*
 * Drives RemoteOverrideRequest with a fake mailbox and a fake teller that write to one shared log,
 * so a test can compare the order of events across both. The supervisor is a queue of functions in
 * teller.waits: a wait runs the next one, which changes the mailbox and returns true if the teller
 * cancels. Tests therefore queue the waits before calling run(), and no real time passes between
 * the steps. Where several runs share the fakes, the log and the mailbox are reset in between.
 */
#include "remote_override/remote_override_request.h"

#include "fake_override_side.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marten {
namespace {

using remote::MailboxFile;
using remote::OverrideOutcome;
using testing::FakeMailbox;
using testing::FakeTeller;
using testing::OverrideLog;

// An answer record as the supervisor's station writes it: 98 bytes.
std::string AnswerRecord(char code, const char* number, const char* name, const char* note) {
    std::string r(98, '\0');
    r[0] = code;
    r.replace(1, 4, std::string(number).substr(0, 4));
    // The name starts at byte 5 and the note at 31; bytes left at zero end the texts.
    r.replace(5, std::string(name).size(), name);
    r.replace(31, std::string(note).size(), note);
    return r;
}

// 27 characters padded to 66, the length that the log shows as "message 66".
const std::string kHello = "Please look at account 1234" + std::string(66 - 27, ' ');

class RemoteOverrideRequestTest : public ::testing::Test {
protected:
    // A new request object for each call, while the fakes keep their state from one run to the
    // next.
    remote::OverrideResult run() {
        return remote::RemoteOverrideRequest(mailbox, teller, '4', "0042").run();
    }
    // At the next wait the supervisor's station takes the request, and at
    // the one after answers.
    void supervisorAnswers(std::string answer) {
        teller.waits.push_back([this] {
            mailbox.remove(MailboxFile::Request);
            return false;
        });
        // The answer is captured by value because the function runs later, inside run(), when the
        // parameter is gone.
        teller.waits.push_back([this, answer] {
            mailbox.putAnswer(answer);
            return false;
        });
    }
    // Leaves the request in place, so the answer is there although nobody has visibly taken the
    // request.
    void answerAtNextWait(std::string answer) {
        teller.waits.push_back([this, answer] {
            mailbox.putAnswer(answer);
            return false;
        });
    }

    // Declared before the two fakes, which are constructed with it.
    OverrideLog log;
    FakeMailbox mailbox{log};
    FakeTeller teller{log};
};

TEST_F(RemoteOverrideRequestTest, WritesMessagePictureThenRequestAndEndsOnTheAnswer) {
    struct Case {
        std::string answer;
        OverrideOutcome outcome;
        std::string number;
        std::string told;
    };
    const std::vector<Case> cases = {
        {AnswerRecord('A', "0042", "Ann Smith", "Granted."), OverrideOutcome::Granted, "0042",
         "Ann Smith received your request.\nGranted."},
        {AnswerRecord('D', "0042", "Ann Smith", "Not this one."), OverrideOutcome::Refused, "",
         "Ann Smith received your request.\nNot this one."},
        {AnswerRecord('V', "0007", "Bo", ""), OverrideOutcome::Refused, "", "Bo received your request.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        // Assigned in place, so the fakes go on writing to the same log.
        log = {};
        mailbox.files.clear();
        teller.chats = {kHello};
        supervisorAnswers(c.answer);
        const remote::OverrideResult result = run();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.number, c.number);
        // The request comes last of the three writes, so whoever sees it finds the message and the
        // picture. "remove request" is the supervisor taking it, and the taken status follows from
        // that. The number is handed on for a grant alone: the V answer carries 0007 and yields an
        // empty one.
        const std::vector<std::string> expected = {
            "chat",
            "message 66",
            "picture",
            "request",
            std::string("status ") + remote::kWaitingStatus,
            "remove request",
            std::string("status ") + remote::kTakenStatus,
            "answer taken",
            "tell " + c.told,
        };
        EXPECT_EQ(log.events, expected);
        EXPECT_EQ(mailbox.files[MailboxFile::Message], kHello);
        EXPECT_FALSE(mailbox.has(MailboxFile::Answer));
    }
}

TEST_F(RemoteOverrideRequestTest, WaitAChatAndUnknownCodesKeepItWaiting) {
    struct Case {
        std::string what;
        std::string answer;
        std::vector<std::string> shown;   // between the answer taken and the grant
    };
    // W shows its note and waits on, C asks the teller for a new message, and an unknown, zero or
    // absent code shows nothing. With no second chat queued, the reply is written with 0 bytes,
    // which still replaces the first message.
    const std::vector<Case> cases = {
        {"W", AnswerRecord('W', "", "Cy", "One moment."), {"tell Cy received your request.\nOne moment."}},
        {"C, sent", AnswerRecord('C', "", "Cy", "Which account?"),
         {"tell Cy received your request.\nWhich account?", "chat", "message 66"}},
        {"C, closed without Send", AnswerRecord('C', "", "Cy", "Which?"),
         {"tell Cy received your request.\nWhich?", "chat", "message 0"}},
        {"unknown code", AnswerRecord('Q', "0042", "Cy", "?"), {}},
        {"zero code", AnswerRecord('\0', "0042", "Cy", "?"), {}},
        {"empty answer", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log = {};
        mailbox.files.clear();
        teller.chats = {kHello};
        if (c.what == "C, sent") teller.chats.push_back("Savings" + std::string(59, ' '));
        supervisorAnswers(c.answer);
        // Ends the run: without a final answer the request would go on waiting.
        answerAtNextWait(AnswerRecord('A', "0042", "Cy", "ok"));
        const remote::OverrideResult result = run();
        EXPECT_EQ(result.outcome, OverrideOutcome::Granted);
        std::vector<std::string> after;
        bool first = false;
        // Collects what lies between the first "answer taken" and the second, leaving out the
        // opening of the request and the final grant.
        for (const auto& e : log.events) {
            if (e == "answer taken") {
                if (first) break;
                first = true;
                continue;
            }
            if (first) after.push_back(e);
        }
        EXPECT_EQ(after, c.shown);
        EXPECT_EQ(log.count("answer taken"), 2u) << "each answer file is removed once read";
        if (c.what == "C, sent") {
            EXPECT_EQ(mailbox.files[MailboxFile::Message], "Savings" + std::string(59, ' '));
        }
        if (c.what == "C, closed without Send") {
            EXPECT_EQ(mailbox.files[MailboxFile::Message], "");
        }
    }
}

TEST_F(RemoteOverrideRequestTest, EscapeCancelsOnlyUntilTheSupervisorTakesTheRequest) {
    // Before: the request goes and so does the override.
    teller.waits.push_back([] { return false; });
    // The request is still in place, so this cancel counts, and the last event is the request's
    // removal.
    teller.waits.push_back([] { return true; });
    EXPECT_EQ(run().outcome, OverrideOutcome::Cancelled);
    EXPECT_FALSE(mailbox.has(MailboxFile::Request));
    EXPECT_EQ(log.events.back(), "remove request");
    EXPECT_EQ(log.count(std::string("tell ") + remote::kCannotCancel), 0u);

    // After: refused, and the wait goes on to the answer.
    log = {};
    teller.waits.push_back([this] {
        mailbox.remove(MailboxFile::Request);
        return false;
    });
    teller.waits.push_back([] { return true; });
    // Cancels in the same wait that brings the answer: the teller is told a second time that it is
    // too late, and the grant still counts.
    teller.waits.push_back([this] {
        mailbox.putAnswer(AnswerRecord('A', "0042", "Di", ""));
        return true;
    });
    EXPECT_EQ(run().outcome, OverrideOutcome::Granted);
    EXPECT_EQ(log.count(std::string("tell ") + remote::kCannotCancel), 2u);
    EXPECT_EQ(teller.status, remote::kTakenStatus);
}

TEST_F(RemoteOverrideRequestTest, ALockedAnswerIsTakenAtALaterLook) {
    teller.waits.push_back([this] {
        mailbox.answerLocked = true;
        mailbox.putAnswer(AnswerRecord('A', "0042", "Ed", ""));
        return false;
    });
    // The assignment yields false, so this one expression unlocks the answer and also reports that
    // the teller did not cancel.
    teller.waits.push_back([this] { return mailbox.answerLocked = false; });
    EXPECT_EQ(run().outcome, OverrideOutcome::Granted);
    EXPECT_EQ(teller.waitCount, 2);
}

TEST_F(RemoteOverrideRequestTest, StaleAnswerAndMessageGoBeforeANewRequest) {
    // If it were not removed first, this old grant for 9999 would be taken as the answer to the
    // new request.
    mailbox.putAnswer(AnswerRecord('A', "9999", "Old", "from yesterday"));
    mailbox.files[MailboxFile::Message] = "yesterday's";
    answerAtNextWait(AnswerRecord('D', "", "Fay", ""));
    EXPECT_EQ(run().outcome, OverrideOutcome::Refused);
    ASSERT_GE(log.events.size(), 3u);
    EXPECT_EQ(log.events[0], "remove answer");
    EXPECT_EQ(log.events[1], "remove message");
    EXPECT_EQ(log.events[2], "chat");
    EXPECT_EQ(log.count("tell Old received your request.\nfrom yesterday"), 0u);
}

TEST_F(RemoteOverrideRequestTest, AMailboxThatCannotBeWrittenAsksAfterThreeFailuresInARow) {
    struct Case {
        int failures;
        std::vector<bool> answers;
        OverrideOutcome outcome;
        std::size_t questions;
        std::size_t chats;
    };
    // A question comes after three failures, and a yes starts the count again. With 5 failures
    // there is one question after the third, then two more failures and a sixth attempt that
    // succeeds, so 6 chats. With 6 failures the second question comes after the sixth and is
    // answered no.
    const std::vector<Case> cases = {
        {2, {}, OverrideOutcome::Refused, 0, 3},
        {3, {false}, OverrideOutcome::GaveUp, 1, 3},
        {3, {true}, OverrideOutcome::Refused, 1, 4},
        {5, {true}, OverrideOutcome::Refused, 1, 6},
        {6, {true, false}, OverrideOutcome::GaveUp, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.failures) + " failures");
        log = {};
        mailbox.files.clear();
        // A run that gives up can leave its queued answer behind, which the next case must not
        // find.
        teller.waits.clear();
        mailbox.failingWrites = c.failures;
        teller.keepTryingAnswers = std::deque<bool>(c.answers.begin(), c.answers.end());
        answerAtNextWait(AnswerRecord('D', "", "Gil", ""));
        EXPECT_EQ(run().outcome, c.outcome);
        EXPECT_EQ(log.count("keep trying?"), c.questions);
        EXPECT_EQ(log.count("chat"), c.chats) << "each attempt asks for the message again";
        // The failures are spent before a picture is written, so a run has one picture if it
        // succeeds and none if it gives up.
        EXPECT_EQ(mailbox.pictures, c.outcome == OverrideOutcome::GaveUp ? 0 : 1);
        if (c.outcome == OverrideOutcome::GaveUp) {
            EXPECT_FALSE(mailbox.has(MailboxFile::Request));
        }
        mailbox.pictures = 0;
    }
}

TEST_F(RemoteOverrideRequestTest, AChatReplyThatCannotBeWrittenStartsTheRequestAgain) {
    teller.chats = {kHello, kHello, kHello};
    teller.waits.push_back([this] {
        mailbox.remove(MailboxFile::Request);
        return false;
    });
    teller.waits.push_back([this] {
        mailbox.putAnswer(AnswerRecord('C', "", "Hal", "Why?"));
        // Set from inside the wait, so the first message has already been written and the failure
        // falls on the reply.
        mailbox.failingWrites = 1;   // the reply's write
        return false;
    });
    // Belongs to the second request, which is taken and granted in one step.
    teller.waits.push_back([this] {
        mailbox.remove(MailboxFile::Request);
        mailbox.putAnswer(AnswerRecord('A', "0042", "Hal", ""));
        return false;
    });
    EXPECT_EQ(run().outcome, OverrideOutcome::Granted);
    EXPECT_EQ(log.count("message write failed"), 1u);
    EXPECT_EQ(log.count("request"), 2u) << "a new request after the failed reply";
    EXPECT_EQ(log.count("chat"), 3u) << "the first message, the reply, the new request's message";
    EXPECT_EQ(log.count("remove message"), 1u) << "the new attempt clears the first message";
}

}  // namespace
}  // namespace marten
