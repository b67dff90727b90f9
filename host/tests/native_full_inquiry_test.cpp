// The engine's full inquiry against a scripted host: the menu command or the
// transaction settles the type, the selection dialog what is asked, the
// request what the host gets, and the host message dialog shows the answer.
#include "host_session_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace marten {
namespace {

using testing::HostSession;

// Builds an accepted reply: a 17-character header, the page flag, the text and the ~E end mark.
// With 'M' the host has more pages to give, and 'L' marks the last one.
std::string Page(char flag, const std::string& text) {
    return testing::ReplyRecord('A', std::string("0000123456 hhmmss") + flag + text + "~E");
}

// Dialogs run inside the engine call, so each test sets its script and queues its replies before
// it gives the command.
class FullInquiries : public HostSession {
protected:
    // Answers whether the engine took the command; the menu value it hands back is not looked at.
    // With the host off-line the answer is false.
    bool Command(std::int16_t command) {
        std::int32_t menu = 0;
        return Engine().OnTransaction(command, &menu);
    }
};

TEST_F(FullInquiries, ALoanCommandAsksTheLoanDialogAndSendsTheLastTwelveDigits) {
    script("on caption \"Loan Inquiry\"\n  press \"OK\"\n"
           "on text \"LOAN PAGE\"\n  press \"Finished\"\n");
    EnterTransaction("01025", "0000001234567890");
    host.reads.push_back({Page('L', "LOAN PAGE")});
    EXPECT_TRUE(Command(1437));
    EXPECT_EQ(host.codes(), (std::vector<std::string>{"5501"}));
    ASSERT_EQ(host.sent.size(), 1u);
    // The record holds 16 digits, 0000001234567890, and the request carries the last twelve,
    // 001234567890. The dialog shows the same number without its leading zeros, as 1234567890.
    EXPECT_EQ(host.sent[0].substr(48, 12), "001234567890");
    const std::string shown = transcriptText();
    EXPECT_NE(shown.find("\"caption\":\"Commercial Loan Inquiry\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"text\":\"1234567890\""), std::string::npos) << shown;
    EXPECT_EQ(Engine().LastInquiryType(), 413);
}

TEST_F(FullInquiries, EachDepositKindSendsItsTransactionAndFields) {
    struct Case {
        std::int16_t command;
        const char* account;
        const char* choose;   // the selection dialog's script
        const char* code;
        // Offset of the expected field in the request; how much is compared comes from the length
        // of the field text.
        std::size_t at;
        const char* field;
    };
    // In the first history case the twelve account digits at 48 run straight into the date 010526
    // at 60. The second deletes the date, and six blanks go out in its place. Names fill fifteen
    // characters: SMITH is padded with ten blanks, and the seventeen letters A to Q are cut after
    // O. A typed number is filled with zeros on the left, so 777 becomes 000000000777.
    const Case cases[] = {
        {1425, "0000001234567890",
         "  press \"History\"\non caption \"Starting History Date\"\n  press \"OK\"\n", "5103", 48,
         "0012345678900105" "26"},
        {1425, "0000001234567890",
         "  press \"History\"\non caption \"Starting History Date\"\n"
         "  key End Back Back Back Back Back Back Back Back\n  press \"OK\"\n",
         "5103", 60, "      "},
        {1425, "0000000000000000", "  type \"SMITH\"\n  press \"Account Search\"\n", "5104", 48, "SMITH          "},
        {1428, "0000000000000000", "  type \"SMITH\"\n  press \"Account Search\"\n", "5204", 48, "SMITH          "},
        {1431, "0000000000000000", "  type \"JONES ANN\"\n  press \"Account Search\"\n", "5304", 48,
         "JONES ANN      "},
        {1434, "0000000000000000", "  type \"ABCDEFGHIJKLMNOPQ\"\n  press \"Account Search\"\n", "5404", 48,
         "ABCDEFGHIJKLMNO"},
        {1434, "0000000000000000", "  type \"777\"\n  press \"Stops and Holds\"\n", "5402", 48, "000000000777"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.choose);
        // The case's lines continue the step opened here for the selection dialog, and may open
        // further steps of their own, such as the one for the starting date.
        script((std::string("on text \"Account Search\"\n") + c.choose +
                "on text \"THE PAGE\"\n  press \"Finished\"\n").c_str());
        EnterTransaction("01025", c.account);
        // A marker no inquiry would produce, so that the check further down can tell an untouched
        // field from one written again.
        std::strcpy(Engine().Record().szLastAccount, "LAST");
        host.reads.push_back({Page('L', "THE PAGE")});
        EXPECT_TRUE(Command(c.command));
        EXPECT_EQ(host.codes(), (std::vector<std::string>{c.code}));
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(host.sent[0].substr(c.at, std::strlen(c.field)), c.field);
        // The account searches are the codes that end in 4: 5104, 5204, 5304 and 5404.
        if (std::string(c.code).back() == '4') {
            // An account search asks by name and leaves the accounts alone.
            EXPECT_EQ(std::string(Engine().Record().szAccount, 16), c.account);
            EXPECT_STREQ(Engine().Record().szLastAccount, "LAST");
        }
    }
}

TEST_F(FullInquiries, AnAccountOfZerosIsOfferedAsAnEmptyField) {
    script("on text \"Account Search\"\n  key Escape\n");
    EnterTransaction("01025", "0000000000000000");
    EXPECT_TRUE(Command(1425));
    // Escape in the selection dialog gives up the inquiry before anything goes to the host, though
    // the command itself still counts as handled.
    EXPECT_TRUE(host.sent.empty());
    const std::string shown = transcriptText();
    EXPECT_NE(shown.find("\"caption\":\"Checking Inquiry\""), std::string::npos) << shown;
    // The closing quote follows the opening one at once, so this matches only an edit field with
    // no text; sixteen zeros in it would fail.
    EXPECT_NE(shown.find("{\"id\":1004,\"class\":\"edit\",\"text\":\"\""), std::string::npos) << shown;
}

TEST_F(FullInquiries, AnInquiryWithinATransactionPutsTheTransactionBack) {
    struct Case {
        const char* command;
        std::int32_t flags;
        bool replied;
        const char* code;
    };
    // The flags settle the type: 8 leads to 5101, 0x1000 alone to 5201, and with both set 8
    // decides, so 5101 goes out again.
    const Case cases[] = {
        {"01043", 8, true, "5101"},          // transaction 19, a checking one by the table
        {"01025", 0x1000, true, "5201"},     // by the savings flag
        {"01043", 0x1000 | 8, false, "5101"},   // flag 8: the table wins; the read fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        script("on text \"Account Search\"\n  press \"Balance\"\n"
               "on text \"THE PAGE\"\n  press \"Finished\"\n");
        EnterTransaction(c.command, "0000001234567890");
        Engine().Record().lTransFlags = c.flags;
        // With no reply queued the read fails and the status ends at -2. The command and account
        // must be put back on that path as well.
        if (c.replied) host.reads.push_back({Page('L', "THE PAGE")});
        Engine().Inquire(true, true);
        EXPECT_EQ(host.codes(), (std::vector<std::string>{c.code}));
        EXPECT_STREQ(Engine().Record().szCommandID, c.command);
        EXPECT_EQ(std::string(Engine().Record().szAccount, 16), "0000001234567890");
        EXPECT_EQ(Engine().LastStatus(), c.replied ? 0 : -2);
        // The failed read leaves the session unusable, so any case that follows needs a new one.
        if (!c.replied) StartAgain();
    }
}

