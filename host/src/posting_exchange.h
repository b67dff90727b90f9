// The posting exchange: one transaction taken to the host and its answer
// settled with the teller.
//
// RunPosting owns the loop of a posting: the request built and sent, the
// reply timed and read, and each kind of reply dealt with: an accept taken
// into the record (and shown), passbook pages printed and the next one asked
// for, an override asked of the teller and the transaction sent again, a
// rejection decided, a shut-down, a reply that is not one. It reaches the
// host only through an ExchangeLine and the teller only through an
// ExchangeTeller, so it runs the same over the comm transport and the dialogs
// as over a test's fakes. The engine's own exchanges (sign-on, sign-off, the
// passbook update) use its turn and its page count.
//
// The records are the engine's and must outlive the call. The line builds
// each request into the request record, and the teller's override dialog may
// write the approver into the transaction record: the exchange reads the
// records afresh after every call out. Single user-interface thread; the
// teller's dialogs run modal loops inside their calls.
#pragma once

#include "host_messages.h"
#include "simulation_events.h"
#include "tran_record.h"

#include <cstdint>
#include <string>

namespace marten {

// The line to the host as an exchange uses it.
class ExchangeLine {
public:
    virtual ~ExchangeLine() = default;

    // The teller took the host off-line by hand: no further request is built.
    virtual bool OffLine() const = 0;
    // Builds the request from the record and the override kind given it.
    virtual void BuildRequest() = 0;
    // Whether the transaction is a re-entry (the transport's wait screen
    // hands the teller's Escape on then).
    virtual void SetReentry(bool on) = 0;
    virtual std::int32_t Send(const CHostRequest& request) = 0;
    // soFar: what a simulated host is to answer.
    virtual std::int32_t Read(CHostReply& reply, ExchangeSoFar soFar) = 0;
    // The transport's log for one transaction: begun with the posting, ended
    // when the posting ends, however it ends.
    virtual void BeginTransactionLog() = 0;
    virtual void EndTransactionLog() = 0;
    // A reply filled the record without its end marker: the rest of it is
    // still on its way, and the session ends.
    virtual void CloseAfterUnendedReply() = 0;
};

// The teller's answer to a rejection: the dialog's end code and, after an
// override of an 'S' reply, the ID of the teller who approved it.
struct RejectionAnswer {
    int nEndCode = 2;
    std::string strOverrideID;
};

// The rejection dialog's end codes the exchange acts on.
inline constexpr int kRejectionCancel = 2;
inline constexpr int kRejectionModify = 1010;
inline constexpr int kRejectionOverride = 1012;

// The teller, and what the exchange leaves for the help desk.
class ExchangeTeller {
public:
    virtual ~ExchangeTeller() = default;

    // overrideAllowed: the Override button may be pressed.
    virtual RejectionAnswer AskAboutRejection(const CHostReply& reply, bool overrideAllowed) = 0;
    virtual void ShowAccept(const CHostReply& reply) = 0;
    // One book's print: started before its first page, then page by page.
    virtual void StartPassbookPrint() = 0;
    virtual void PrintPassbookPage(const CHostReply& reply) = 0;
    virtual void TracePassbookPage(const CHostReply& reply) = 0;
    virtual void ReportPassbookPageLimit() = 0;
    // The book is done: the printer gives it back.
    virtual void FinishPassbookPrint() = 0;
    // Kept for the help desk and shown as an unknown message format.
    virtual void ShowInvalidReply(const CHostReply& reply) = 0;
    // A reply the exchange does not settle itself, shown as the host's message.
    virtual void ShowHostMessage(CHostReply& reply) = 0;
};

// The records a posting works on, all the engine's: they outlive the call.
struct PostingRecords {
    TranRecord& rec;
    CHostRequest& request;
    CHostReply& reply;
    CHostReply& lastResponse;   // the reply the teller application may show again
    char& overrideKind;         // of the next request: 'N', 'T' or 'S'
    std::int32_t& lineStatus;   // the engine's status of the line
};

struct PostingRules {
    bool bShowHostAccept = true;
    std::int32_t nPassbookPageLimit = 20;
};

struct PostingResult {
    std::int32_t nStatus = 0;
    // The posting ended on the line's status (lineStatus): the engine shows
    // an off-line host as such.
    bool bOnLineStatus = false;
};

// Takes the posting in the record to the host and settles the answer.
PostingResult RunPosting(const PostingRecords& records, const PostingRules& rules, ExchangeLine& line,
                         ExchangeTeller& teller);

// Takes the passbook update the request holds (built by the caller) to the
// host and prints the pages it brings: from the first page while the host
// marks more to come ('M'), up to the page limit.
void RunPassbookUpdate(CHostRequest& request, CHostReply& reply, std::int32_t& lineStatus, std::int32_t pageLimit,
                       ExchangeLine& line, ExchangeTeller& teller);

// The step every exchange takes after a read: a reply that does not end
// within its record is refused with the teller, lineStatus becomes 1, and the
// line is closed when the reply filled the record (-2 then). Answers whether
// it refused the reply.
bool RefuseUnendedReply(ExchangeLine& line, ExchangeTeller& teller, const CHostReply& reply, std::int32_t& lineStatus);

// The pages of one book against the page limit.
class PassbookPageCount {
public:
    explicit PassbookPageCount(std::int32_t limit) : limit_(limit) {}
    void Take() { ++pages_; }
    int Pages() const { return pages_; }
    bool LimitReached() const { return pages_ >= limit_; }

private:
    std::int32_t limit_;
    int pages_ = 0;
};

}  // namespace marten
