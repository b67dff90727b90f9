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
    if (!ReplyEnds(*pReply)) {
        RefuseUnendedReply(*pReply);
        return kHostNoCode;
    }
    if (KindOf(*pReply) == ReplyKind::Accepted) return kHostOk;
    ShowHostMsg(pReply.get());
    return kHostNoCode;
}

void CNativeHost::TellerSignOff() {
    if (bManualOffLine) Revive();
    // The 1 an invalid reply left is no reason to keep the teller signed on.
    if (lStatus == kHostOffLine || !pRequest || !pReply) return;
    lStatus = kHostOk;
    // An override chosen and never sent does not outlive the teller.
    chOverrideKind = 'N';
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
    // As a posting: only the host off-line keeps the update off the line,
    // not the 1 an invalid reply left.
    if (bManualOffLine || lStatus == kHostOffLine || !pRequest || !pReply) return;
    lStatus = kHostOk;
    chOverrideKind = 'N';
    pCurrentEntry = m_hostCodes.Special(rec_.chPBType == 'S' ? SpecialEntry::PassbookUpdate
                                                             : SpecialEntry::CDPassbookUpdate);
    BuildRequestHeader();
    BuildPassbookUpdateBody(*pRequest, rec_);
    nSimEvent = 22;
    if (SendRequest(pRequest->GetData(), pRequest->GetLength()) != kHostOk) return;
    PassbookPrint print;
    StartPassbookPrint(print);
    // The printer is told the book is done whenever some of it was printed,
    // so that it gives the book back.
    const auto finish = [&] {
        if (pPassbook && print.nPages > 0) pPassbook->FinishPrint();
    };
    for (;;) {
        pReply->Clear();
        PutSimEvent(*pReply, nSimEvent);
        if (ReadReply(pReply->GetData(), pReply->GetLength(), 0) != kHostOk) return;
        if (!ReplyEnds(*pReply)) {
            RefuseUnendedReply(*pReply);
            return finish();
        }
        if (KindOf(*pReply) != ReplyKind::Passbook) {
            ShowHostMsg(pReply.get());
            return;
        }
        PrintPassbookPage(*pReply, print);
        if (pReply->GetData()[18] != 'M') return finish();
        if (PassbookPageLimitReached(print)) {
            ReportPassbookPageLimit();
            return finish();
        }
        pRequest->MarkNextPage();
        nSimEvent = 23;
        if (SendRequest(pRequest->GetData(), pRequest->GetLength()) != kHostOk) return;
    }
}

}  // namespace marten
