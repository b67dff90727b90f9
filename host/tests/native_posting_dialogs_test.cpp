// Posting with the teller in the loop: the rejection and override dialogs
// decide, the engine sends again with the override, the message page shows
// an accept. The dialogs are answered by UI scripts.
#include "host_session_fixture.h"

#include <cstring>
#include <string>

namespace marten {
namespace {

using testing::HostSession;

// The kind letter picks the path through a posting: 'A' accepts, 'R' and 'N' reject, 'T' and 'S'
// reject but allow a teller or supervisor override, 'P' is a passbook page and 'Z' a shutdown.
std::string Reply(char kind, const std::string& rest) { return testing::ReplyRecord(kind, rest); }

// The teller application's verification: teller 0007 with "pw" is a level-5
// supervisor, teller 0002 a level-2 teller; anything else is refused.
extern "C" std::int32_t VerifyForTest(const char* teller, const char* password) {
    // Both pointers must be non-null, since strings are built from them. The ids match only with
    // four digits, so the "7" typed in the override dialog has to arrive here as "0007".
    const std::string id = teller, pw = password;
    if (id == "0007" && pw == "pw") return 5;
    if (id == "0002" && pw == "pw") return 2;
    return -1;
}

// A supervisor's approval during which the teller application takes the
// host off-line: the override is chosen and never sent.
CNativeHost* gEngineToTakeOffLine = nullptr;
extern "C" std::int32_t ApproveAndGoOffLine(const char*, const char*) {
    // A plain function pointer carries no state, so the engine comes from the global, which must
    // be set before the dialog calls this. The 5 returned below still approves, so only the lost
    // host can stop the second send.
    gEngineToTakeOffLine->GoOffLine();
    return 5;
}

class PostingWithTheTeller : public HostSession {
protected:
    // Installs VerifyForTest on every call, so a test that needs another verifier has to set it
    // after calling this.
    void Withdrawal(const char* account = "0000001234567890", char authority = '3') {
        EnterTransaction("01026", account);
        TranRecord& rec = Engine().Record();
        std::memcpy(rec.szTellerID, "0042", 4);
        rec.chTellerAuthority = authority;
        callbacks.Set(CallbackTable::kOverrideVerify, reinterpret_cast<void*>(&VerifyForTest));
    }
};

// Offset 14 of a request tells the override kind: 'N' for none, 'T' for a teller's and 'S' for a
// supervisor's. The rejected request goes out with 'N' and its repeat with 'T'.
TEST_F(PostingWithTheTeller, ATellerOverrideIsSentOnceWithTheOverrideKind) {
    script("on caption \"Host Rejection Message\"\n  press \"Override\"\n");
    Withdrawal();
    host.reads.push_back({Reply('T', "0000423556-hhmmssLWould overdraw the available balance.~E")});
    host.reads.push_back({Reply('A', "0000423556-hhmmssL~E")});
    EXPECT_EQ(Engine().Post(), 0);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[0][14], 'N');
    EXPECT_EQ(host.sent[1][14], 'T');
    host.reads.push_back({Reply('A', "0000000000 hhmmssL~E")});
    EXPECT_EQ(Engine().Post(), 0);
    EXPECT_EQ(host.sent[2][14], 'N');   // the override went with one request only
}

TEST_F(PostingWithTheTeller, ASupervisorApprovesThroughTheOverrideDialog) {
    // The dialogs come in this order. Control 1004 takes the supervisor's number and 1009 the
    // password.
    script("on caption \"Host Rejection Message\"\n  press \"Override\"\n"
           "on caption \"Override Required\"\n  focus 1004\n  type \"7\"\n  focus 1009\n  type \"pw\"\n  press \"OK\"\n");
    Withdrawal();
    host.reads.push_back({Reply('S', "0000067890-hhmmssLAccount has negative balance.~E")});
    host.reads.push_back({Reply('A', "0000067890-hhmmssL~E")});
    EXPECT_EQ(Engine().Post(), 0);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[1][14], 'S');
    // The approving supervisor travels at offset 139. The teller entering the withdrawal is 0042,
    // so 0007 can only have come from the dialog.
    EXPECT_EQ(host.sent[1].substr(139, 4), "0007");
    EXPECT_EQ(std::string(Engine().Record().szOverrideID, 4), "0007");
}

