// The posting exchange over a fake line (canned replies, the requests it was
// given) and a fake teller (scripted answers, what it was asked to show and
// print): no transport, no dialogs, no desktop.
#include "posting_exchange.h"

#include "offline_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace marten {
namespace {

// A whole reply: its kind, its page marker and its text, ended with "~E".
std::string Reply(char kind, char marker = 'L', std::string_view text = "THANK YOU") {
    // The header is filled with '0' up to the text offset, so the text lands where the exchange
    // looks for it. Bytes 0 and 18 are then overwritten in place, which needs kTextOffset to be
    // above 18. Reply('P', 'M') gives a 'P' page marked as having more to come.
    std::string r(CHostReply::kTextOffset, '0');
    r[0] = kind;
    r[18] = marker;
    r += text;
    // The end marker follows the text directly. With an empty text it stands at kTextOffset
    // itself, which is how BlankAccept makes an accept that is not shown.
    r += "~E";
    return r;
}

// A reply with nothing to show: its text starts with the end marker.
std::string BlankAccept() { return Reply('A', 'L', ""); }
// A reply the transport ended early without its marker, and one that filled the record.
std::string ShortUnended() { return std::string("A000000000000000000NO MARKER"); }
// Exactly kLength bytes, the most FakeLine::Read copies, with no "~E" among them. The length sets
// it apart from ShortUnended: this one makes the exchange close the line.
std::string FullUnended() { return std::string(CHostReply::kLength, 'X'); }

// One scripted answer to a Read: the status returned and the bytes put in the reply. The status
// defaults to success, so a failure has to be asked for, as ReadFails does.
struct CannedRead {
    std::int32_t status = kHostOk;
    std::string bytes;
};
CannedRead Canned(std::string bytes) { return CannedRead{kHostOk, std::move(bytes)}; }
CannedRead ReadFails() { return CannedRead{kHostOffLine, {}}; }

// The names used in the tables' stages column. The switch has no default, so a compiler that
// checks enum switches can point out a stage added later; a value outside the enum reads as "?".
const char* StageName(ExchangeStage stage) {
    switch (stage) {
    case ExchangeStage::First: return "first";
    case ExchangeStage::AfterPage: return "page";
    case ExchangeStage::AfterLastPage: return "last";
    case ExchangeStage::AfterOverride: return "override";
    }
    return "?";
}

// Puts one space between parts, so a whole sequence compares as a single string in a table. An
// empty list gives "", which the tables use for "nobody was asked" or "nothing was read".
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

// Builds a request as the engine's builder does in what the exchange relies
// on: the override kind (and an 'S' override's approver) goes with one
// request only. Each request sent is kept as "<kind>[id][+page]".
class FakeLine : public ExchangeLine {
public:
    // Keeps references to the caller's record and override kind, not copies. What the exchange
    // writes there between two requests is therefore seen by the next BuildRequest, and both
    // objects must outlive the line.
    FakeLine(TranRecord& rec, char& overrideKind) : rec_(rec), overrideKind_(overrideKind) {}

    // Replies in the order they are read. Tests check that the queue is empty at the end, so an
    // exchange that stops too early is noticed as well as one that reads too much.
    std::deque<CannedRead> reads;
    // Sends of every kind count, page requests included. The default of -1 matches no send,
    // because the count starts at 0.
    int failSendAt = -1;   // the send (counted from 0) the line refuses
    bool offLine = false;

    std::vector<std::string> sent;
    std::vector<std::string> stages;
    // One entry for each SetReentry call, so its length also tells how often the exchange passed
    // the flag on.
    std::vector<bool> reentry;
    int logBegun = 0, logEnded = 0, closes = 0;