TEST_F(FullInquiries, NoInquiryStartsWithoutAKnownTypeOrAUsableHost) {
    RecordBoxes();
    EnterTransaction("01025", "0000001234567890");
    // With false the type comes from the last inquiry command, and with true from the transaction
    // in the record. Neither is known here, and each call adds one box, which is why the boxes can
    // be checked by position.
    Engine().Inquire(false, true);   // no inquiry command yet
    Engine().Record().lTransFlags = 0;
    Engine().Inquire(true, true);    // a deposit with no inquiry flag
    // The next call repeats the first one, still without a known type, but now reports the host:
    // its availability is checked before the type.
    Engine().GoOffLine();
    Engine().Inquire(false, true);
    EXPECT_TRUE(host.sent.empty());
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Unrecognized Inquiry");
    EXPECT_EQ(boxes[0].icon, plat::MessageIcon::Warning);
    EXPECT_EQ(boxes[1].text, "Unrecognized Inquiry");
    EXPECT_EQ(boxes[2].text, "Host is not available.");
    EXPECT_EQ(boxes[2].icon, plat::MessageIcon::None);
    // Off-line, the menu command is refused too, even though 1425 names a known type.
    EXPECT_FALSE(Command(1425));
}

TEST_F(FullInquiries, InSimulationAHistoryAsksForItsFirstPageThenTheRest) {
    // Written before the first call to Engine(), so that the engine has simulation on from the
    // start.
    testing::WriteSetting("Corvid.ini", "Simulation", "1");
    script("on text \"Account Search\"\n  press \"History\"\n"
           "on caption \"Starting History Date\"\n  press \"OK\"\n"
           "on text \"FIRST PAGE\"\n  press \"Next Page\"\n"
           "on text \"SECOND PAGE\"\n  press \"Next Page\"\n"
           "on text \"THIRD PAGE\"\n  press \"Finished\"\n");
    ASSERT_EQ(Engine().Open(), 0);
    std::memcpy(Engine().Record().szAccount, "0000001234567890", 16);
    host.reads.push_back({Page('M', "FIRST PAGE")});
    host.reads.push_back({Page('M', "SECOND PAGE")});
    host.reads.push_back({Page('L', "THIRD PAGE")});
    EXPECT_TRUE(Command(1425));
    // The first read asks for event 10, the history itself, and both later pages for 17.
    EXPECT_EQ(host.readEvents, (std::vector<std::int16_t>{10, 17, 17}));
    ASSERT_EQ(host.sent.size(), 3u);
    // The first nine characters end with the transaction code. From there on the request for the
    // next page repeats the first request, so the host gets the same account and date again.
    EXPECT_EQ(host.sent[1].substr(9), host.sent[0].substr(9));
    const std::string shown = transcriptText();
    EXPECT_NE(shown.find("THIRD PAGE"), std::string::npos);
    EXPECT_NE(shown.find("0000001234567890"), std::string::npos);
}

