// The inquiry exchange over any account text the teller typed and any host
// replies. Input: a flags byte (bits 0-1: the kind, 1 to 4; bit 2: from
// within a transaction; bit 3: the send fails; bit 4: a next page, the
// request sent as it is), 8 bytes of a history's start date (a date value,
// as the dialog's date control would hand it), a length byte and that many
// bytes of account text (at most 40), then the replies, each a 2-byte length
// (little-endian) and that many bytes, given as the comm transport would: at
// most the record's 1,219 bytes and a terminator. No replies left: the read
// fails as a host that went away does (-2).
//
// Checked against a model of the request fields:
// - an account search sends the first 15 characters of the name, space
//   padded, at 48-62 and leaves szAccount and szLastAccount alone; any other
//   kind sends the last 12 characters of the normalised account (the
//   characters '0' to 'z' of the first 16, '0'-filled on the left to 16) at
//   48-59, writes it into szAccount and the text as entered into
//   szLastAccount; a history's start date is six digits MMDDYY of the date
//   or six spaces; nothing else of the request changes;
// - the exchange answers 0, 1 or -2; the answer is shown once, only on 0,
//   which only a reply with its end marker gives, and 1 comes only from a
//   reply without it;
// - from within a transaction, szCommandID, szAccount, the reply record and
//   the host-code entry are as they were, whatever happened.
#include "fuzz_check.h"

#include "host_reply_parser.h"
#include "inquiry_exchange.h"
#include "offline_host.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>

namespace {

using namespace marten;

class Line : public InquiryLine {
public:
    Line(CHostRequest& request, const CHostCodeEntry*& entry) : request_(request), entry_(entry) {}
    std::deque<std::string> replies;
    bool sendFails = false;
    int sends = 0, reads = 0;
    std::string lastRead;
    CHostCodeEntry entry;

