// The native engine's line to the host for its exchanges: the comm
// transport, the engine's status of it and the simulation's canned replies.
//
// A posting goes to the line whatever an earlier exchange left in the
// engine's status (Path::Direct); the engine's own exchanges (sign-on,
// sign-off, the passbook update) go through its SendRequest and ReadReply,
// which keep off a line the status says is down (Path::ThroughStatus). An
// inquiry goes Direct, once its caller has found the host usable, and looks
// its command up and builds its request header through the line. In
// simulation mode each read names the canned reply it wants
// (simulation_events.h). One line per exchange, on the engine's stack.
#pragma once

#include "inquiry_exchange.h"

namespace marten {

class CNativeHost;

class CNativeLine : public InquiryLine {
public:
    enum class Path { Direct, ThroughStatus };
    CNativeLine(CNativeHost& host, Path path) : host_(host), path_(path) {}

    bool OffLine() const override;
    void BuildRequest() override;
    void SetReentry(bool on) override;
    std::int32_t Send(const CHostRequest& request) override;
    std::int32_t Read(CHostReply& reply, ExchangeSoFar soFar) override;
    void BeginTransactionLog() override;
    void EndTransactionLog() override;
    void CloseAfterUnendedReply() override;
    bool LookUp() override;
    void BuildHeader() override;

private:
    CNativeHost& host_;
    Path path_;
};

}  // namespace marten