TEST_F(FullInquiries, TheAnswersInquiryButtonStartsTheNextInquiry) {
    script("on text \"Account Search\"\n  press \"Balance\"\n"
           "on text \"THE PAGE\"\n  press \"Inquiry\"\n"
           "on text \"OTHER PAGE\"\n  press \"Finished\"\n");
    EnterTransaction("01025", "0000001234567890");
    // Both replies are queued now because the single command below runs both inquiries: pressing
    // Inquiry on the first answer starts the second before the call returns.
    host.reads.push_back({Page('L', "THE PAGE")});
    host.reads.push_back({Page('L', "OTHER PAGE")});
    EXPECT_TRUE(Command(1425));
    EXPECT_EQ(host.codes(), (std::vector<std::string>{"5101", "5101"}));
    EXPECT_NE(transcriptText().find("OTHER PAGE"), std::string::npos);
}

TEST_F(FullInquiries, AHoldCommandAsksForTheHoldAndSendsNothing) {
    struct Case {
        std::int16_t command;
        const char* caption;
        const char* answer;
    };
    const Case cases[] = {
        {1426, "Place Checking Hold", "  key Escape\n"},
        {1426, "Place Checking Hold", "  type \"77\"\n  press \"OK\"\n"},
        {1433, "Remove Certificate Hold", "  type \"77\"\n  press \"OK\"\n"},
        {1436, "Remove Club Hold", "  key Escape\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.answer);
        script((std::string("on caption \"") + c.caption + "\"\n" + c.answer).c_str());
        EnterTransaction("01025", "0000001234567890");
        EXPECT_TRUE(Command(c.command));
        EXPECT_TRUE(host.sent.empty());
        const std::string shown = transcriptText();
        // Shown once, and closed by the teller's answer.
        EXPECT_EQ(shown.find("\"event\":\"open\",\"window\""), shown.rfind("\"event\":\"open\",\"window\""));
        // The dialog closes with result 1 for OK and 2 for Escape; the case's own script tells
        // which one to expect.
        EXPECT_NE(shown.find(std::string("\"caption\":\"") + c.caption + "\",\"result\":" +
                             (std::string(c.answer).find("OK") != std::string::npos ? "1" : "2")),
                  std::string::npos)
            << shown;
    }
}

}  // namespace
}  // namespace marten
