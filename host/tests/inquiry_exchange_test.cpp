// The inquiry exchange over a fake line that builds its header from the
// record's command and keeps every request it was given whole, and a fake
// teller that keeps what it was asked to show: the request bytes of each
// kind, what an inquiry from within a transaction puts back, the next page.
#include "inquiry_exchange.h"
#include "inquiry_selection.h"

#include "offline_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace marten {
namespace {

// Builds a reply the exchange accepts as ended: filler up to kTextOffset, the marker at position
// 18, the text, then "~E". Without those last two characters the reply counts as unended, which a
// later test provokes on purpose with a buffer of plain X. In these tests 'M' marks a page that
// another follows and 'L' the last one.
std::string Reply(char marker, std::string_view text) {
    std::string r(CHostReply::kTextOffset, '0');
    r[0] = 'A';
    r[18] = marker;
    r += text;
    r += "~E";
    return r;
}

// Holds references to the fixture's record, request and entry pointer, so it sees what the
// exchange writes at the moment of each call. Those objects must outlive it.
class FakeInquiryLine : public InquiryLine {
public:
    FakeInquiryLine(TranRecord& rec, CHostRequest& request, const CHostCodeEntry*& entry)
        : rec_(rec), request_(request), entry_(entry) {}

    std::deque<std::string> replies;   // none left: the read fails
    // Makes Send return kHostOffLine, though the request is still recorded.
    bool sendFails = false;
    bool noHostCode = false;

    // Copies rather than pointers, because the exchange reuses one request buffer and a second
    // page would overwrite the first.
    std::vector<std::string> sent;            // each request whole
    std::vector<std::int16_t> readEvents;     // the event each read named
    int lookUps = 0, closes = 0;

    bool LookUp() override {
        ++lookUps;
        // The pointer is moved even when the lookup fails, so a test can tell from its address
        // whether the exchange put the caller's entry back.
        entry_ = noHostCode ? nullptr : &entry;
        return !noHostCode;
    }
    // The header's stand-in: the command the record holds, at 0-4.
    void BuildHeader() override {
        // Cleared first so nothing of an earlier request survives. A four-digit command such as
        // "1442" leaves position 4 as Clear left it, since the copy brings no terminator.
        request_.Clear();
        const std::string_view command = FieldText(rec_.szCommandID);
        std::memcpy(request_.GetData(), command.data(), command.size());
    }
    bool OffLine() const override { return false; }
    // Reaching this fails the running test: an inquiry has to take its own path and not the one
    // that builds a posting.
    void BuildRequest() override { ADD_FAILURE() << "an inquiry builds no posting"; }
    void SetReentry(bool) override {}
    std::int32_t Send(const CHostRequest& request) override {
        // The explicit length keeps zero bytes inside the request, which a conversion from a C
        // string would cut at. Recording comes before the failure answer, so a refused request
        // still counts as sent.
        sent.emplace_back(request.GetData(), CHostRequest::kLength);
        return sendFails ? kHostOffLine : kHostOk;
    }
    std::int32_t Read(CHostReply& reply, ExchangeSoFar soFar) override {
        EXPECT_EQ(soFar.kind, ExchangeKind::Inquiry);
        // Noted before the check for an empty queue, so a read that fails is still counted.
        readEvents.push_back(soFar.nInquiryEvent);
        if (replies.empty()) return kHostOffLine;
        // Copied out before pop_front, which destroys the element that front refers to.
        const std::string next = replies.front();
        replies.pop_front();
        std::memcpy(reply.GetData(), next.data(), next.size());
        // Terminates the text right after the copied bytes. For a queued reply of kLength
        // characters this writes at index kLength, so the buffer must have room for one byte more
        // than kLength.
        reply.GetData()[next.size()] = '\0';
        return kHostOk;
    }
    void BeginTransactionLog() override {}
    void EndTransactionLog() override {}
    void CloseAfterUnendedReply() override { ++closes; }

    CHostCodeEntry entry;

private:
    TranRecord& rec_;
    CHostRequest& request_;
    // A reference to the pointer itself, so LookUp changes the fixture's entry and not a private
    // copy.
    const CHostCodeEntry*& entry_;
};

class FakeInquiryTeller : public InquiryTeller {
public:
    std::vector<std::string> shown;   // "caption|account|instant|first text"
    int invalid = 0;

