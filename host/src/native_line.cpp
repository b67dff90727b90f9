/*
 * Lets an exchange drive the engine without knowing it: building, lookup and closing are forwarded
 * to the host object, while sends and reads take the path chosen at construction. Through the
 * status, the engine's own functions skip a line already down and record the outcome. Direct calls
 * go straight to the comm driver and hand its result to the caller.
 */
#include "native_line.h"

#include "comm_driver.h"
#include "native_host.h"

namespace marten {

bool CNativeLine::OffLine() const { return host_.bManualOffLine; }

void CNativeLine::BuildRequest() { host_.BuildRequest(); }

bool CNativeLine::LookUp() { return host_.TranLookup(); }

void CNativeLine::BuildHeader() { host_.BuildRequestHeader(); }

void CNativeLine::SetReentry(bool on) {
    if (host_.pComm) host_.pComm->SetReentry(on);
}

std::int32_t CNativeLine::Send(const CHostRequest& request) {
    if (path_ == Path::ThroughStatus) return host_.SendRequest(request.GetData(), CHostRequest::kLength);
    if (!host_.pComm) return kHostOffLine;
    std::int16_t scratch = 0;
    return host_.pComm->Send(request.GetData(), static_cast<std::int16_t>(CHostRequest::kLength), &scratch);
}

std::int32_t CNativeLine::Read(CHostReply& reply, ExchangeSoFar soFar) {
    // The event goes into the same record the read fills, so it has to be put there before the
    // read.
    if (host_.bSimulation)
        if (const std::optional<std::int16_t> event = SimulationEvent(host_.rec_, soFar))
            PutSimulationEvent(reply, *event);
    if (path_ == Path::ThroughStatus) return host_.ReadReply(reply.GetData(), CHostReply::kLength, 0);
    if (!host_.pComm) return kHostOffLine;
    std::int16_t scratch = 0;
    return host_.pComm->Read(reply.GetData(), static_cast<std::int16_t>(CHostReply::kLength), &scratch,
                             host_.bstrEndMarker, true);
}

void CNativeLine::BeginTransactionLog() {
    if (host_.bLogNextTran && host_.lLogLevel == 0 && host_.pComm) host_.pComm->EnableLogging(2);
}

void CNativeLine::EndTransactionLog() {
    // Logging raised for one transaction goes back to 0 and the request for it is cleared; under a
    // standing level other than 0 neither happens, so that log keeps running.
    if (host_.bLogNextTran && host_.lLogLevel == 0) {
        if (host_.pComm) host_.pComm->EnableLogging(0);
        host_.bLogNextTran = false;
    }
}

void CNativeLine::CloseAfterUnendedReply() {
    host_.m_trace.LineText(1, support::CTraceLog::kPlain,
                           "The host's reply did not end within its 1219 bytes; the line is closed");
    host_.Close();
}

}  // namespace marten
