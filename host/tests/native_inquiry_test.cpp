// The engine's instant inquiry against a scripted host: which inquiry a
// transaction offers, the request the host gets, its answer in the host
// message dialog and the next page asked for from there.
#include "host_session_fixture.h"

#include <cstring>
#include <string>

namespace marten {
namespace {

using testing::HostSession;

// Builds an accept record: ten digits, a blank and six time characters fill offsets 0 to 16 of its
// text, so the page flag lands at offset 17. 'M' means another page can be asked for, 'L' marks
// the last one.
std::string Page(char flag, const std::string& text) {
    return testing::ReplyRecord('A', std::string("0000123456 hhmmss") + flag + text + "~E");
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class InstantInquiries : public HostSession {};

TEST_F(InstantInquiries, TheTransactionBeingEnteredSaysWhichInquiryItOffers) {
    struct Case {
        const char* command;
        std::int32_t flags;
        std::int16_t code;
        const char* name;
    };
    // The second command has no inquiry: the code is 0 and the name must be left as it was.
    const Case cases[] = {
        {"01051", 0, 4039, "Checking Inquiry"},
        {"01056", 0x800, 0, "(untouched)"},
        {"01025", 0x80000, 4046, "Mortgage Inquiry"},
    };
    // The off-line engine gets the same records and must still offer no inquiry, whatever the
    // command.
    COfflineHost offline(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        for (TranRecord* rec : {&Engine().Record(), &offline.Record()}) {
            std::strcpy(rec->szCommandID, c.command);
            rec->lTransFlags = c.flags;
        }
        // Preset in every round, so a name left over from the previous case cannot pass for an
        // untouched one.
        std::string name = "(untouched)";
        EXPECT_EQ(Engine().InquiryAvailable(name), c.code);
        EXPECT_EQ(name, c.name);
        std::string offlineName = "(untouched)";
        EXPECT_EQ(offline.InquiryAvailable(offlineName), 0);
        EXPECT_EQ(offlineName, "(untouched)");
    }
}

TEST_F(InstantInquiries, TheAnswerIsShownAndItsNextPageAskedForFromTheDialog) {
    script("on text \"FIRST PAGE\"\n  press \"Next Page\"\n"
           "on text \"SECOND PAGE\"\n  press \"Finished\"\n");
    EnterTransaction("01051", "0000001234567890");
    host.reads.push_back({Page('M', "FIRST PAGE")});
    host.reads.push_back({Page('L', "SECOND PAGE")});
    EXPECT_EQ(Engine().InstantInquiry(0), 0);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.codes(), (std::vector<std::string>{"5901", "0099"}));
    // The request carries the last twelve digits of the sixteen: 0000001234567890 loses its first
    // four zeros and becomes 001234567890.
    EXPECT_EQ(host.sent[0].substr(48, 12), "001234567890");
    // The page request repeats the first one from offset 9 on, so whatever tells them apart lies
    // in the first nine characters.
    EXPECT_EQ(host.sent[1].substr(9), host.sent[0].substr(9));
    const std::string shown = transcriptText();
    // One dialog result for each page, both under the name of the inquiry.
    EXPECT_EQ(Count(shown, "\"caption\":\"Checking Inquiry\",\"result\""), 2u) << shown;
    EXPECT_NE(shown.find("SECOND PAGE"), std::string::npos);
    EXPECT_NE(shown.find("0000001234567890"), std::string::npos);
    // The inquiry's command and reply stay in the record.
    EXPECT_STREQ(Engine().Record().szCommandID, "5063");
    EXPECT_EQ(std::string(Engine().Record().szAccount, 16), "0000001234567890");
}

TEST_F(InstantInquiries, NothingGoesToTheHostWithoutAnInquiryOrAUsableHost) {
    RecordBoxes();
    EnterTransaction("01056", "0000001234567890");
    EXPECT_EQ(Engine().InstantInquiry(0), 0);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(boxes.empty());

    // The command must offer an inquiry first; otherwise the call would return 0, as above, before
    // the state of the host mattered.
    std::strcpy(Engine().Record().szCommandID, "01051");
    Engine().GoOffLine();
    EXPECT_EQ(Engine().InstantInquiry(0), -2);
    EXPECT_TRUE(host.sent.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Host is not available.");
    EXPECT_EQ(boxes[0].icon, plat::MessageIcon::None);
}

TEST_F(InstantInquiries, AFailedReadLeavesTheHostOffLineAndShowsNothing) {
    script("on caption \"Checking Inquiry\"\n  press \"Finished\"\n");
    // No reply is queued, so the request goes out and the read after it fails.
    EnterTransaction("01051", "0000001234567890");
    EXPECT_EQ(Engine().InstantInquiry(0), -2);
    EXPECT_EQ(Engine().LastStatus(), -2);
    EXPECT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(transcriptText().find("Checking Inquiry"), std::string::npos);
}

// The second page is requested with code 0099 instead of 5902, yet its read must name the same
// event, 8, as the first.
TEST_F(InstantInquiries, InSimulationEveryPageAsksForTheBalanceReply) {
    testing::WriteSetting("Corvid.ini", "Simulation", "1");
    script("on text \"FIRST PAGE\"\n  press \"Next Page\"\n"
           "on text \"SECOND PAGE\"\n  press \"Finished\"\n");
    ASSERT_EQ(Engine().Open(), 0);   // the simulated transport asks for no login
    std::strcpy(Engine().Record().szCommandID, "01053");
    std::memcpy(Engine().Record().szAccount, "0000001234567890", 16);
    host.reads.push_back({Page('M', "FIRST PAGE")});
    host.reads.push_back({Page('L', "SECOND PAGE")});
    EXPECT_EQ(Engine().InstantInquiry(0), 0);
    EXPECT_EQ(host.codes(), (std::vector<std::string>{"5902", "0099"}));
    EXPECT_EQ(host.readEvents, (std::vector<std::int16_t>{8, 8}));
}

}  // namespace
}  // namespace marten