TEST_F(PostingWithTheTeller, SigningOffForgetsAnOverrideThatWasNeverSent) {
    script("on caption \"Host Rejection Message\"\n  press \"Override\"\n"
           "on caption \"Override Required\"\n  focus 1004\n  type \"7\"\n  focus 1009\n  type \"pw\"\n  press \"OK\"\n");
    Withdrawal();
    // Has to follow Withdrawal, which installs the ordinary verifier.
    callbacks.Set(CallbackTable::kOverrideVerify, reinterpret_cast<void*>(&ApproveAndGoOffLine));
    gEngineToTakeOffLine = &Engine();
    host.reads.push_back({Reply('S', "0000067890-hhmmssLAccount has negative balance.~E")});
    // The approval succeeds, but the host is off-line by then, so the posting ends with -2 and the
    // override stays pending after a single request.
    EXPECT_EQ(Engine().Post(), -2);
    EXPECT_EQ(host.sent.size(), 1u);
    LogsIn();   // the sign-off brings the host back first
    host.reads.push_back({Reply('A', "0000000000 hhmmssLSignoff Complete ~E")});
    // Drops the descriptions of the posting, so only those of the sign-off are searched for the
    // override text.
    host.descriptions.clear();
    Engine().TellerSignOff();
    // Without a description the loop below would pass without checking anything.
    ASSERT_FALSE(host.descriptions.empty());
    for (const std::string& shown : host.descriptions) EXPECT_EQ(shown.find("ORIDE"), std::string::npos) << shown;
    gEngineToTakeOffLine = nullptr;
}

TEST_F(PostingWithTheTeller, TheTellersDecisionOnARejectionIsThePostingsResult) {
    struct Case {
        const char* what;
        char kind;
        const char* press;
        std::int32_t result;
    };
    // Each decision has its own result, and none of them sends a second request: cancelling gives
    // -10, -11 or -12 according to the kind of rejection, and choosing to modify gives -13.
    for (const Case& c : {Case{"a rejection cancelled", 'R', "Cancel", -10},
                          Case{"a rejection to modify", 'N', "Modify", -13},
                          Case{"a teller override cancelled", 'T', "Cancel", -11},
                          Case{"a supervisor override cancelled", 'S', "Cancel", -12}}) {
        SCOPED_TRACE(c.what);
        script((std::string("on caption \"Host Rejection Message\"\n  press \"") + c.press + "\"\n").c_str());
        Withdrawal();
        host.reads.push_back({Reply(c.kind, "0000000000 091435L  Account Not Found ~E")});
        EXPECT_EQ(Engine().Post(), c.result);
        EXPECT_EQ(host.sent.size(), 1u);
    }
}

TEST_F(PostingWithTheTeller, AnAcceptWithTextShowsTheMessagePage) {
    script("on caption \"Host Message\"\n  press \"Finished\"\n");
    Withdrawal();
    host.reads.push_back({Reply('A', "0000012345 hhmmssL  Accepted ~E")});
    EXPECT_EQ(Engine().Post(), 0);
    EXPECT_NE(transcriptText().find("\"Host Message\""), std::string::npos);
    EXPECT_NE(transcriptText().find("Accepted"), std::string::npos);
}