    bool OffLine() const override { return offLine; }
    // Clear wipes what the exchange wrote into the previous request, such as a page mark, so an
    // override after a page goes out as "T" and not "T+page". The kind falls back to 'N' once
    // used; the exchange must therefore set the kind, and for 'S' the approver in the record,
    // before each build that is to carry an override.
    void BuildRequest() override {
        request_.Clear();
        request_.GetData()[0] = overrideKind_;
        if (overrideKind_ == 'S') std::memcpy(request_.GetData() + 1, rec_.szOverrideID, 4);
        overrideKind_ = 'N';
        built_ = true;
    }
    void SetReentry(bool on) override { reentry.push_back(on); }
    // The request is noted before the answer is chosen, so a refused send also appears in sent.
    // With failSendAt = 1 the list ends with two entries, the second being the one that failed.
    std::int32_t Send(const CHostRequest& request) override {
        const int n = static_cast<int>(sent.size());
        std::string shown(1, request.GetData()[0]);
        if (shown == "S") shown.append(request.GetData() + 1, 4);
        // A page request is told by "0099" at bytes 5 to 8. It reuses the request already built,
        // so the kind in front stays: after a plain first request it is shown as "N+page".
        if (std::memcmp(request.GetData() + 5, "0099", 4) == 0) shown += "+page";
        sent.push_back(shown);
        return n == failSendAt ? kHostOffLine : kHostOk;
    }
    // The stage is noted first, so a read that fails still counts in stages. With the queue empty
    // the reply is left untouched and the line reports off-line, so a read too many ends the
    // exchange and does not hang the test.
    std::int32_t Read(CHostReply& reply, ExchangeSoFar soFar) override {
        stages.push_back(StageName(soFar.stage));
        if (reads.empty()) return kHostOffLine;
        const CannedRead next = reads.front();
        reads.pop_front();
        // Longer scripts are cut to kLength. The terminator then goes to index n, at most kLength,
        // so the reply's buffer must hold one byte more than kLength.
        const std::size_t n = std::min<std::size_t>(next.bytes.size(), CHostReply::kLength);
        std::memcpy(reply.GetData(), next.bytes.data(), n);
        reply.GetData()[n] = '\0';   // as the transport ends what it reads
        return next.status;
    }
    void BeginTransactionLog() override { ++logBegun; }
    void EndTransactionLog() override { ++logEnded; }
    void CloseAfterUnendedReply() override { ++closes; }

    // The request the exchange sends: the one this line builds into.
    CHostRequest& Request() { return request_; }
    // Stays true from the first BuildRequest on. It lets a test tell "never built" from "built but
    // not sent", which sent alone cannot show.
    bool Built() const { return built_; }

private:
    TranRecord& rec_;
    char& overrideKind_;
    CHostRequest request_;
    bool built_ = false;
};

// Puts each call the exchange makes into one list, told, so the order between questions, pages and
// messages is checked along with the calls themselves. Calls that concern a certain reply add its
// kind or page marker, as in "ask:T+override" or "page:M".
class FakeTeller : public ExchangeTeller {
public:
    std::deque<RejectionAnswer> answers;
    std::vector<std::string> told;

    // The question is noted before an answer is looked up, so one that no script expected still
    // shows in told; it then gets a default RejectionAnswer. The "+override" suffix records
    // whether the exchange offered an override, which the tables expect for 'T' and 'S' but not
    // for 'N' and 'R'.
    RejectionAnswer AskAboutRejection(const CHostReply& reply, bool overrideAllowed) override {
        told.push_back(std::string("ask:") + reply.ReplyStatus() + (overrideAllowed ? "+override" : ""));
        if (answers.empty()) return RejectionAnswer{};
        RejectionAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowAccept(const CHostReply&) override { told.push_back("accept"); }
    void StartPassbookPrint() override { told.push_back("start"); }
    void PrintPassbookPage(const CHostReply& reply) override {
        told.push_back(std::string("page:") + reply.GetData()[18]);
    }
    // Noted apart from the print: a posting traces a page before printing it, while the passbook
    // update's expected lists hold no "trace" at all.
    void TracePassbookPage(const CHostReply&) override { told.push_back("trace"); }
    void ReportPassbookPageLimit() override { told.push_back("limit"); }
    void FinishPassbookPrint() override { told.push_back("finish"); }
    void ShowInvalidReply(const CHostReply&) override { told.push_back("invalid"); }
    void ShowHostMessage(CHostReply& reply) override { told.push_back(std::string("message:") + reply.ReplyStatus()); }
};

const RejectionAnswer kCancel{kRejectionCancel, {}};
constexpr int kEndOk = 1;   // any other end code: the rejection stands
const RejectionAnswer kModify{kRejectionModify, {}};
const RejectionAnswer kTakeAsFinal{kEndOk, {}};
// The approver is left empty for a teller override. For a supervisor override the exchange makes
// four digits of it: "27" is sent as "0027" and "123456" as "9999".
RejectionAnswer Override(std::string approver = {}) { return RejectionAnswer{kRejectionOverride, std::move(approver)}; }

// One posting's world: the engine's records and the two fakes.
struct Posting {
    TranRecord rec;
    CHostReply reply, lastResponse;
    char overrideKind = 'T';   // left by an earlier posting: a posting starts from 'N'
    // Starts at a value other than kHostOk, so a case that expects kHostOk proves that the
    // exchange set the status.
    std::int32_t lineStatus = kHostNoCode;
    // The line refers to rec and overrideKind of this same object. A copied Posting would have a
    // line still working on the original's fields, so each case makes its own.
    FakeLine line{rec, overrideKind};
    FakeTeller teller;

