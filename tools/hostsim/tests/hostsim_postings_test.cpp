// The sample rules' answers to deposits and withdrawals, one account for
// each reply kind: what the branch client meets when it posts, including the
// override resends (accepted only with the override kind asked for at
// position 14) and the passbook pages of a posting; and the screens of the
// sample inquiries, page by page.
#include "responder.h"
#include "rules_parser.h"

#include "hostsim_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hostsim {
namespace {

using test::MakeRequest;

// One request and the exact reply expected for it.
struct Exchange {
    const char* code;
    char override;     // position 14 of the request
    std::string reply; // from position 0 up to "~E", at 09:30:00
};

// The exchanges run in order against one Responder, so a later one can depend on pages left over
// from an earlier one.
struct Posting {
    const char* what;
    const char* account;
    std::vector<Exchange> exchanges;   // in one session
};

// Must stay above the constants that call row(): objects at file scope are initialised in the
// order of their definition.
const std::string kRow = std::string(60, ' ');

// Pads text to a screen row of 60 characters. Exactly 60 is fine; a longer text makes substr
// throw, and for the constants below that would end the program before a test has run.
std::string row(const std::string& text) { return text + kRow.substr(text.size()); }

// The fixed head takes 19 characters: the kind at 0, ten digits from 1, the sign at 11, the time
// from 12 to 17 and the page flag at 18. Text starts at 19. Here 0000423556 with '-' is the
// -4,235.56 shown in the rows.
const std::string kOverdraw = "T0000423556-093000L" + row("Would overdraw the available balance.") +
                              row("~C0210Ledger balance        -4,235.56") + row("~C0310Holds                      0.00") +
                              row("~C0410Uncollected                0.00") +
                              row("~C0510Available balance     -4,235.56") + "~E";
const std::string kTellerOverridden = "A0000423556-093000L  Accepted with teller override ~E";
const std::string kNegative =
    "S0000067890-093000LAccount has negative balance.~C0210Ledger balance -678.90~C0310Available -678.90~C0510~E";
const std::string kSupervisorOverridden = "A0000067890-093000L  Accepted with supervisor override ~E";
// The flag M says that more pages follow, and 02 is the number of entries on this one. The page
// after it carries L and 01.
const std::string kFirstBookPage = "P0000148025 093000M02D01111214910000050000 W01121217910000012000 ~E";

// The sample rules choose the reply by account number, so each kind has an account of its own. A
// resend with the wrong override kind gets the same request for an override again, and the right
// kind is still accepted afterwards. In the case where a posting comes between the pages, the
// second 1200 starts again at the first page instead of going on with the second.
const std::vector<Posting> kPostings{
    {"accepted with a message page", "000000002001",
     {{"1100", 'N',
       "A0000521000 093000L" + row("                    Transaction Accepted") + row("") +
           row("Ledger balance                5,210.00") + row("Available balance             4,960.00") +
           row("Hold of 250.00 released on 12/29") + "~E"}}},
    {"accepted without text", "000000002002", {{"1200", 'N', "A0000031075 093000L~E"}}},
    {"teller override, accepted on the resend with T", "000000004235",
     {{"1200", 'N', kOverdraw}, {"1200", 'T', kTellerOverridden}}},
    {"a teller override is not granted by an S resend", "000000004235",
     {{"1200", 'N', kOverdraw}, {"1200", 'S', kOverdraw}, {"1200", 'T', kTellerOverridden}}},
    {"supervisor override, accepted on the resend with S", "000000006789",
     {{"1100", 'N', kNegative}, {"1100", 'S', kSupervisorOverridden}}},
    {"a supervisor override is not granted by a T resend", "000000006789",
     {{"1200", 'N', kNegative}, {"1200", 'T', kNegative}, {"1200", 'S', kSupervisorOverridden}}},
    {"rejected, R", "000000000404",
     {{"1100", 'N', "R9999999999 093000L" + row("") + row("                ***  Account Not Found  ***") + "~E"}}},
    {"rejected, N", "000000000405",
     {{"1200", 'N', "N9999999999 093000L" + row("") + row("                  ***  Account Closed  ***") + "~E"}}},
    {"host shut down", "000000000999", {{"1100", 'N', "Z9999999999 093000L~C0210Teller Timeout~E"}}},
    {"passbook pages, the next asked for with 0099, then the accept", "000000002003",
     {{"1100", 'N', kFirstBookPage},
      {"0099", 'N', "P0000148025 093000L01D01111220910000010025 ~E"},
      {"0099", 'N', "A0000148025 093000L~E"}}},
    {"a posting between the pages forgets the rest", "000000002003",
     {{"1200", 'N', kFirstBookPage}, {"1200", 'N', kFirstBookPage}}},
    {"an invalid kind", "000000000106", {{"1100", 'N', "X9999999999 093000Lwhat is this~E"}}},
    {"any other account", "000000012345", {{"1100", 'N', "A0000123456 093000L  Accepted ~E"}}},
};

// Uses EXPECT because ASSERT can't be used in a function that returns a value. If the rules don't
// parse, the tests go on with an empty rule set and fail on the replies as well.
RuleSet sampleRules() {
    std::ifstream in(CORVID_SOURCE_DIR "/data/hostsim/rules.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ParseRules(text.str(), "rules.txt");
    EXPECT_TRUE(parsed) << parsed.error().message;
    return parsed ? std::move(parsed).value() : RuleSet{};
}

// Joins the written bytes and leaves out waits and closes, so the comparison is about the reply's
// content and not its timing.
std::string written(const Answer& a) {
    std::string bytes;
    for (const Step& s : a.steps)
        if (s.kind == Step::Kind::Write) bytes += s.bytes;
    return bytes;
}

TEST(HostsimPostings, SampleRulesAnswerEachKindOnAnAccountOfItsOwn) {
    const RuleSet rules = sampleRules();
    for (const Posting& p : kPostings) {
        SCOPED_TRACE(p.what);
        // A new Responder for each posting keeps pages still pending in one case out of the next.
        // The clock is fixed because the time is part of each reply.
        Responder host(rules, Faults{}, [] { return std::string("093000"); }, 1);
        for (std::size_t i = 0; i < p.exchanges.size(); ++i) {
            const Exchange& e = p.exchanges[i];
            SCOPED_TRACE("exchange " + std::to_string(i + 1));
            EXPECT_EQ(written(host.answer(MakeRequest(e.code, p.account, e.override), "", false)), e.reply);
        }
    }
}

TEST(HostsimPostings, SampleInquiriesAnswerWithScreensOfSeveralPages) {
    const RuleSet rules = sampleRules();
    struct Inquiry {
        const char* code;
        int pages;
        const char* title;   // the first row of each page
    };
    const Inquiry inquiries[] = {
        {"5901", 2, "DEPOSIT INQUIRY"}, {"5904", 2, "DEPOSIT INQUIRY"}, {"5201", 2, "DEPOSIT INQUIRY"},
        {"5102", 2, "STOPS AND HOLDS"}, {"5303", 3, "ACCOUNT HISTORY"}, {"5404", 2, "ACCOUNT SEARCH"},
        {"5905", 2, "LOAN INQUIRY"},    {"5504", 2, "LOAN INQUIRY"},
    };
    for (const Inquiry& q : inquiries) {
        SCOPED_TRACE(q.code);
        // The pages belong to the Responder's session, so it has to live through the whole page
        // loop.
        Responder host(rules, Faults{}, [] { return std::string("093000"); }, 1);
        for (int page = 1; page <= q.pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            // The first page is asked for with the inquiry's own code, the following ones with
            // 0099.
            const std::string reply =
                written(host.answer(MakeRequest(page == 1 ? q.code : "0099", "000000012345", 'N'), "", false));
            // Guards the reads below: positions 0 and 18 and the compare from 19 must lie inside
            // the reply.
            ASSERT_GT(reply.size(), 19u);
            EXPECT_EQ(reply[0], 'A');
            // Only the last page is marked L; on a three-page inquiry the flags run M, M, L.
            EXPECT_EQ(reply[18], page == q.pages ? 'L' : 'M');
            const std::string header = std::string(q.title);
            EXPECT_EQ(reply.compare(19, header.size(), header), 0) << reply;
            EXPECT_NE(reply.find("PAGE " + std::to_string(page) + " OF " + std::to_string(q.pages)), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace hostsim
