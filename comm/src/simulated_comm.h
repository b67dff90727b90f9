// CSimulatedComm: the transport of simulation mode ("Simulation" in
// Corvid.ini), a host played without a line.
//
// It starts no socket library, asks for no host and opens nothing, so it is
// never connected and Close has nothing to do. Every operation goes through
// the wait screen, even when the caller asks for none, and completes on the
// first tick with 0. A read first copies the canned reply stored under its
// trigger into the caller's buffer; trigger 12 plays a host that never
// answers: from then on each operation waits, saying so from the third tick,
// until the teller quits it or a later read brings another trigger. Clients
// see the type and version of the Telnet transport it stands in for.
#pragma once

#include "comm_transport.h"

#include <cstdint>

namespace plover {

class CSimulatedComm : public CCommTransport {
public:
    static constexpr std::int16_t kSilentTrigger = 12;

    CSimulatedComm();

    std::int32_t Open(const char* userId, const char* password, std::int16_t* notify, const char* reserved) override;
    std::int32_t Send(const char* buffer, std::int16_t length, std::int16_t arg3, std::int16_t arg4,
                      std::int16_t* notify) override;
    std::int32_t Read(char* buffer, std::int16_t length, std::int16_t arg3, std::int16_t arg4, std::int16_t* notify,
                      std::string_view marker, bool flag) override;
    std::int32_t Status(std::int16_t* notify) override;
    std::int32_t SendProgress() override;
    std::int32_t FinishSend() override;

    bool TakesDirectCalls() const override { return false; }
    std::int32_t OpenAnswer(std::int32_t) const override { return kCommDone; }
    void PlaySimEvent(char* buffer, std::size_t room, const SimEvents& events) override;
    std::int32_t PatienceTicks() const override { return 2; }

    // The trigger of the last read (0 before any).
    std::int16_t Trigger() const { return m_nTrigger; }

private:
    std::int32_t Answer() const { return m_nTrigger == kSilentTrigger ? kCommWaiting : kCommDone; }

    std::int16_t m_nTrigger = 0;
};

}  // namespace plover
