#include "simulated_comm.h"

#include "platform/base/clock.h"

#include <algorithm>
#include <cstring>

namespace plover {

namespace {
constexpr std::uint32_t kSimulatedReadPauseMs = 500;
}

CSimulatedComm::CSimulatedComm() {
    m_strType = kTelnetType;
    m_strVersion = kTelnetVersion;
    m_lStatus = kCommDown;
}

std::int32_t CSimulatedComm::Open(const char*, const char*, std::int16_t*, const char*) { return Answer(); }

std::int32_t CSimulatedComm::Send(const char*, std::int16_t, std::int16_t, std::int16_t, std::int16_t*) {
    return kCommDone;
}

// The reply is in the buffer already (PlaySimEvent).
std::int32_t CSimulatedComm::Read(char*, std::int16_t, std::int16_t, std::int16_t, std::int16_t*, std::string_view,
                                  bool) {
    return Answer();
}

std::int32_t CSimulatedComm::Status(std::int16_t*) { return Answer(); }

// A silent host never takes a message: the wait screen waits for it as for a reply.
std::int32_t CSimulatedComm::SendProgress() { return Answer(); }
std::int32_t CSimulatedComm::FinishSend() { return kCommDone; }

void CSimulatedComm::PlaySimEvent(char* buffer, std::size_t room, const SimEvents& events) {
    std::int16_t trigger = 0;
    std::memcpy(&trigger, buffer, room >= 2 ? 2 : 0);
    m_nTrigger = trigger;
    auto event = events.find(trigger);
    if (event != events.end()) {
        // The canned reply goes into the caller's buffer, cut to its size.
        const std::size_t n = std::min(event->second.size(), room);
        std::memcpy(buffer, event->second.data(), n);
        buffer[n] = '\0';
    } else {
        std::memset(buffer, 0, std::min<std::size_t>(4, room + 1));
    }
    plat::clock().sleep(kSimulatedReadPauseMs);
}

}  // namespace plover
