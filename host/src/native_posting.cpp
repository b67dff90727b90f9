// Posting a transaction: the request built from the record, the exchange
// timed, and the host's answer settled with the teller: an accept shown,
// passbook pages printed, an override asked for and the transaction sent
// again, a rejection decided.
#include "native_host.h"

#include "comm_driver.h"
#include "host_message_display.h"
#include "host_reply_parser.h"
#include "record_conversions.h"

#include "platform/base/clock.h"
#include "support/dump_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace marten {

namespace {

// The rejection dialog's end codes that Post acts on.
constexpr int kEndCancel = 2;
constexpr int kEndModify = 1010;
constexpr int kEndOverride = 1012;

}  // namespace

std::int32_t CNativeHost::Post() {
    if (!TranLookup()) return kHostNoCode;
    if (lStatus == kHostOffLine || !pRequest || !pReply || !pLastResponse) return COfflineHost::Post();
    if (bLogNextTran && lLogLevel == 0 && pComm) pComm->EnableLogging(2);
    nSimEvent = GetSimEvent();
    std::memcpy(rec_.szBalance, "000000000.00", 12);
    rec_.chBalanceSign = ' ';
    chOverrideKind = 'N';
    bool firstPass = true;
    bool settled = false;   // a rejection the teller accepted as final
    PassbookPrint print;    // the book's pages this posting brings

    for (bool build = true; !settled;) {
        if (build) {
            if (bManualOffLine) {
                lStatus = kHostOffLine;
                break;
            }
            BuildRequest();
            if (pComm) pComm->SetReentry(rec_.nReentry != 0);
        }
        build = true;
        if ((lStatus = SendToHost(*pRequest)) != kHostOk) break;
        const std::uint32_t sentAt = plat::clock().tickCount();
        pReply->Clear();
        PutSimEvent(*pReply, nSimEvent);
        if ((lStatus = ReadFromHost(*pReply)) != kHostOk) break;
        NoteResponseTime(plat::clock().tickCount() - sentAt);
        if (!ReplyEnds(*pReply)) {
            RefuseUnendedReply(*pReply);
            return kHostNoCode;
        }

        const char kind = pReply->ReplyStatus();
        if (kind == 'P') {
            // A page past the limit is not printed (a host that answers
            // every next-page request, even after its last page, with more).
            if (PassbookPageLimitReached(print)) {
                ReportPassbookPageLimit();
                lStatus = kHostNoCode;
                break;
            }
            if (print.nPages == 0) StartPassbookPrint(print);
            TracePassbookPage(*pReply);
            PrintPassbookPage(*pReply, print);
            if (!pReply->IsLastPage() && PassbookPageLimitReached(print)) {
                ReportPassbookPageLimit();
                lStatus = kHostNoCode;
                break;
            }
            // The simulated host has one canned page with more to come and one
            // last page; after the last, the closing read gets an accept. (With
            // the host's own rule the first page would repeat for ever, and
            // the closing read would find no reply at all.)
            if (bSimulation) nSimEvent = pReply->IsLastPage() ? 11 : 23;
            else if (pReply->IsLastPage()) nSimEvent = 0;
            // The next page is asked for with the same request, its code
            // made the host's next-page code.
            pRequest->MarkNextPage();
            build = false;
            continue;
        }
        if (kind == 'T' || kind == 'S') {
            firstPass = false;
            pLastResponse->CopyFrom(*pReply);
            const RejectionAnswer answer = AskAboutRejection(*pReply, true);
            if (answer.nEndCode == kEndCancel) return kind == 'T' ? kHostTellerOverrideCancelled : kHostSupervisorOverrideCancelled;
            if (answer.nEndCode == kEndModify) return kHostModify;
            if (answer.nEndCode != kEndOverride) {
                settled = true;
                continue;
            }
            if (bSimulation) nSimEvent = 11;
            chOverrideKind = kind;
            if (kind == 'S') {
                char id[8];
                std::snprintf(id, sizeof id, "%04d",
                              static_cast<int>(std::clamp<std::int64_t>(LeadingInteger(answer.strOverrideID), 0, 9999)));
                std::memcpy(rec_.szOverrideID, id, 4);
            }
            continue;
        }
        if (kind == 'N' || kind == 'R') {
            if (rec_.nReentry) return kHostRejected;
            pLastResponse->CopyFrom(*pReply);
            const RejectionAnswer answer = AskAboutRejection(*pReply, false);
            if (answer.nEndCode == kEndCancel) return kHostRejected;
            if (answer.nEndCode == kEndModify) return kHostModify;
            settled = true;
            continue;
        }
        if (kind == 'A') {
            if (firstPass) pLastResponse->CopyFrom(*pReply);
            else chOverrideKind = 'N';
            ParseAccept();
            if (HasTextToShow(*pReply) && !rec_.nReentry && bShowHostAccept) ShowAccept(*pReply);
            return kHostOk;
        }
        if (kind == 'Z') {
            lStatus = kHostOffLine;
            break;
        }
        DumpInvalidReply(*pReply);
        ShowInvalidReply(*pReply);
        lStatus = kHostNoCode;
        break;
    }
    if (settled) {
        if (bLogNextTran && lLogLevel == 0) {
            if (pComm) pComm->EnableLogging(0);
            bLogNextTran = false;
        }
        lStatus = kHostOk;
    }
    return COfflineHost::Post();
}