    PostingResult Run(PostingRules rules = {}) {
        // The request handed over is the one the line builds into. The exchange marks that object
        // for the next page and sends it again; with a separate request the mark and the built
        // contents would part.
        const PostingRecords records{rec, line.Request(), reply, lastResponse, overrideKind, lineStatus};
        return RunPosting(records, rules, line, teller);
    }
};

// One row of the table: the script for both fakes, then the outcome. The told, sent and stages
// columns are the recorded lists joined with spaces, so a missing, extra or misplaced step fails
// the comparison.
struct PostingCase {
    const char* name;
    std::vector<CannedRead> reads;
    std::vector<RejectionAnswer> answers;
    std::int16_t reentry;
    std::int32_t status;
    bool onLineStatus;          // the engine settles it against the line's status
    std::int32_t lineStatus;
    const char* told;           // what the teller was asked, in turn
    const char* sent;           // the requests, in turn
    const char* stages;         // where the exchange stood at each read
};

// Traced for an approver of "27": the first build sends "N", the 'S' reply brings the question,
// the answer puts "0027" in the record and 'S' in the kind, and the second build sends "S0027",
// read at stage "override". For pages, 'M' and 'L' are each followed by a page request, because
// the accept still has to be fetched after the last page.
TEST(PostingExchange, SettlesEachKindOfReply) {
    const PostingCase cases[] = {
        {"accept shown", {Canned(Reply('A'))}, {}, 0, kHostOk, false, kHostOk, "accept", "N", "first"},
        {"accept with nothing to show", {Canned(BlankAccept())}, {}, 0, kHostOk, false, kHostOk, "", "N", "first"},
        {"accept in a re-entry is not shown", {Canned(Reply('A'))}, {}, 1, kHostOk, false, kHostOk, "", "N", "first"},
        {"teller override sent again", {Canned(Reply('T')), Canned(Reply('A'))}, {Override()}, 0, kHostOk, false,
         kHostOk, "ask:T+override accept", "N T", "first override"},
        {"supervisor override carries the approver", {Canned(Reply('S')), Canned(Reply('A'))}, {Override("27")}, 0,
         kHostOk, false, kHostOk, "ask:S+override accept", "N S0027", "first override"},
        {"an approver past four digits is held to 9999", {Canned(Reply('S')), Canned(Reply('A'))},
         {Override("123456")}, 0, kHostOk, false, kHostOk, "ask:S+override accept", "N S9999", "first override"},
        {"teller override cancelled", {Canned(Reply('T'))}, {kCancel}, 0, kHostTellerOverrideCancelled, false,
         kHostOk, "ask:T+override", "N", "first"},
        {"supervisor override cancelled", {Canned(Reply('S'))}, {kCancel}, 0, kHostSupervisorOverrideCancelled, false,
         kHostOk, "ask:S+override", "N", "first"},
        {"override refused to be modified", {Canned(Reply('T'))}, {kModify}, 0, kHostModify, false, kHostOk,
         "ask:T+override", "N", "first"},
        {"override taken as final", {Canned(Reply('S'))}, {kTakeAsFinal}, 0, kHostOk, true, kHostOk,
         "ask:S+override", "N", "first"},
        {"rejection cancelled", {Canned(Reply('N'))}, {kCancel}, 0, kHostRejected, false, kHostOk, "ask:N", "N",
         "first"},
        {"rejection modified", {Canned(Reply('R'))}, {kModify}, 0, kHostModify, false, kHostOk, "ask:R", "N", "first"},
        {"rejection taken as final", {Canned(Reply('R'))}, {kTakeAsFinal}, 0, kHostOk, true, kHostOk, "ask:R", "N",
         "first"},
        {"rejection in a re-entry asks nobody", {Canned(Reply('N'))}, {}, 1, kHostRejected, false, kHostOk, "", "N",
         "first"},
        {"shut-down", {Canned(Reply('Z'))}, {}, 0, kHostOffLine, true, kHostOffLine, "", "N", "first"},
        {"not a reply kind", {Canned(Reply('Q'))}, {}, 0, kHostNoCode, true, kHostNoCode, "invalid", "N", "first"},
        {"reply ended early without its marker", {Canned(ShortUnended())}, {}, 0, kHostNoCode, false, kHostNoCode,
         "invalid", "N", "first"},
        {"read fails", {ReadFails()}, {}, 0, kHostOffLine, true, kHostOffLine, "", "N", "first"},
        {"read fails after an override", {Canned(Reply('T')), ReadFails()}, {Override()}, 0, kHostOffLine, true,
         kHostOffLine, "ask:T+override", "N T", "first override"},
        {"two passbook pages then the accept",
         {Canned(Reply('P', 'M')), Canned(Reply('P', 'L')), Canned(Reply('A'))}, {}, 0, kHostOk, false, kHostOk,
         "start trace page:M trace page:L accept", "N N+page N+page", "first page last"},
    };
    for (const PostingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Posting p;
        p.rec.nReentry = c.reentry;
        p.line.reads.assign(c.reads.begin(), c.reads.end());
        p.teller.answers.assign(c.answers.begin(), c.answers.end());
        const PostingResult result = p.Run();
        EXPECT_EQ(result.nStatus, c.status);
        // The flag is separate from the status. A rejection taken as final gives kHostOk with the
        // flag set, a shown accept gives kHostOk without it; likewise an unknown kind sets it and
        // a reply without its end marker does not, though both give kHostNoCode.
        EXPECT_EQ(result.bOnLineStatus, c.onLineStatus);
        EXPECT_EQ(p.lineStatus, c.lineStatus);
        EXPECT_EQ(Joined(p.teller.told), c.told);
        EXPECT_EQ(Joined(p.line.sent), c.sent);
        EXPECT_EQ(Joined(p.line.stages), c.stages);
        EXPECT_TRUE(p.line.reads.empty()) << "replies left unread";
        // None of these cases closes the line, not even the unended reply, since that one is
        // shorter than the record.
        EXPECT_EQ(p.line.closes, 0);
    }
}

// The override case is the telling one: the accept comes last, yet the 'T' refusal is kept. An
// exchange that stored each reply as it came would leave 'A' there.
TEST(PostingExchange, TheReplyTheTellerMaySeeAgainIsTheFirstRefusalOrTheFirstAccept) {
    const struct {
        const char* name;
        std::vector<CannedRead> reads;
        std::vector<RejectionAnswer> answers;
        char kept;
    } cases[] = {
        {"accept", {Canned(Reply('A', 'L', "FIRST"))}, {}, 'A'},
        {"override then accept", {Canned(Reply('T')), Canned(Reply('A'))}, {Override()}, 'T'},
        {"rejection", {Canned(Reply('N'))}, {kTakeAsFinal}, 'N'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Posting p;
        p.line.reads.assign(c.reads.begin(), c.reads.end());
        p.teller.answers.assign(c.answers.begin(), c.answers.end());
        p.Run();
        EXPECT_EQ(p.lastResponse.ReplyStatus(), c.kept);
    }
}

TEST(PostingExchange, ASupervisorsApprovalStaysInTheRecord) {
    Posting p;
    p.line.reads = {Canned(Reply('S')), Canned(Reply('A'))};
    p.teller.answers = {Override("0042")};
    p.Run();
    EXPECT_EQ(Joined(p.line.sent), "N S0042");
    // Read after the posting is over, so it shows that the approver is not wiped once the request
    // has carried it. The length is given because four digits are compared without relying on a
    // terminator.
    EXPECT_EQ(std::string(p.rec.szOverrideID, 4), "0042");
}

// With a limit of 2 and two 'M' pages, the second page prints and the limit is reported at once,
// with no third request. With a limit of 1 and an 'L' page, one more request goes out for the
// accept; when another page comes back instead, the limit is reported without printing it.
TEST(PostingExchange, ThePassbookPageLimitStopsAHostThatNeverEnds) {
    const struct {
        const char* name;
        std::int32_t limit;
        std::vector<CannedRead> reads;
        const char* told;
        const char* sent;
    } cases[] = {
        // The last page allowed still prints; one with more to come after it is refused.
        {"more pages than the limit", 2, {Canned(Reply('P', 'M')), Canned(Reply('P', 'M'))},
         "start trace page:M trace page:M limit", "N N+page"},
        // A last page at the limit is fine: the closing accept still comes.
        {"the last page at the limit", 2, {Canned(Reply('P', 'M')), Canned(Reply('P', 'L')), Canned(Reply('A'))},
         "start trace page:M trace page:L accept", "N N+page N+page"},
        // Pages after the last one are never printed.
        {"a page after the last at the limit", 1, {Canned(Reply('P', 'L')), Canned(Reply('P', 'L'))},
         "start trace page:L limit", "N N+page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Posting p;
        p.line.reads.assign(c.reads.begin(), c.reads.end());
        const PostingResult result = p.Run(PostingRules{true, c.limit});
        EXPECT_EQ(Joined(p.teller.told), c.told);
        EXPECT_EQ(Joined(p.line.sent), c.sent);
        EXPECT_TRUE(p.line.reads.empty());
        // Only the rows stopped by the limit end without a host code and leave the outcome to the
        // line's status. The row that reaches its accept is checked through told and sent alone.
        if (std::string_view(c.told).ends_with("limit")) {
            EXPECT_EQ(result.nStatus, kHostNoCode);
            EXPECT_TRUE(result.bOnLineStatus);
        }
    }
}

// Both replies are shown as invalid, and the short one starts with 'A': the end marker is checked
// before the kind, so a cut accept does not pass for an accept. The number of closes is the one
// difference between the two.
TEST(PostingExchange, AReplyThatFillsTheRecordWithoutItsMarkerClosesTheLine) {
    for (const bool fills : {false, true}) {
        SCOPED_TRACE(fills ? "fills" : "ended early");
        Posting p;
        p.line.reads = {Canned(fills ? FullUnended() : ShortUnended())};
        const PostingResult result = p.Run();
        EXPECT_EQ(result.nStatus, kHostNoCode);
        EXPECT_FALSE(result.bOnLineStatus);
        EXPECT_EQ(p.line.closes, fills ? 1 : 0);
        EXPECT_EQ(Joined(p.teller.told), "invalid");
    }
}

// The off-line state is looked at before the request is built, not just before it is sent, so an
// override kind or approver is not used up by a posting that never leaves.
TEST(PostingExchange, NothingIsSentOnceTheTellerTookTheHostOffLine) {
    Posting p;
    p.line.offLine = true;
    const PostingResult result = p.Run();
    EXPECT_EQ(result.nStatus, kHostOffLine);
    EXPECT_TRUE(result.bOnLineStatus);
    EXPECT_TRUE(p.line.sent.empty());
    EXPECT_FALSE(p.line.Built());
}

// A failure at 0 hits the first request, so the scripted 'T' reply stays unread; at 1 it hits the
// request that carries the override. That is why this test does not ask for an empty queue.
TEST(PostingExchange, AFailedSendEndsThePostingOnTheLinesStatus) {
    for (const int failAt : {0, 1}) {
        SCOPED_TRACE(failAt);
        Posting p;
        p.line.failSendAt = failAt;
        p.line.reads = {Canned(Reply('T'))};
        p.teller.answers = {Override()};
        const PostingResult result = p.Run();
        EXPECT_EQ(result.nStatus, kHostOffLine);
        EXPECT_TRUE(result.bOnLineStatus);
        EXPECT_EQ(p.lineStatus, kHostOffLine);
        EXPECT_EQ(p.line.sent.size(), static_cast<std::size_t>(failAt + 1));
    }
}

// Three requests are sent but two flags are expected, one for "N" and one for "T". The case also
// shows that a re-entry still puts an override to the teller, while a plain rejection in a
// re-entry asks nobody.
TEST(PostingExchange, TheReentryFlagGoesToTheLineWithEachRequestBuilt) {
    for (const std::int16_t reentry : {std::int16_t{0}, std::int16_t{1}}) {
        SCOPED_TRACE(reentry);
        Posting p;
        p.rec.nReentry = reentry;
        // A page read again is no new request; an override is.
        p.line.reads = {Canned(Reply('P', 'L')), Canned(Reply('T')), Canned(Reply('A'))};
        p.teller.answers = {Override()};
        p.Run();
        EXPECT_EQ(p.line.reentry, (std::vector<bool>{reentry != 0, reentry != 0}));
        EXPECT_EQ(Joined(p.line.sent), "N N+page T");
    }
}

// The transport's log of one posting is begun with it and ended with it,
// however it ends: a log switched on for one posting must not stay on.
TEST(PostingExchange, TheTransactionLogEndsWithThePostingHoweverItEnds) {
    // One begin and one end are expected even for the override row, which sends two requests: the
    // log spans the posting, not a request. The off-line row sends nothing and still has both, so
    // the early way out must pass through the end as well.
    const struct {
        const char* name;
        std::vector<CannedRead> reads;
        std::vector<RejectionAnswer> answers;
        std::int16_t reentry;
        int failSendAt;
        bool offLine;
    } cases[] = {
        {"accept", {Canned(Reply('A'))}, {}, 0, -1, false},
        {"accept after an override", {Canned(Reply('T')), Canned(Reply('A'))}, {Override()}, 0, -1, false},
        {"rejection settled", {Canned(Reply('R'))}, {kTakeAsFinal}, 0, -1, false},
        {"rejection cancelled", {Canned(Reply('R'))}, {kCancel}, 0, -1, false},
        {"rejection to modify", {Canned(Reply('N'))}, {kModify}, 0, -1, false},
        {"override cancelled", {Canned(Reply('S'))}, {kCancel}, 0, -1, false},
        {"rejected re-entry", {Canned(Reply('N'))}, {}, 1, -1, false},
        {"shut-down", {Canned(Reply('Z'))}, {}, 0, -1, false},
        {"not a reply kind", {Canned(Reply('Q'))}, {}, 0, -1, false},
        {"reply without its marker", {Canned(ShortUnended())}, {}, 0, -1, false},
        {"read fails", {ReadFails()}, {}, 0, -1, false},
        {"send fails", {}, {}, 0, 0, false},
        {"taken off-line by hand", {}, {}, 0, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Posting p;
        p.rec.nReentry = c.reentry;
        p.line.failSendAt = c.failSendAt;
        p.line.offLine = c.offLine;
        p.line.reads.assign(c.reads.begin(), c.reads.end());
        p.teller.answers.assign(c.answers.begin(), c.answers.end());
        p.Run();
        EXPECT_EQ(p.line.logBegun, 1);
        EXPECT_EQ(p.line.logEnded, 1);
    }
}

// The reply is a rejection, so the zeros seen afterwards come from the start of the posting and
// not from an accept. Without that reset the earlier "-123456789.00" would still stand in the
// record after a refusal.
TEST(PostingExchange, APostingStartsFromNoBalance) {
    Posting p;
    std::memcpy(p.rec.szBalance, "123456789.00", 12);
    p.rec.chBalanceSign = '-';
    p.line.reads = {Canned(Reply('N'))};
    p.teller.answers = {kTakeAsFinal};
    p.Run();
    EXPECT_EQ(std::string(p.rec.szBalance, 12), "000000000.00");
    EXPECT_EQ(p.rec.chBalanceSign, ' ');
}

// The passbook update: the caller built and sends its request; the pages
// follow while the host marks more to come.
struct PassbookUpdate {
    // Like Posting, but no request is built here: the line's fresh request is sent as it is, so it
    // is shown as "0" and not "N". The result comes back through lineStatus alone, as
    // RunPassbookUpdate's answer is not used.
    TranRecord rec;
    CHostReply reply;
    char overrideKind = 'N';
    std::int32_t lineStatus = kHostOk;
    FakeLine line{rec, overrideKind};
    FakeTeller teller;

    void Run(std::int32_t limit = 20) {
        RunPassbookUpdate(line.Request(), reply, lineStatus, limit, line, teller);
    }
};

// The book is given back ("finish") after the last page, after the limit, and after an unended
// reply that follows a page. It is not when no page was printed, when a message comes instead, or
// when the line fails. 'M' alone asks for another page; 'L' and ' ' both end the update, with no
// closing accept to read.
TEST(PassbookUpdateExchange, PrintsThePagesAndGivesTheBookBack) {
    const struct {
        const char* name;
        std::int32_t limit;
        int failSendAt;
        std::vector<CannedRead> reads;
        std::int32_t lineStatus;
        const char* told;
        const char* sent;
        const char* stages;
    } cases[] = {
        {"one page", 20, -1, {Canned(Reply('P', 'L'))}, kHostOk, "start page:L finish", "0", "first"},
        {"pages while more are marked", 20, -1, {Canned(Reply('P', 'M')), Canned(Reply('P', 'M')),
         Canned(Reply('P', ' '))}, kHostOk, "start page:M page:M page:  finish", "0 0+page 0+page",
         "first page page"},
        {"the page limit", 2, -1, {Canned(Reply('P', 'M')), Canned(Reply('P', 'M'))}, kHostOk,
         "start page:M page:M limit finish", "0 0+page", "first page"},
        {"a message in place of a page", 20, -1, {Canned(Reply('N'))}, kHostOk, "start message:N", "0", "first"},
        {"a message after a page keeps the book", 20, -1, {Canned(Reply('P', 'M')), Canned(Reply('R'))}, kHostOk,
         "start page:M message:R", "0 0+page", "first page"},
        {"an unended reply after a page", 20, -1, {Canned(Reply('P', 'M')), Canned(ShortUnended())}, kHostNoCode,
         "start page:M invalid finish", "0 0+page", "first page"},
        {"an unended first reply", 20, -1, {Canned(ShortUnended())}, kHostNoCode, "start invalid", "0", "first"},
        {"the first send fails", 20, 0, {}, kHostOffLine, "", "0", ""},
        {"the next-page send fails", 20, 1, {Canned(Reply('P', 'M'))}, kHostOffLine, "start page:M", "0 0+page",
         "first"},
        {"a read fails", 20, -1, {Canned(Reply('P', 'M')), ReadFails()}, kHostOffLine, "start page:M", "0 0+page",
         "first page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PassbookUpdate u;
        u.line.failSendAt = c.failSendAt;
        u.line.reads.assign(c.reads.begin(), c.reads.end());
        u.Run(c.limit);
        EXPECT_EQ(u.lineStatus, c.lineStatus);
        EXPECT_EQ(Joined(u.teller.told), c.told);
        EXPECT_EQ(Joined(u.line.sent), c.sent);
        // The stage stays "page" for each later read, never "last", because nothing is read after
        // the final page. If the first send fails the list is empty and the teller is not even
        // told to start, so printing begins only after a send succeeds.
        EXPECT_EQ(Joined(u.line.stages), c.stages);
        EXPECT_TRUE(u.line.reads.empty());
    }
}

}  // namespace
}  // namespace marten
