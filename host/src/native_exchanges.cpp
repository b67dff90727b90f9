// The engine's own exchanges with the host: the teller's sign-on and
// sign-off (with the shut-down that follows it) and the passbook update,
// each keyed by a special entry of the host-code table.
#include "native_host.h"

#include "comm_driver.h"
#include "host_reply_parser.h"
#include "host_request_builder.h"
#include "passbook_driver.h"
#include "record_conversions.h"

#include <algorithm>
#include <cstring>

namespace marten {

void CNativeHost::PutSimEvent(CHostReply& reply, std::int16_t event) {
    // The simulated host reads the event it is to answer from the reply
    // buffer's first two bytes.
    if (bSimulation) std::memcpy(reply.GetData(), &event, sizeof event);
}

std::int32_t CNativeHost::TellerSignOn(std::int32_t) {
    if (!bHostDatabaseReady || bManualOffLine || !pRequest || !pReply) return kHostOk;
    if (GetStatus(0) != kHostOk) lStatus = Open();
    if (lStatus != kHostOk || LeadingInteger(FieldText(rec_.szTellerID)) == 0 ||
        LeadingInteger(FieldText(rec_.szJnlSequence)) == 0)
        return kHostOk;
    pCurrentEntry = m_hostCodes.Special(SpecialEntry::SignOn);
    BuildRequestHeader();
    if (SendRequest(pRequest->GetData(), pRequest->GetLength()) != kHostOk) {
        lStatus = kHostOffLine;
        return kHostOk;
    }
    PutSimEvent(*pReply, 1);
    if (ReadReply(pReply->GetData(), pReply->GetLength(), 0) != kHostOk) {
        lStatus = kHostOffLine;
        return kHostOk;
    }
    if (KindOf(*pReply) == ReplyKind::Accepted) return kHostOk;
    ShowHostMsg(pReply.get());
    return kHostNoCode;
}

void CNativeHost::TellerSignOff() {
    if (bManualOffLine) Revive();
    if (lStatus != kHostOk || !pRequest || !pReply) return;
    pCurrentEntry = m_hostCodes.Special(SpecialEntry::SignOff);
    BuildRequestHeader();
    SendRequest(pRequest->GetData(), pRequest->GetLength());
    ReadReply(pReply->GetData(), pReply->GetLength(), 0);   // whatever the host says, the teller is off
    // The host answers a shut-down by closing its side: no reply is read.
    pCurrentEntry = m_hostCodes.Special(SpecialEntry::ShutDown);
    BuildRequestHeader();
    SendRequest(pRequest->GetData(), pRequest->GetLength());
    Close();
}

void CNativeHost::PbUpdate() {
    if (bManualOffLine || lStatus != kHostOk || !pRequest || !pReply) return;
    chOverrideKind = 'N';
    pCurrentEntry = m_hostCodes.Special(rec_.chPBType == 'S' ? SpecialEntry::PassbookUpdate
                                                             : SpecialEntry::CDPassbookUpdate);
    BuildRequestHeader();
    BuildPassbookUpdateBody(*pRequest, rec_);
    nSimEvent = 22;
    if (SendRequest(pRequest->GetData(), pRequest->GetLength()) != kHostOk) return;
    for (;;) {
        pReply->Clear();
        PutSimEvent(*pReply, nSimEvent);
        if (ReadReply(pReply->GetData(), pReply->GetLength(), 0) != kHostOk) return;
        if (KindOf(*pReply) != ReplyKind::Passbook) {
            ShowHostMsg(pReply.get());
            return;
        }
        PrintPassbookPage(*pReply);
        if (pReply->GetData()[18] != 'M') {
            if (pPassbook) pPassbook->FinishPrint();
            return;
        }
        pRequest->MarkNextPage();
        nSimEvent = 23;
        if (SendRequest(pRequest->GetData(), pRequest->GetLength()) != kHostOk) return;
    }
}

void CNativeHost::PrintPassbookPage(const CHostReply& reply) {
    const int lines = PassbookLineCount(reply);
    for (int i = 0; i < lines; ++i) {
        const std::span<const char> text = PassbookLineText(reply, i);
        std::memcpy(szPassbookLine, text.data(), std::min(text.size(), sizeof szPassbookLine));
        const std::optional<PassbookLine> line = ReadPassbookLine(text);
        if (!line) {
            // A line the host garbled is not printed: a wrong entry in a
            // customer's book is worse than a missing one the teller sees.
            m_trace.Line(1, support::CTraceLog::kPlain, "Passbook line %d of the page does not read; not printed",
                         i + 1);
            continue;
        }
        bLineNegative = line->bNegative;
        if (pPassbook)
            pPassbook->PrintLine(line->nCode, line->dtDate, curPassbookBalance, line->curAmount,
                                 static_cast<std::int16_t>(static_cast<unsigned char>(line->chKind)),
                                 line->bNegative);
        curPassbookBalance = NextPassbookBalance(curPassbookBalance, *line);
    }
}

}  // namespace marten