    void ShowInquiryReply(const CHostReply& reply, const InquiryShown& s) override {
        // Flattens each display into one string so that a whole sequence can be compared at once.
        // Exactly six characters of text are taken, which is why the canned texts are "ANSWER" and
        // "PAGE 1".
        shown.push_back(s.strCaption + "|" + s.strAccount + "|" + (s.bInstant ? "instant" : "full") + "|" +
                        std::string(reply.GetData() + CHostReply::kTextOffset, 6));
    }
    RejectionAnswer AskAboutRejection(const CHostReply&, bool) override { return {}; }
    void ShowAccept(const CHostReply&) override {}
    void StartPassbookPrint() override {}
    void PrintPassbookPage(const CHostReply&) override {}
    void TracePassbookPage(const CHostReply&) override {}
    void ReportPassbookPageLimit() override {}
    void FinishPassbookPrint() override {}
    void ShowInvalidReply(const CHostReply&) override { ++invalid; }
    void ShowHostMessage(CHostReply&) override {}
    // The selection dialogs: what the teller is offered, and the answer given.
    std::vector<std::string> offered;   // "loan|prefill" or "name|prefill"; "-" for no prefill
    // Left empty, either answer stands for a dialog closed without a choice, and the selection
    // then yields no inquiry.
    std::optional<std::string> loanAnswer;
    std::optional<DepositInquiryAnswer> depositAnswer;
    std::optional<std::string> AskLoanInquiry(const std::optional<std::string>& prefill) override {
        // The dash keeps two cases apart: "loan|-" means no prefill was passed, "loan|" means an
        // empty one was.
        offered.push_back("loan|" + prefill.value_or("-"));
        return loanAnswer;
    }
    std::optional<DepositInquiryAnswer> AskDepositInquiry(std::string_view name, const std::string& prefill) override {
        offered.push_back(std::string(name) + "|" + prefill);
        return depositAnswer;
    }
};

// A transaction being entered: a deposit on a checking account, with the
// reply of its last exchange still in the record.
class InquiryExchange : public ::testing::Test {
protected:
    // The account is zero-filled to 16 digits while the last account is kept without padding, so
    // the tests can see both forms change or stay. The reply gets nine bytes without a terminator
    // and is therefore compared by memory, not as a string.
    InquiryExchange() {
        std::strcpy(rec.szCommandID, "01043");
        std::strcpy(rec.szAccount, "0000001234567890");
        std::strcpy(rec.szLastAccount, "1234567890");
        std::memcpy(reply.GetData(), "RPREVIOUS", 9);
    }

    // Binds the fixture's own members, so after a run the tests read status, entry and the record
    // directly.
    InquiryRecords Records() { return InquiryRecords{rec, request, reply, entry, status, simEvent}; }

    // Builds the ask as the selection step would. The kind picks the transaction: type 401 with
    // Balance becomes 418, which goes out as command 1442, that is 418 + 1024.
    static InquiryAsk Ask(std::int16_t type, InquiryKind kind, std::string_view account,
                          std::optional<plat::Date> start = std::nullopt) {
        InquiryAsk ask;
        ask.nTransaction = InquiryTransaction(type, static_cast<std::int32_t>(kind));
        ask.kind = kind;
        SetInquiryAccount(ask, account);
        ask.historyStart = HistoryStartOf(start);
        return ask;
    }

    std::int32_t Run(const InquiryPlan& plan) { return RunInquiry(Records(), plan, line, teller); }

