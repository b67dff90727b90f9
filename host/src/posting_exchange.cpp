#include "posting_exchange.h"

#include "host_reply_parser.h"
#include "offline_host.h"
#include "record_conversions.h"

#include "platform/base/clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace marten {

namespace {

// Tenths of a second; the next request carries it (three digits).
std::int32_t ResponseTenths(std::uint32_t elapsedMs) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(elapsedMs) * 10) / 1000);
}

// The approving teller's ID as the request carries it: four digits.
void WriteOverrideID(TranRecord& rec, const std::string& approvedBy) {
    char id[8];
    std::snprintf(id, sizeof id, "%04d",
                  static_cast<int>(std::clamp<std::int64_t>(LeadingInteger(approvedBy), 0, 9999)));
    std::memcpy(rec.szOverrideID, id, 4);
}

}  // namespace

bool RefuseUnendedReply(ExchangeLine& line, ExchangeTeller& teller, const CHostReply& reply, std::int32_t& lineStatus) {
    if (ReplyEnds(reply)) return false;
    teller.ShowInvalidReply(reply);
    lineStatus = kHostNoCode;
    // A reply that filled the record without its end marker has more on its
    // way, which the next exchange would read as its answer: the session ends
    // with it, and the teller goes on-line again for a clean line.
    if (ReplyFillsRecord(reply)) line.CloseAfterUnendedReply();
    return true;
}

PostingResult RunPosting(const PostingRecords& records, const PostingRules& rules, ExchangeLine& line,
                         ExchangeTeller& teller) {
    TranRecord& rec = records.rec;
    CHostReply& reply = records.reply;
    std::int32_t& status = records.lineStatus;
    const auto direct = [](std::int32_t result) { return PostingResult{result, false}; };

    // The line's log of this posting ends with it, whichever way it ends: a
    // log switched on for one posting must not stay on for the next.
    line.BeginTransactionLog();
    struct LogEnd {
        ExchangeLine& line;
        ~LogEnd() { line.EndTransactionLog(); }
    } logEnd{line};
    std::memcpy(rec.szBalance, "000000000.00", 12);
    rec.chBalanceSign = ' ';
    records.overrideKind = 'N';
    ExchangeSoFar soFar{ExchangeKind::Posting, ExchangeStage::First};
    bool firstPass = true;
    bool settled = false;   // a rejection the teller accepted as final
    PassbookPageCount pages(rules.nPassbookPageLimit);

    for (bool build = true; !settled;) {
        if (build) {
            if (line.OffLine()) {
                status = kHostOffLine;
                break;
            }
            line.BuildRequest();
            line.SetReentry(rec.nReentry != 0);
        }
        build = true;
        if ((status = line.Send(records.request)) != kHostOk) break;
        const std::uint32_t sentAt = plat::clock().tickCount();
        reply.Clear();
        if ((status = line.Read(reply, soFar)) != kHostOk) break;
        rec.lResponseTime = ResponseTenths(plat::clock().tickCount() - sentAt);
        if (RefuseUnendedReply(line, teller, reply, status)) return direct(kHostNoCode);

        const char kind = reply.ReplyStatus();
        if (kind == 'P') {
            // A page past the limit is not printed (a host that answers
            // every next-page request, even after its last page, with more).
            if (pages.LimitReached()) {
                teller.ReportPassbookPageLimit();
                status = kHostNoCode;
                break;
            }
            if (pages.Pages() == 0) teller.StartPassbookPrint();
            teller.TracePassbookPage(reply);
            teller.PrintPassbookPage(reply);
            pages.Take();
            if (!reply.IsLastPage() && pages.LimitReached()) {
                teller.ReportPassbookPageLimit();
                status = kHostNoCode;
                break;
            }
            soFar.stage = reply.IsLastPage() ? ExchangeStage::AfterLastPage : ExchangeStage::AfterPage;
            // The next page is asked for with the same request, its code
            // made the host's next-page code.
            records.request.MarkNextPage();
            build = false;
            continue;
        }
        if (kind == 'T' || kind == 'S') {
            firstPass = false;
            records.lastResponse.CopyFrom(reply);
            const RejectionAnswer answer = teller.AskAboutRejection(reply, true);
            if (answer.nEndCode == kRejectionCancel)
                return direct(kind == 'T' ? kHostTellerOverrideCancelled : kHostSupervisorOverrideCancelled);
            if (answer.nEndCode == kRejectionModify) return direct(kHostModify);
            if (answer.nEndCode != kRejectionOverride) {
                settled = true;
                continue;
            }
            soFar.stage = ExchangeStage::AfterOverride;
            records.overrideKind = kind;
            if (kind == 'S') WriteOverrideID(rec, answer.strOverrideID);
            continue;
        }
        if (kind == 'N' || kind == 'R') {
            if (rec.nReentry) return direct(kHostRejected);
            records.lastResponse.CopyFrom(reply);
            const RejectionAnswer answer = teller.AskAboutRejection(reply, false);
            if (answer.nEndCode == kRejectionCancel) return direct(kHostRejected);
            if (answer.nEndCode == kRejectionModify) return direct(kHostModify);
            settled = true;
            continue;
        }
        if (kind == 'A') {
            if (firstPass) records.lastResponse.CopyFrom(reply);
            else records.overrideKind = 'N';
            (void)ParseAccept(reply, rec);
            if (HasTextToShow(reply) && !rec.nReentry && rules.bShowHostAccept) teller.ShowAccept(reply);
            return direct(kHostOk);
        }
        if (kind == 'Z') {
            status = kHostOffLine;
            break;
        }
        teller.ShowInvalidReply(reply);
        status = kHostNoCode;
        break;
    }
    if (settled) status = kHostOk;
    return PostingResult{status, true};
}

void RunPassbookUpdate(CHostRequest& request, CHostReply& reply, std::int32_t& status, std::int32_t pageLimit,
                       ExchangeLine& line, ExchangeTeller& teller) {
    ExchangeSoFar soFar{ExchangeKind::PassbookUpdate, ExchangeStage::First};
    if ((status = line.Send(request)) != kHostOk) return;
    PassbookPageCount pages(pageLimit);
    teller.StartPassbookPrint();
    // The printer is told the book is done whenever some of it was printed,
    // so that it gives the book back.
    const auto finish = [&] {
        if (pages.Pages() > 0) teller.FinishPassbookPrint();
    };
    for (;;) {
        reply.Clear();
        if ((status = line.Read(reply, soFar)) != kHostOk) return;
        if (RefuseUnendedReply(line, teller, reply, status)) return finish();
        if (KindOf(reply) != ReplyKind::Passbook) {
            teller.ShowHostMessage(reply);
            return;
        }
        teller.PrintPassbookPage(reply);
        pages.Take();
        if (reply.GetData()[18] != 'M') return finish();
        if (pages.LimitReached()) {
            teller.ReportPassbookPageLimit();
            return finish();
        }
        request.MarkNextPage();
        soFar.stage = ExchangeStage::AfterPage;
        if ((status = line.Send(request)) != kHostOk) return;
    }
}

}  // namespace marten
