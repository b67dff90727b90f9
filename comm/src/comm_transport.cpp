/*
 * A transport with no line behind it: operations ignore their arguments and answer m_lStatus or a
 * fixed success, so no caller buffer is touched. Derived transports override what they need and
 * share the state kept here, including a trace log made on first use.
 */
#include "comm_transport.h"

#include "platform/config/directories.h"

namespace plover {

// The directory is captured at construction, so a later change of working directory does not alter
// StartDirectory.
CCommTransport::CCommTransport() : m_strStartDirectory(plat::currentDirectory()) {}
CCommTransport::~CCommTransport() = default;

std::int32_t CCommTransport::Open(const char*, const char*, std::int16_t*, const char*) { return m_lStatus; }

std::int32_t CCommTransport::Send(const char*, std::int16_t, std::int16_t, std::int16_t, std::int16_t*) {
    return m_lStatus;
}

std::int32_t CCommTransport::Read(char*, std::int16_t, std::int16_t, std::int16_t, std::int16_t*, std::string_view,
                                  bool) {
    return m_lStatus;
}

std::int32_t CCommTransport::Status(std::int16_t*) { return m_lStatus; }
std::int32_t CCommTransport::SendProgress() { return kCommDone; }
std::int32_t CCommTransport::FinishSend() { return kCommDone; }
void CCommTransport::AbandonSend() {}
void CCommTransport::Close() {}
bool CCommTransport::PressKeys(std::string_view, std::int16_t, std::int16_t*) { return true; }
void CCommTransport::Reset() {}
void CCommTransport::PlaySimEvent(char*, std::size_t, const SimEvents&) {}

bool CCommTransport::InitCommSettings() {
    WriteBanner();
    return true;
}

void CCommTransport::SaveSettings() {}

void CCommTransport::ReadSettings() {
    // This replaces any log Trace() made earlier and destroys it, so a reference obtained before
    // this call must not be kept.
    m_pTrace = std::make_unique<support::CTraceLog>();
}

void CCommTransport::LogSettings() {}

support::CTraceLog& CCommTransport::Trace() {
    // A transport used before start-up still has somewhere to trace to.
    if (!m_pTrace) m_pTrace = std::make_unique<support::CTraceLog>();
    return *m_pTrace;
}

}  // namespace plover
