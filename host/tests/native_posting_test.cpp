// Posting a transaction: the request, the timed exchange, and the host's
// answer settled with the teller, against a scripted host.
#include "host_session_fixture.h"

#include "platform/base/clock.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace marten {
namespace {

using testing::HostSession;

std::string Reply(char kind, const std::string& rest) { return testing::ReplyRecord(kind, rest); }

class Posting : public HostSession {
protected:
    // On-line, with a deposit of the sample site data in the record.
    void Deposit(const char* account = "0000001234567890") { EnterTransaction("01025", account); }
};

TEST_F(Posting, ACommandWithoutAHostCodeIsNeverSent) {
    Deposit();
    // Overwrites just the five characters of the command, so the terminator written with "01025"
    // stays in place.
    std::memcpy(Engine().Record().szCommandID, "09999", 5);
    EXPECT_EQ(Engine().Post(), 1);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(Posting, AnAcceptIsParsedAndItsTextShownUnlessThereIsNone) {
    struct Case {
        const char* what;
        std::string reply;
        std::int16_t reentry;
        std::size_t boxes;   // message pages shown
        const char* balance;
    };
    // The balance gets its point before the last two digits: 0000123456 becomes 00001234.56. Ten
    // nines are not taken as an amount and leave 000000000.00, which has one digit more in front.
    // The re-entry still has its balance parsed, though its text is not shown.
    const Case cases[] = {
        {"text to show", Reply('A', "0000123456-hhmmssL  Accepted ~E"), 0, 1, "00001234.56"},
        {"only the end marker", Reply('A', "9999999999 hhmmssL   ~E"), 0, 0, "000000000.00"},
        {"a re-entry shows nothing", Reply('A', "0000000100 hhmmssL  Accepted ~E"), 1, 0, "00000001.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scripted even where no page is expected, so a page shown by mistake would be answered
        // and found in the transcript.
        script("on caption \"Host Message\"\n  press \"Finished\"\n");
        Deposit();
        Engine().Record().nReentry = c.reentry;
        host.reads.push_back({c.reply});
        EXPECT_EQ(Engine().Post(), 0);
        EXPECT_EQ(transcriptText().find("\"Host Message\"") != std::string::npos, c.boxes == 1);
        EXPECT_EQ(std::string(Engine().Record().szBalance, std::strlen(c.balance)), c.balance);
        // The transport is told whether the posting is a re-entry.
        EXPECT_EQ(host.reentries.back(), c.reentry);
    }
}

TEST_F(Posting, TheResponseTimeIsTenthsAndTheNextRequestCarriesIt) {
    plat::ManualClock clock;
    // The clock is a local object, so the default has to be restored before the test returns.
    plat::setClock(&clock);
    Deposit();
    // Time passes only inside the read, so the whole 1230 ms counts as the host's response: 1230 /
    // 100 gives 12 tenths, the remainder dropped.
    host.duringRead = [&] { clock.advance(1230); };
    host.reads.push_back({Reply('A', "0000000000 hhmmssL~E")});
    EXPECT_EQ(Engine().Post(), 0);
    EXPECT_EQ(Engine().Record().lResponseTime, 12);
    host.reads.push_back({Reply('A', "0000000000 hhmmssL~E")});
    host.duringRead = nullptr;
    EXPECT_EQ(Engine().Post(), 0);
    ASSERT_EQ(host.sent.size(), 2u);
    // The request carries the time of the exchange before it, as three digits at offset 15: 12
    // becomes "012".
    EXPECT_EQ(host.sent[1].substr(15, 3), "012");
    plat::setClock(nullptr);
}

TEST_F(Posting, PassbookPagesArePrintedAndTheNextAskedForUntilAnotherKind) {
    Deposit();
    auto page = [](char flag, const std::string& line) {
        return Reply('P', std::string("0000087498 124341") + flag + "01" + line + "~E");
    };
    host.reads.push_back({page('M', "D01111201910000125000 ")});
    host.reads.push_back({page('L', "W01121205910000020000 ")});
    host.reads.push_back({Reply('A', "0000000000 hhmmssL~E")});
    EXPECT_EQ(Engine().Post(), 0);
    // The deposit goes out as 1100 and each printed page is followed by a 0099, even the one
    // flagged 'L'. Only the accept, a reply of another kind, ends the exchange.
    EXPECT_EQ(host.codes(), (std::vector<std::string>{"1100", "0099", "0099"}));
    EXPECT_EQ(printed.lines.size(), 2u);
    EXPECT_EQ(printed.finishes, 0);   // a posting leaves the page to the teller application
}

TEST_F(Posting, ARejectedReEntryIsRefusedWithoutADialog) {
    RecordBoxes();
    Deposit();
    Engine().Record().nReentry = 1;
    host.reads.push_back({Reply('R', "0000000000 091435L  Not allowed ~E")});
    // The same result as a rejection the teller cancels, reached here without asking.
    EXPECT_EQ(Engine().Post(), -10);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Posting, AShutDownTakesTheHostOffLine) {
    Deposit();
    host.reads.push_back({Reply('Z', "0000000000 hhmmssL~C0210Teller Timeout~E")});
    EXPECT_EQ(Engine().Post(), -2);
    EXPECT_EQ(Engine().OnLineItemText(), "Activate &On-Line");
    // Emptied so that the second posting alone decides whether anything was sent.
    host.sent.clear();
    EXPECT_EQ(Engine().Post(), -2);   // off-line: nothing more is sent
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(Posting, AnInvalidReplyIsShownTwiceAndDumped) {
    RecordBoxes();
    Deposit();
    host.reads.push_back({Reply('X', "what is this~E")});
    EXPECT_EQ(Engine().Post(), 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].icon, plat::MessageIcon::Stop);
    const std::string dump = Engine().Trace().Directory() + "/trandump.txt";
    ASSERT_TRUE(std::filesystem::exists(dump));
    // The dump holds the full record, not just the short text that arrived in it.
    EXPECT_EQ(std::filesystem::file_size(dump), static_cast<std::uintmax_t>(CHostReply::kLength));
    // Removed so a dump left behind cannot satisfy the existence check of a later run.
    std::filesystem::remove(dump);
}

// This reply is of an unknown kind but has its end marker, so nothing is left on the line and the
// session stays usable: the second request goes out and reads its own accept.
TEST_F(Posting, AnInvalidReplyDoesNotKeepTheNextPostingOffTheLine) {
    RecordBoxes();
    Deposit();
    host.reads.push_back({Reply('X', "what is this~E")});
    EXPECT_EQ(Engine().Post(), 1);
    host.reads.push_back({Reply('A', "0000000100 hhmmssL~E")});
    EXPECT_EQ(Engine().Post(), 0);
    EXPECT_EQ(host.sent.size(), 2u);
    std::filesystem::remove(Engine().Trace().Directory() + "/trandump.txt");
}

TEST_F(Posting, AReplyWithoutItsEndMarkerIsInvalid) {
    // A reply that fills the record without its end marker has more on the
    // line, which the next posting would read as its answer: the session
    // ends with it. A short one (the simulator's answer to an event it has
    // no reply for) leaves nothing behind.
    std::string shortReply(4, '\0');
    struct Case {
        const char* what;
        std::string reply;
        int closes;
    };
    const Case cases[] = {
        {"an accept that runs past the record", Reply('A', "0000123456 hhmmssL  Accepted"), 1},
        {"a rejection that runs past the record", Reply('R', "0000000000 091435L  Not allowed"), 1},
        {"a short reply", shortReply, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first two cases end with the session closed, so every case needs a new start.
        StartAgain();
        // Answers the dialogs that would open if a cut-off reply were taken for a real rejection
        // or accept. The two boxes expected below show that it was not.
        script("on caption \"Host Rejection Message\"\n  press \"Cancel\"\n"
               "on caption \"Host Message\"\n  press \"Finished\"\n");
        Deposit();
        host.reads.push_back({c.reply});
        EXPECT_EQ(Engine().Post(), 1);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].icon, plat::MessageIcon::Stop);
        // The first reply carries 0000123456, which would read 00001234.56 had it been parsed.
        EXPECT_EQ(std::string(Engine().Record().szBalance, 12), "000000000.00");
        EXPECT_EQ(host.closes, c.closes);
        // A closed session leaves -2, while the short reply leaves 1 and the line open.
        EXPECT_EQ(Engine().LastStatus(), c.closes ? -2 : 1);
        std::filesystem::remove(Engine().Trace().Directory() + "/trandump.txt");
    }
}

TEST_F(Posting, TheSimulationEventComesFromTheAccountsPrefix) {
    struct Case {
        const char* account;
        std::int16_t reversal, reentry;
        std::int32_t flags;
        std::int16_t event;
    };
    // The letters are found behind the leading zeros, wherever those end. IQ gives 7 with flag
    // 0x8000 and 8 without it. A reversal or a re-entry gets the accept, 11, even with letters
    // that otherwise choose a refusal, such as NO or ZZ. Unknown letters give 12, and a plain
    // number such as 1234 gives 11.
    for (const Case& c : {Case{"00000000000SG123", 0, 0, 0, 1}, Case{"000000000000IQ12", 0, 0, 0x8000, 7},
                          Case{"000000000000IQ12", 0, 0, 0, 8}, Case{"0000000000000NO1", 1, 0, 0, 11},
                          Case{"0000000000000TO1", 0, 0, 0, 4}, Case{"0000000000000MO1", 0, 0, 0, 5},
                          Case{"0000000000000ZZ1", 0, 1, 0, 11}, Case{"0000000000000XX1", 0, 0, 0, 12},
                          Case{"0000000000000NB1", 0, 0, 0, 22}, Case{"0000000000000000", 0, 0, 0, 0},
                          Case{"0000000000001234", 0, 0, 0, 11}}) {
        TranRecord& rec = Engine().Record();
        std::memcpy(rec.szAccount, c.account, 16);
        rec.nReversal = c.reversal;
        rec.nReentry = c.reentry;
        rec.lTransFlags = c.flags;
        EXPECT_EQ(Engine().GetSimEvent(), c.event) << c.account;
    }
}

// The menu's "trace the next posting" switches the line's log on for one
// posting, whichever way the teller or the host ends it, and the posting
// after it is not logged.
TEST_F(Posting, TracingTheNextPostingLogsThatPostingAloneHoweverItEnds) {
    struct Case {
        const char* what;
        std::string reply;
        std::int16_t reentry;
        std::int32_t result;
    };
    const Case cases[] = {
        {"an accept", Reply('A', "0000000100 hhmmssL  Accepted ~E"), 0, 0},
        {"an accept with nothing to show", Reply('A', "0000000100 hhmmssL~E"), 0, 0},
        {"a rejected re-entry", Reply('R', "0000000000 091435L  Not allowed ~E"), 1, -10},
        {"an invalid reply", Reply('X', "what is this~E"), 0, 1},
    };
    RecordBoxes();
    script("on caption \"Host Message\"\n  press \"Finished\"\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deposit();
        // Cleared after the transaction is entered, so only modes set by the menu command and the
        // postings are recorded.
        host.loggingModes.clear();
        EXPECT_TRUE(Engine().OnTransaction(1459, nullptr));
        Engine().Record().nReentry = c.reentry;
        host.reads.push_back({c.reply});
        EXPECT_EQ(Engine().Post(), c.result);
        // Mode 2 switches the log on and 0 switches it off again. The early exits, such as the
        // refused re-entry and the invalid reply, must reach the switching off too.
        EXPECT_EQ(host.loggingModes, (std::vector<std::int16_t>{2, 0}));

        Deposit();
        // The third case leaves the re-entry flag set, and this posting has to be an ordinary one.
        Engine().Record().nReentry = 0;
        host.reads.push_back({Reply('A', "0000000100 hhmmssL~E")});
        EXPECT_EQ(Engine().Post(), 0);
        // The list was not cleared in between, so the same two entries mean this posting changed
        // no mode.
        EXPECT_EQ(host.loggingModes, (std::vector<std::int16_t>{2, 0})) << "the posting after it is not logged";
    }
    std::filesystem::remove(Engine().Trace().Directory() + "/trandump.txt");
}

}  // namespace
}  // namespace marten
