// The engine's own exchanges: the teller's sign-on and sign-off and the
// passbook update, against a scripted host and a recording printer.
#include "host_session_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace marten {
namespace {

using testing::HostSession;

std::string Reply(char kind, const std::string& rest) { return testing::ReplyRecord(kind, rest); }

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A passbook page of the given lines (22 characters each) and page flag.
std::string PassbookPage(char flag, const std::vector<std::string>& lines) {
    char count[3];
    std::snprintf(count, sizeof count, "%02zu", lines.size());
    std::string text = "0000087498 124341" + std::string(1, flag) + count;
    for (const std::string& l : lines) text += l;
    return Reply('P', text + "~E");
}

class Exchanges : public HostSession {
protected:
    // On-line as a teller with an ID and a journal sequence.
    void SignedOnTeller(const char* teller = "0042") {
        LogsIn();
        ASSERT_EQ(Engine().Open(), 0);
        host.sent.clear();
        std::memcpy(Engine().Record().szTellerID, teller, 4);
        std::memcpy(Engine().Record().szJnlSequence, "0001", 4);
    }
};

TEST_F(Exchanges, SignOnSendsTheSignOnCodeAndSettlesTheReply) {
    struct Case {
        const char* what;
        const char* teller;
        std::string reply;
        std::int32_t result;
        std::size_t requests;
        std::size_t boxes;   // rejection dialogs shown
    };
    const Case cases[] = {
        {"accepted", "0042", Reply('A', "0000000000 hhmmssLSignon Complete ~E"), 0, 1, 0},
        {"refused: the host's message is shown", "0042", Reply('R', "0000000000 091435L  Not authorised ~E"), 1,
         1, 1},
        {"teller 0000: nothing to sign on", "0000", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        host.Reset();
        script("on caption \"Host Rejection Message\"\n  press \"Close\"\n");
        SignedOnTeller(c.teller);
        if (!c.reply.empty()) host.reads.push_back({c.reply});
        EXPECT_EQ(Engine().TellerSignOn(42), c.result);
        ASSERT_EQ(host.sent.size(), c.requests);
        if (c.requests) {
            EXPECT_EQ(host.sent[0].substr(0, 9), "CORVD0001");
        }
        // A refusal is shown in the rejection dialog, to be read only.
        EXPECT_EQ(transcriptText().find("\"Host Rejection Message\"") != std::string::npos, c.boxes == 1);
    }
}

TEST_F(Exchanges, SignOffSignsOffThenShutsDownAndCloses) {
    SignedOnTeller();
    host.reads.push_back({Reply('A', "0000000000 hhmmssLSignoff Complete ~E")});
    Engine().TellerSignOff();
    EXPECT_EQ(host.codes(), (std::vector<std::string>{"0002", "0003"}));
    EXPECT_EQ(host.markers.size(), 4u);   // the login's three and the sign-off's: none after the shut-down
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(Engine().LastStatus(), -2);
}

TEST_F(Exchanges, APassbookUpdateOfTwoPagesPrintsEveryLineAndFinishesOnce) {
    SignedOnTeller();
    std::memcpy(Engine().Record().szAccount, "0000001234567890", 16);
    std::memcpy(Engine().Record().szPbBalance, "00000-123456", 12);
    host.reads.push_back({PassbookPage('M', {"D01111201910000125000 ", "W01121205910000020000 "})});
    host.reads.push_back({PassbookPage('L', {"I01130103920000000412 ", "W01120110920000002000-"})});
    Engine().PbUpdate();
    EXPECT_EQ(host.codes(), (std::vector<std::string>{"1500", "0099"}));
    const std::string& first = host.sent[0];
    EXPECT_EQ(first.substr(48, 12), "001234567890");
    EXPECT_EQ(first[11], 'N');
    EXPECT_EQ(first.substr(110, 11), "0000123456-");
    ASSERT_EQ(printed.lines.size(), 4u);
    EXPECT_EQ(printed.finishes, 1);
    EXPECT_EQ(printed.lines[0].code, 111);
    EXPECT_EQ(printed.lines[0].kind, 'D');
    EXPECT_EQ(printed.lines[0].amount, plat::Currency::fromUnits(1250'0000));
    EXPECT_TRUE(printed.lines[3].negative);
    // The balance handed with each line runs on from the book's balance and
    // the lines before it.
    EXPECT_EQ(printed.lines[0].balance, plat::Currency::fromUnits(-1234'5600));
    EXPECT_EQ(printed.lines[1].balance, plat::Currency::fromUnits(15'4400));
    EXPECT_EQ(printed.lines[2].balance, plat::Currency::fromUnits(-184'5600));
}

// The two ways a book is printed: the pages a posting brings, and the
// passbook update. Each prints the pages it is given; `Print` answers what
// the posting returned (0 for an update, which returns nothing).
class PassbookPrints : public Exchanges {
protected:
    enum class Way { Posting, Update };
    static constexpr Way kWays[] = {Way::Posting, Way::Update};
    static const char* Name(Way way) { return way == Way::Posting ? "posting" : "update"; }

    void Book(const char* balance) {
        std::memcpy(Engine().Record().szAccount, "0000001234567890", 16);
        std::memcpy(Engine().Record().szPbBalance, balance, 12);
    }
    std::int32_t Print(Way way, const std::vector<std::string>& pages) {
        for (const std::string& page : pages) host.reads.push_back({page});
        if (way == Way::Update) {
            Engine().PbUpdate();
            return 0;
        }
        std::memcpy(Engine().Record().szCommandID, "01025", 6);
        host.reads.push_back({Reply('A', "0000000000 hhmmssL~E")});   // the posting's own answer
        return Engine().Post();
    }
    void Fresh() {
        StartAgain();
        printed.lines.clear();
        printed.finishes = 0;
        SignedOnTeller();
    }
    std::string PassbookLog() { return FileText(Engine().Trace().Directory() + "/pbtrace.txt"); }
    void ForgetPassbookLog() { std::filesystem::remove(Engine().Trace().Directory() + "/pbtrace.txt"); }
};

TEST_F(PassbookPrints, EachBookStartsFromTheBalanceTheTellerApplicationGave) {
    for (Way way : kWays) {
        SCOPED_TRACE(Name(way));
        Fresh();
        Book("000000087498");
        Print(way, {PassbookPage('L', {"D01111201910000001250 ", "W01121205910000000200 "})});
        Book("000000010000");   // the next customer's book
        Print(way, {PassbookPage('L', {"D01111201910000001250 "})});
        ASSERT_EQ(printed.lines.size(), 3u);
        EXPECT_EQ(printed.lines[0].balance, plat::Currency::fromUnits(874'9800));
        EXPECT_EQ(printed.lines[1].balance, plat::Currency::fromUnits(887'4800));
        EXPECT_EQ(printed.lines[2].balance, plat::Currency::fromUnits(100'0000));
    }
}

TEST_F(PassbookPrints, AnUnreadableLineStopsThePrintAndTheTellerIsToldWhich) {
    // Every line after the one that does not read would carry a balance that
    // misses its amount: none of them is printed, on this page or the next.
    for (Way way : kWays) {
        SCOPED_TRACE(Name(way));
        Fresh();
        ForgetPassbookLog();
        Book("000000010000");
        const std::int32_t result =
            Print(way, {PassbookPage('M', {"D01111201910000001250 ", "D0112120591000000x200 ", "W01121205910000000200 "}),
                        PassbookPage('L', {"D01111201910000001250 "})});
        EXPECT_EQ(result, 0);   // the host settled the posting; only the print stopped
        ASSERT_EQ(printed.lines.size(), 1u);
        EXPECT_EQ(printed.lines[0].code, 111);
        EXPECT_EQ(printed.finishes, way == Way::Update ? 1 : 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("line 2 of page 1"), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("D0112120591000000x200"), std::string::npos) << boxes[0].text;
        EXPECT_NE(PassbookLog().find("D0112120591000000x200"), std::string::npos);
        ForgetPassbookLog();
    }
}

TEST_F(PassbookPrints, AHostThatNeverStopsPagingIsStoppedAtThePageLimit) {
    ASSERT_TRUE(plat::writeProfileString(support::BankIniPath(), "Settings", "Passbook Page Limit", "3"));
    for (Way way : kWays) {
        SCOPED_TRACE(Name(way));
        Fresh();
        Book("000000010000");
        const std::vector<std::string> endless(6, PassbookPage('M', {"D01111201910000001250 "}));
        EXPECT_EQ(Print(way, endless), way == Way::Posting ? 1 : 0);
        EXPECT_EQ(printed.lines.size(), 3u);
        EXPECT_EQ(host.codes().size(), 3u);   // the request and two next-page requests
        EXPECT_EQ(printed.finishes, way == Way::Update ? 1 : 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("3 passbook pages"), std::string::npos) << boxes[0].text;
    }
    (void)plat::deleteProfileKey(support::BankIniPath(), "Settings", "Passbook Page Limit");
}

// An invalid reply leaves 1, not the host off-line: the teller's next
// passbook update and sign-off still go to the host.
TEST_F(Exchanges, AnInvalidReplyDoesNotKeepTheUpdateOrTheSignOffOffTheLine) {
    RecordBoxes();
    SignedOnTeller();
    std::memcpy(Engine().Record().szCommandID, "01025", 6);
    std::memcpy(Engine().Record().szAccount, "0000001234567890", 16);
    host.reads.push_back({Reply('X', "what is this~E")});
    ASSERT_EQ(Engine().Post(), 1);
    host.sent.clear();
    host.reads.push_back({PassbookPage('L', {"D01111201910000001250 "})});
    Engine().PbUpdate();
    EXPECT_EQ(host.codes(), std::vector<std::string>{"1500"});
    EXPECT_EQ(printed.finishes, 1);
    host.sent.clear();
    host.reads.push_back({Reply('A', "0000000000 hhmmssLSignoff Complete ~E")});
    Engine().TellerSignOff();
    EXPECT_EQ(host.codes(), (std::vector<std::string>{"0002", "0003"}));
    EXPECT_EQ(host.closes, 1);
    std::filesystem::remove(Engine().Trace().Directory() + "/trandump.txt");
}

TEST_F(Exchanges, APassbookOtherThanSavingsUsesTheCertificateUpdate) {
    SignedOnTeller();
    Engine().Record().chPBType = 'C';
    host.reads.push_back({PassbookPage('L', {})});
    Engine().PbUpdate();
    EXPECT_EQ(host.codes(), std::vector<std::string>{"1501"});
    EXPECT_EQ(printed.finishes, 1);
    EXPECT_TRUE(printed.lines.empty());
}

TEST_F(Exchanges, InSimulationTheReadAsksForItsCannedReply) {
    testing::WriteSetting("Corvid.ini", "Simulation", "1");
    host.reads.push_back({Reply('A', "0000000000 hhmmssLSignon Complete ~E")});
    Engine();
    EXPECT_EQ(host.simEvents.size(), 17u);
    std::memcpy(Engine().Record().szTellerID, "0042", 4);
    std::memcpy(Engine().Record().szJnlSequence, "0001", 4);
    ASSERT_EQ(Engine().Open(), 0);
    EXPECT_EQ(Engine().TellerSignOn(42), 0);
    ASSERT_FALSE(host.readEvents.empty());
    EXPECT_EQ(host.readEvents.back(), 1);

    host.reads.push_back({PassbookPage('M', {"D01111201910000125000 "})});
    host.reads.push_back({PassbookPage('L', {"W01121205910000020000 "})});
    host.readEvents.clear();
    Engine().PbUpdate();
    EXPECT_EQ(host.readEvents, (std::vector<std::int16_t>{22, 23}));
    EXPECT_EQ(printed.finishes, 1);
}

}  // namespace
}  // namespace marten