TEST_F(PostingWithTheTeller, InSimulationTheAccountChoosesTheHostsAnswer) {
    testing::WriteSetting("Corvid.ini", "Simulation", "1");
    script("on caption \"Host Rejection Message\"\n  press \"Override\"\n"
           "on caption \"Host Message\"\n  press \"Finished\"\n");
    ASSERT_EQ(Engine().Open(), 0);   // no login in simulation
    // No login has taken place to bring the fixture on-line, so its flag is set by hand before a
    // transaction is entered.
    online = true;
    Withdrawal("00000000000TO123");
    host.reads.push_back({Reply('T', "0000423556-hhmmssLWould overdraw the available balance.~E")});
    host.reads.push_back({Reply('A', "0000031300 hhmmssL  Accepted ~E")});
    EXPECT_EQ(Engine().Post(), 0);
    // The letters TO in the account choose event 4, the overridable rejection. The repeat with the
    // override asks for 11, the accept, although the account is still the same; otherwise it would
    // be rejected again.
    EXPECT_EQ(host.readEvents, (std::vector<std::int16_t>{4, 11}));

    // A passbook posting asks for the canned page with more to come, then the
    // last page, then ends on an accept.
    Withdrawal("0000000000PB2003");
    // Cleared so the events of the posting before are not counted with these.
    host.readEvents.clear();
    auto page = [](char flag) { return Reply('P', std::string("0000087498 124341") + flag + "01D01111201910000125000 ~E"); };
    host.reads.push_back({page('M')});
    host.reads.push_back({page('L')});
    host.reads.push_back({Reply('A', "0000031300 hhmmssL  Accepted ~E")});
    EXPECT_EQ(Engine().Post(), 0);
    // PB asks for 22, the page flagged 'M', then 23, the page flagged 'L'. The last page does not
    // end the posting: one more read, event 11, brings the accept. Each page prints one line,
    // which makes two.
    EXPECT_EQ(host.readEvents, (std::vector<std::int16_t>{22, 23, 11}));
    EXPECT_EQ(printed.lines.size(), 2u);

    Withdrawal("0000000000000ZZ1");
    host.readEvents.clear();
    host.reads.push_back({Reply('Z', "0000000000 hhmmssL~C0210Teller Timeout~E")});
    EXPECT_EQ(Engine().Post(), -2);
    EXPECT_EQ(host.readEvents, std::vector<std::int16_t>{6});
}

TEST_F(PostingWithTheTeller, AStoredReplyIsShownAgainToBeReadOnly) {
    struct Case {
        std::string reply;
        const char* script;
        const char* seen;       // in the transcript
        const char* notSeen;
    };
    // The last two strings are searched in the transcript: the closing button must be there, while
    // a visible Inquiry or Override button must not, since a stored reply can no longer be acted
    // on.
    const Case cases[] = {
        {Reply('A', "0000012345 hhmmssL  Accepted ~E"), "on caption \"Host Message\"\n  press \"Finished\"\n",
         "Finished", "Inquiry\",\"visible\":true"},
        {Reply('R', "0000000000 091435L  Account Not Found ~E"),
         "on caption \"Host Rejection Message\"\n  press \"Close\"\n", "Close", "Override\",\"visible\":true"},
    };
    for (const Case& c : cases) {
        script(c.script);
        CHostReply reply;
        // Copies a full record whatever the length of the text, so the source must hold at least
        // kLength bytes.
        std::memcpy(reply.GetData(), c.reply.data(), CHostReply::kLength);
        (void)Engine().ShowHostMsg(&reply);
        const std::string shown = transcriptText();
        EXPECT_NE(shown.find(c.seen), std::string::npos) << shown;
        EXPECT_EQ(shown.find(c.notSeen), std::string::npos) << shown;
    }
    RecordBoxes();
    CHostReply page;
    std::memcpy(page.GetData(), Reply('P', "0000000000 hhmmssL00~E").data(), CHostReply::kLength);
    EXPECT_EQ(Engine().ShowHostMsg(&page), 1);   // a passbook page is no message: the two invalid-reply boxes
    EXPECT_EQ(boxes.size(), 2u);
}

}  // namespace
}  // namespace marten