    TranRecord rec;
    CHostRequest request;
    CHostReply reply;
    CHostCodeEntry previousEntry;
    // Starts at an entry the fake line does not own, so "put back" and "left changed" differ by
    // address.
    const CHostCodeEntry* entry = &previousEntry;
    std::int32_t status = kHostOk;
    std::int16_t simEvent = 0;
    // Declared after rec, request and entry because members are constructed in declaration order
    // and the line binds references to them.
    FakeInquiryLine line{rec, request, entry};
    FakeInquiryTeller teller;
};

TEST_F(InquiryExchange, EachKindSendsItsTransactionAndFields) {
    const plat::Date start = *plat::Date::fromCivil(2026, 3, 7);
    // A date value far outside any calendar use; the history start must then go out as six blanks,
    // not as digits.
    const plat::Date notADate{-1e9};
    struct Case {
        const char* what;
        InquiryAsk ask;
        const char* command;        // at 0-3 of the request
        // For an account: its last 12 digits, then six characters of history start, or zeros for
        // the other kinds. "98-7654" loses its dash, is zero-filled to 0000000000987654 and sends
        // 000000987654. For an account search: 15 characters of the name, cut or blank-filled,
        // then "000".
        const char* at48;           // positions 48-65
        const char* account;        // szAccount afterwards
        const char* lastAccount;    // szLastAccount afterwards
    };
    // A search leaves the record's account fields alone, since a name is no account number. The
    // mortgage row shows the cut to 16 characters: of the 20 typed only the first 16, all zeros,
    // are kept and the 77 is lost. Its command is 1439, or 415 + 1024, because a loan type has no
    // transaction per kind.
    const Case cases[] = {
        {"checking balance", Ask(401, InquiryKind::Balance, "98-7654"), "1442",
         "000000987654000000", "0000000000987654", "98-7654"},
        {"savings stops and holds", Ask(404, InquiryKind::StopsAndHolds, "1234567890123456"), "1447",
         "567890123456000000", "1234567890123456", "1234567890123456"},
        {"certificate history", Ask(407, InquiryKind::History, "555", start), "1452",
         "000000000555030726", "0000000000000555", "555"},
        {"club history, no date", Ask(410, InquiryKind::History, "42", notADate), "1456",
         "000000000042      ", "0000000000000042", "42"},
        {"checking account search", Ask(401, InquiryKind::AccountSearch, "SMITH JOHN ALEXANDER"), "1445",
         "SMITH JOHN ALEX000", "0000001234567890", "1234567890"},
        {"club account search, short name", Ask(410, InquiryKind::AccountSearch, "LEE"), "1457",
         "LEE            000", "0000001234567890", "1234567890"},
        {"mortgage (a loan is a balance)", Ask(415, InquiryKind::Balance, "00000000000000000077"), "1439",
         "000000000000000000", "0000000000000000", "0000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each row, since an inquiry outside a transaction leaves its own account behind
        // and the search rows expect the original.
        std::strcpy(rec.szAccount, "0000001234567890");
        std::strcpy(rec.szLastAccount, "1234567890");
        line.sent.clear();
        line.replies = {Reply('L', "ANSWER")};
        EXPECT_EQ(Run(InquiryPlan{false, c.ask, {"Name", "Shown", false}}), kHostOk);
        // An assertion that stops the test, because the next lines index the first request.
        ASSERT_EQ(line.sent.size(), 1u);
        EXPECT_EQ(line.sent[0].substr(0, 4), c.command);
        EXPECT_EQ(line.sent[0].substr(48, 18), c.at48);
        EXPECT_EQ(FieldText(rec.szAccount), c.account);
        EXPECT_EQ(FieldText(rec.szLastAccount), c.lastAccount);
        EXPECT_EQ(FieldText(rec.szCommandID), c.command);
    }
    // The list is not cleared between rows, so its size proves one display for each.
    EXPECT_EQ(teller.shown.size(), std::size(cases));
    EXPECT_EQ(teller.shown.back(), "Name|Shown|full|ANSWER");
}

TEST_F(InquiryExchange, FromWithinATransactionEverythingItChangedIsPutBack) {
    struct Case {
        const char* what;
        bool sendFails;
        std::deque<std::string> replies;   // none: the read fails
        std::int32_t status;
        std::size_t shown;
    };
    const Case cases[] = {
        {"the reply was shown", false, {Reply('L', "ANSWER")}, kHostOk, 1},
        {"the read failed", false, {}, kHostOffLine, 0},
        {"the send failed", true, {Reply('L', "ANSWER")}, kHostOffLine, 0},
        {"the reply had no end", false, {std::string(CHostReply::kLength, 'X')}, kHostNoCode, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each row, so each outcome is judged against the state just before its own
        // run.
        const TranRecord before = rec;
        CHostReply replyBefore;
        replyBefore.CopyFrom(reply);
        status = kHostOk;
        teller.shown.clear();
        line.sendFails = c.sendFails;
        line.replies = c.replies;
        EXPECT_EQ(Run(InquiryPlan{true, Ask(401, InquiryKind::Balance, "98-7654"), {}}), c.status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(teller.shown.size(), c.shown);
        EXPECT_STREQ(rec.szCommandID, before.szCommandID);
        // Compares the whole array, bytes behind the terminator included, so the field must be
        // restored as a block and not merely as text.
        EXPECT_EQ(std::memcmp(rec.szAccount, before.szAccount, sizeof rec.szAccount), 0);
        EXPECT_EQ(std::memcmp(reply.GetData(), replyBefore.GetData(), CHostReply::kLength), 0);
        // LookUp has pointed entry at the line's own by then, so equality here proves a restore on
        // failures as well as on success. The status is the exception: it keeps the outcome of the
        // inquiry.
        EXPECT_EQ(entry, &previousEntry);
    }
}

TEST_F(InquiryExchange, OutsideATransactionTheInquiryKeepsWhatItWrote) {
    line.replies = {Reply('L', "ANSWER")};
    EXPECT_EQ(Run(InquiryPlan{false, Ask(401, InquiryKind::Balance, "98-7654"), {}}), kHostOk);
    EXPECT_STREQ(rec.szCommandID, "1442");
    EXPECT_STREQ(rec.szAccount, "0000000000987654");
    EXPECT_EQ(entry, &line.entry);
    EXPECT_EQ(std::string(reply.GetData() + CHostReply::kTextOffset, 6), "ANSWER");
}

// A missing host code is no error to the caller: the result is kHostOk, with nothing sent or
// shown.
TEST_F(InquiryExchange, ATransactionWithoutAHostCodeEndsSilently) {
    line.noHostCode = true;
    // The order matters. The first pass restores "01043"; the second leaves 1448 (404 history is
    // 424, plus 1024) in the record, so the passes reversed would fail.
    for (bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction);
        EXPECT_EQ(Run(InquiryPlan{inTransaction, Ask(404, InquiryKind::History, "1"), {}}), kHostOk);
        EXPECT_TRUE(line.sent.empty());
        EXPECT_TRUE(teller.shown.empty());
        EXPECT_STREQ(rec.szCommandID, inTransaction ? "01043" : "1448");
    }
}

TEST_F(InquiryExchange, TheNextPageGoesAsTheHostMessageDialogMarkedIt) {
    line.replies = {Reply('M', "PAGE 1"), Reply('L', "PAGE 2")};
    // Type 401 with kind 3 gives event 10, which the first read must name.
    simEvent = InquirySimulationEvent(401, 3);
    ASSERT_EQ(Run(InquiryPlan{false, Ask(401, InquiryKind::History, "98-7654", plat::Date::fromCivil(2026, 1, 2)),
                              {"Checking Inquiry", "0000000000987654", false}}),
              kHostOk);
    // Must come between the two runs: it marks the request still in the buffer, and the second run
    // sends that buffer on without rebuilding it. The mark shows up as "0099" at positions 5-8.
    request.MarkNextPage();
    const int lookUps = line.lookUps;
    // No ask means "continue": no new lookup is made, and everything from position 48 on, account
    // and start date, has to match the first page.
    ASSERT_EQ(Run(InquiryPlan{false, std::nullopt, {"Checking Inquiry", "0000000000987654", false}}), kHostOk);
    ASSERT_EQ(line.sent.size(), 2u);
    EXPECT_EQ(line.lookUps, lookUps);
    EXPECT_EQ(line.sent[1].substr(5, 4), "0099");
    EXPECT_EQ(line.sent[1].substr(48), line.sent[0].substr(48));
    // The first page of a history is the simulated host's 10; its following pages are 17.
    EXPECT_EQ(line.readEvents, (std::vector<std::int16_t>{10, 17}));
    EXPECT_EQ(teller.shown, (std::vector<std::string>{"Checking Inquiry|0000000000987654|full|PAGE 1",
                                                      "Checking Inquiry|0000000000987654|full|PAGE 2"}));
}

TEST_F(InquiryExchange, AnInstantInquirySendsTheRecordsAccountAndKeepsWhatItChanged) {
    // The letters show that the record's account is sent as it stands: the last 12 of its 16
    // characters, 981234567890, go out and "AB00" is dropped.
    std::strcpy(rec.szAccount, "AB00981234567890");
    line.replies = {Reply('M', "PAGE 1"), Reply('L', "PAGE 2")};
    const InquiryShown shown{"Checking Inquiry", "AB00981234567890", true};
    // Stays 8 for both pages, unlike a history, whose following pages switch to 17.
    simEvent = 8;
    ASSERT_EQ(RunInstantInquiry(Records(), 4039, shown, false, line, teller), kHostOk);
    request.MarkNextPage();
    // The flag is now true for a following page, so the marked request goes out again without a
    // second lookup.
    ASSERT_EQ(RunInstantInquiry(Records(), 4039, shown, true, line, teller), kHostOk);
    ASSERT_EQ(line.sent.size(), 2u);
    EXPECT_EQ(line.sent[0].substr(0, 4), "5063");
    EXPECT_EQ(line.sent[0].substr(48, 12), "981234567890");
    EXPECT_EQ(line.sent[1].substr(48, 12), "981234567890");
    EXPECT_EQ(line.sent[1].substr(5, 4), "0099");
    EXPECT_EQ(line.lookUps, 1);
    EXPECT_EQ(line.readEvents, (std::vector<std::int16_t>{8, 8}));
    EXPECT_STREQ(rec.szCommandID, "5063");
    EXPECT_STREQ(rec.szAccount, "AB00981234567890");
    EXPECT_EQ(entry, &line.entry);
    EXPECT_EQ(teller.shown.back(), "Checking Inquiry|AB00981234567890|instant|PAGE 2");
}

TEST_F(InquiryExchange, AFailedExchangeShowsNothingAndLeavesTheHostOffLine) {
    for (bool sendFails : {true, false}) {
        SCOPED_TRACE(sendFails);
        // Reset so that each pass has to set the off-line status itself.
        status = kHostOk;
        line.sendFails = sendFails;
        line.replies.clear();
        EXPECT_EQ(RunInstantInquiry(Records(), 4040, {}, false, line, teller), kHostOffLine);
        EXPECT_EQ(status, kHostOffLine);
        // The expected counts rely on the order of the passes, as the list is not cleared: a
        // failed send attempts no read, then the second pass adds one.
        EXPECT_EQ(line.readEvents.size(), sendFails ? 0u : 1u);
    }
    EXPECT_TRUE(teller.shown.empty());
}

// The selection step: what each dialog is offered, and what the answer asks.
TEST(InquirySelection, ThePrefillAndTheAnswerMakeTheAsk) {
    struct Case {
        std::int16_t type;
        const char* recordAccount;
        bool inTransaction;
        std::optional<std::string> loan;
        std::optional<DepositInquiryAnswer> deposit;
        const char* offered;
        bool asked;
        std::int16_t transaction;
        const char* account;   // the inquiry account, 16 characters
        const char* history;
        std::int16_t event;
    };
    const plat::Date jan5 = *plat::Date::fromCivil(2026, 1, 5);
    // Leading zeros are stripped for the prefill, so 0000001234567890 is offered as 1234567890.
    // Within a transaction an all-zero account gives the loan dialog an empty prefill instead of
    // none. Answer kind 3 on type 401 asks transaction 420 with event 10, and January 5, 2026
    // becomes "010526". Kind 4 is a search by name, so "O'NEIL-SMITH" keeps its punctuation where
    // "5-5" becomes 55.
    const Case cases[] = {
        {413, "0000001234567890", false, "12-34", std::nullopt, "loan|1234567890", true, 413, "1234            ",
         "      ", 7},
        // All zeros outside a transaction: the loan dialog keeps its own text.
        {413, "0000000000000000", false, std::nullopt, std::nullopt, "loan|-", false, 0, "", "", 0},
        {416, "0000000000000000", true, "9", std::nullopt, "loan|", true, 416, "9               ", "      ", 7},
        {401, "0000000000000000", false, std::nullopt, DepositInquiryAnswer{3, "5-5", jan5},
         "Checking Inquiry|", true, 420, "55              ", "010526", 10},
        {404, "0000000000000042", false, std::nullopt, DepositInquiryAnswer{3, "42", std::nullopt},
         "Regular Savings Inquiry|42", true, 424, "42              ", "      ", 10},
        {410, "0000000000000042", false, std::nullopt, DepositInquiryAnswer{4, "O'NEIL-SMITH", std::nullopt},
         "Club Savings Inquiry|42", true, 433, "O'NEIL-SMITH    ", "      ", 13},
        {407, "0000000000000042", false, std::nullopt, std::nullopt, "Certificate Savings Inquiry|42", false, 0,
         "", "", 0},
    };
    // The engine's FormatAccount outside simulation: digits only.
    const auto digits = [](std::string_view text) {
        std::string out;
        for (const char c : text)
            if (c >= '0' && c <= '9') out += c;
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        FakeInquiryTeller teller;
        teller.loanAnswer = c.loan;
        teller.depositAnswer = c.deposit;
        const InquiryType* type = FindInquiryType(c.type);
        ASSERT_NE(type, nullptr);
        const std::optional<InquirySelection> got = SelectInquiry(*type, c.recordAccount, c.inTransaction, teller, digits);
        // Exactly one dialog may be opened for a selection, whether or not it is answered.
        EXPECT_EQ(teller.offered, (std::vector<std::string>{c.offered}));
        ASSERT_EQ(got.has_value(), c.asked);
        // Rows without an inquiry end here; their remaining expected values are placeholders.
        if (!got) continue;
        EXPECT_EQ(got->ask.nTransaction, c.transaction);
        // Built with explicit lengths, since the blanks that fill the field are part of what is
        // checked.
        EXPECT_EQ(std::string(got->ask.account.data(), 16), c.account);
        EXPECT_EQ(std::string(got->ask.historyStart.data(), 6), c.history);
        EXPECT_EQ(got->nSimEvent, c.event);
    }
}

}  // namespace
}  // namespace marten
