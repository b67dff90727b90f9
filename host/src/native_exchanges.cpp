// The engine's own exchanges with the host: the teller's sign-on and
// sign-off (with the shut-down that follows it) and the passbook update,
// each keyed by a special entry of the host-code table.
#include "native_host.h"

#include "host_reply_parser.h"
#include "host_request_builder.h"
#include "native_line.h"
#include "native_teller.h"
#include "record_conversions.h"

namespace marten {

std::int32_t CNativeHost::TellerSignOn(std::int32_t) {
    if (!bHostDatabaseReady || bManualOffLine || !pRequest || !pReply) return kHostOk;
    if (GetStatus(0) != kHostOk) lStatus = Open();
    if (lStatus != kHostOk || LeadingInteger(FieldText(rec_.szTellerID)) == 0 ||
        LeadingInteger(FieldText(rec_.szJnlSequence)) == 0)
        return kHostOk;
    pCurrentEntry = m_hostCodes.Special(SpecialEntry::SignOn);
    BuildRequestHeader();
    // The reply is read over what the last exchange left in the record.
    CNativeLine line(*this, CNativeLine::Path::ThroughStatus);
    if (line.Send(*pRequest) != kHostOk || line.Read(*pReply, {ExchangeKind::SignOn}) != kHostOk) {
        lStatus = kHostOffLine;
        return kHostOk;
    }
    CNativeTeller teller(*this);
    if (RefuseUnendedReply(line, teller, *pReply, lStatus)) return kHostNoCode;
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
    CNativeLine line(*this, CNativeLine::Path::ThroughStatus);
    (void)line.Send(*pRequest);
    (void)line.Read(*pReply, {ExchangeKind::SignOff});   // whatever the host says, the teller is off
    // The host answers a shut-down by closing its side: no reply is read.
    pCurrentEntry = m_hostCodes.Special(SpecialEntry::ShutDown);
    BuildRequestHeader();
    (void)line.Send(*pRequest);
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
    CNativeLine line(*this, CNativeLine::Path::ThroughStatus);
    CNativeTeller teller(*this);
    RunPassbookUpdate(*pRequest, *pReply, lStatus, nPassbookPageLimit, line, teller);
}

}  // namespace marten