std::int32_t CNativeHost::SendToHost(const CHostRequest& request) {
    if (!pComm) return kHostOffLine;
    std::int16_t scratch = 0;
    return pComm->Send(request.GetData(), static_cast<std::int16_t>(CHostRequest::kLength), &scratch);
}

std::int32_t CNativeHost::ReadFromHost(CHostReply& reply) {
    if (!pComm) return kHostOffLine;
    std::int16_t scratch = 0;
    return pComm->Read(reply.GetData(), static_cast<std::int16_t>(CHostReply::kLength), &scratch, bstrEndMarker, true);
}

void CNativeHost::RefuseUnendedReply(const CHostReply& reply) {
    DumpInvalidReply(reply);
    ShowInvalidReply(reply);
    lStatus = kHostNoCode;
    // A reply that filled the record without its end marker has more on its
    // way, which the next exchange would read as its answer: the session ends
    // with it, and the teller goes on-line again for a clean line.
    if (ReplyFillsRecord(reply)) {
        m_trace.LineText(1, support::CTraceLog::kPlain,
                         "The host's reply did not end within its 1219 bytes; the line is closed");
        Close();
    }
}

void CNativeHost::NoteResponseTime(std::uint32_t elapsedMs) {
    // Tenths of a second; the next request carries it (three digits).
    rec_.lResponseTime = static_cast<std::int32_t>((static_cast<std::int64_t>(elapsedMs) * 10) / 1000);
}

std::int16_t CNativeHost::GetSimEvent() {
    std::string_view account = FieldText(rec_.szAccount);
    while (!account.empty() && account.front() == '0') account.remove_prefix(1);
    if (account.empty()) return 0;
    const std::string_view prefix = account.substr(0, 2);
    const bool reversal = rec_.nReversal != 0, reentry = rec_.nReentry != 0;
    if (prefix == "SG") return 1;
    if (prefix == "IQ") return (rec_.lTransFlags & 0xF8000) ? 7 : 8;
    if (prefix == "NO") return reversal ? 11 : 3;
    if (prefix == "TO") return reversal ? 11 : 4;
    if (prefix == "MO") return reversal ? 11 : 5;
    if (prefix == "ZZ") return reentry ? 11 : 6;
    if (prefix == "XX") return reentry ? 11 : 12;
    if (prefix == "PB" || prefix == "NB") return 22;
    return 11;
}

void CNativeHost::TracePassbookPage(const CHostReply& reply) {
    // Kept beside the trace while the trace is on: the pages as the host
    // sent them, for the help desk.
    if (m_trace.Mode() == 0) return;
    std::string page(reply.GetData(), static_cast<std::size_t>(reply.GetLength()));
    page += "\r\n";
    if (auto written = support::WriteDumpFile(TraceDirectoryFile("pbtrace.txt"), page, support::DumpMode::Append);
        !written)
        m_trace.LineText(1, support::CTraceLog::kPlain, written.error().message);
}

void CNativeHost::DumpInvalidReply(const CHostReply& reply) {
    // The last invalid reply, whole, for the help desk.
    const std::string_view bytes(reply.GetData(), static_cast<std::size_t>(reply.GetLength()));
    if (auto written = support::WriteDumpFile(TraceDirectoryFile("trandump.txt"), bytes, support::DumpMode::Replace);
        !written)
        m_trace.LineText(1, support::CTraceLog::kPlain, written.error().message);
}

std::string CNativeHost::TraceDirectoryFile(const char* name) const {
    const std::string& dir = m_trace.Directory();
    return dir.empty() ? std::string(name) : dir + "/" + name;
}

}  // namespace marten