    bool LookUp() override {
        entry_ = &entry;
        return true;
    }
    void BuildHeader() override {
        request_.Clear();
        std::memcpy(request_.GetData(), "HEAD", 4);
    }
    bool OffLine() const override { return false; }
    void BuildRequest() override { CHECK(false, "an inquiry builds no posting"); }
    void SetReentry(bool) override {}
    std::int32_t Send(const CHostRequest&) override {
        ++sends;
        return sendFails ? kHostOffLine : kHostOk;
    }
    std::int32_t Read(CHostReply& reply, ExchangeSoFar) override {
        ++reads;
        if (replies.empty()) return kHostOffLine;
        lastRead = replies.front();
        replies.pop_front();
        std::memcpy(reply.GetData(), lastRead.data(), lastRead.size());
        reply.GetData()[lastRead.size()] = '\0';
        return kHostOk;
    }
    void BeginTransactionLog() override {}
    void EndTransactionLog() override {}
    void CloseAfterUnendedReply() override {}

private:
    CHostRequest& request_;
    const CHostCodeEntry*& entry_;
};

class Teller : public InquiryTeller {
public:
    int shown = 0, invalid = 0;
    void ShowInquiryReply(const CHostReply&, const InquiryShown&) override { ++shown; }
    RejectionAnswer AskAboutRejection(const CHostReply&, bool) override { return {}; }
    void ShowAccept(const CHostReply&) override {}
    void StartPassbookPrint() override {}
    void PrintPassbookPage(const CHostReply&) override {}
    void TracePassbookPage(const CHostReply&) override {}
    void ReportPassbookPageLimit() override {}
    void FinishPassbookPrint() override {}
    void ShowInvalidReply(const CHostReply&) override { ++invalid; }
    void ShowHostMessage(CHostReply&) override {}
    // The exchange is given its ask; no selection dialog is opened here.
    std::optional<std::string> AskLoanInquiry(const std::optional<std::string>&) override { return std::nullopt; }
    std::optional<DepositInquiryAnswer> AskDepositInquiry(std::string_view, const std::string&) override {
        return std::nullopt;
    }
};

// The normalised account of the model: the kept characters of the first 16,
// right-aligned, '0'-filled.
std::string ModelAccount(std::string_view text) {
    std::string kept;
    for (char c : text.substr(0, 16))
        if (c >= '0' && c <= 'z') kept += c;
    return std::string(16 - kept.size(), '0') + kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    const std::uint8_t flags = data[0];
    const auto kind = static_cast<InquiryKind>((flags & 3) + 1);
    const bool inTransaction = (flags & 4) != 0, sendFails = (flags & 8) != 0, nextPage = (flags & 16) != 0;
    double dateValue;
    std::memcpy(&dateValue, data + 1, sizeof dateValue);
    std::size_t at = 9;
    const std::size_t textLength = std::min<std::size_t>(data[at++], 40);
    if (size - at < textLength) return 0;
    const std::string text(reinterpret_cast<const char*>(data + at), textLength);
    at += textLength;

    TranRecord rec;
    std::strcpy(rec.szCommandID, "01043");
    std::memcpy(rec.szAccount, "0000001234567890", 17);
    std::strcpy(rec.szLastAccount, "1234567890");
    CHostRequest request;
    CHostReply reply;
    std::memcpy(reply.GetData(), "RPREVIOUS REPLY~E", 17);
    CHostCodeEntry previous;
    const CHostCodeEntry* entry = &previous;
    std::int32_t status = kHostOk;
    std::int16_t event = 10;
    Line line(request, entry);
    line.sendFails = sendFails;
    while (size - at >= 2) {
        const std::size_t n = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        line.replies.emplace_back(reinterpret_cast<const char*>(data + at + 2),
                                  std::min<std::size_t>(n, CHostReply::kLength));
        at += 2 + n;
    }
    const TranRecord before = rec;
    CHostReply replyBefore;
    replyBefore.CopyFrom(reply);

    InquiryAsk ask;
    ask.nTransaction = InquiryTransaction(401, static_cast<std::int32_t>(kind));
    ask.kind = kind;
    SetInquiryAccount(ask, text);
    ask.historyStart = HistoryStartOf(plat::Date{dateValue});
    const std::string prior(request.GetData(), CHostRequest::kLength);
    Teller teller;
    InquiryPlan plan{inTransaction, std::nullopt, {"Checking Inquiry", "", false}};
    if (!nextPage) plan.ask = ask;
    const std::int32_t answer = RunInquiry(InquiryRecords{rec, request, reply, entry, status, event}, plan, line, teller);

    CHECK(answer == kHostOk || answer == kHostNoCode || answer == kHostOffLine, std::to_string(answer));
    CHECK(answer == status);
    CHECK(line.sends == 1 && line.reads == (sendFails ? 0 : 1));
    CHECK(teller.shown == (answer == kHostOk ? 1 : 0));
    // Only a reply that carries its end marker within its record is shown.
    const bool ended = line.reads == 1 && line.lastRead.find("~E") != std::string::npos;
    if (answer == kHostNoCode) CHECK(teller.invalid == 1 && line.reads == 1 && !ended, fuzzcheck::escaped(line.lastRead));
    if (answer == kHostOk) CHECK(ended && teller.invalid == 0, fuzzcheck::escaped(line.lastRead));
    CHECK(event == (line.reads == 1 ? 17 : 10), "a history's first page read leaves 17 behind");

    const std::string sent(request.GetData(), CHostRequest::kLength);
    if (nextPage) {
        CHECK(sent == prior, "a next page goes as it is");
    } else {
        std::string expected = prior;
        std::memcpy(expected.data(), "HEAD", 4);
        const std::size_t entered = std::min<std::size_t>(text.size(), 16);
        if (kind == InquiryKind::AccountSearch) {
            std::string name = text.substr(0, 15);
            name.resize(15, ' ');
            expected.replace(48, 15, name);
        } else {
            const std::string account = ModelAccount(text);
            expected.replace(48, 12, account.substr(4));
            if (!inTransaction) CHECK(std::memcmp(rec.szAccount, account.data(), 16) == 0 && rec.szAccount[16] == '\0');
            CHECK(std::memcmp(rec.szLastAccount, text.data(), entered) == 0 && rec.szLastAccount[entered] == '\0');
            if (kind == InquiryKind::History) {
                const plat::Date date{dateValue};
                const bool valid = std::isfinite(dateValue) && dateValue >= -657434.0 && dateValue < 2958466.0;
                std::string start(6, ' ');
                if (valid) {
                    const plat::CivilDateTime c = date.toCivil();
                    char digits[16];
                    std::snprintf(digits, sizeof digits, "%02d%02d%02d", c.month, c.day, c.year % 100);
                    start = digits;
                }
                expected.replace(60, 6, start);
            }
        }
        CHECK(sent == expected, fuzzcheck::escaped(sent));
        if (kind == InquiryKind::AccountSearch) {
            CHECK(std::strcmp(rec.szLastAccount, before.szLastAccount) == 0);
            if (!inTransaction) CHECK(std::memcmp(rec.szAccount, before.szAccount, sizeof rec.szAccount) == 0);
        }
    }
    if (inTransaction) {
        CHECK(std::memcmp(rec.szCommandID, before.szCommandID, sizeof rec.szCommandID) == 0);
        CHECK(std::memcmp(rec.szAccount, before.szAccount, sizeof rec.szAccount) == 0);
        CHECK(std::memcmp(reply.GetData(), replyBefore.GetData(), CHostReply::kLength) == 0);
        CHECK(entry == &previous);
    } else if (!nextPage) {
        CHECK(std::strcmp(rec.szCommandID, "1442") == 0 || std::strcmp(rec.szCommandID, "1443") == 0 ||
                  std::strcmp(rec.szCommandID, "1444") == 0 || std::strcmp(rec.szCommandID, "1445") == 0,
              rec.szCommandID);
    }
    return 0;
}
