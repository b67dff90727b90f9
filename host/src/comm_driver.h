// Typed calls into the comm transport ("Plover.CommTarget") by DISPID, as
// the comm contract (interfaces/comm_members.h) numbers its members.
//
// The engine reaches the line to the host only through these calls. Strings
// cross as automation strings; the reply buffer of Read crosses as a raw
// address, so the transport must live in this process. While no transport is
// bound, every operation answers -2 (not connected) and the texts are empty:
// nothing pretends to reach a host.
#pragma once

#include "platform/automation/dispatch_ptr.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace marten {

class CommDriver {
public:
    void Attach(plat::DispatchPtr transport) { transport_ = std::move(transport); }
    void Release() { transport_.reset(); }
    bool IsBound() const { return static_cast<bool>(transport_); }

    std::int32_t Open(std::string_view userId, std::string_view password, std::int16_t* notify);
    std::int32_t Send(const char* text, std::int16_t length, std::int16_t* notify);
    std::int32_t Status(std::int16_t* notify);
    void Close();
    std::string GetVersion();
    std::string GetType();
    std::int32_t Read(char* buffer, std::int16_t length, std::int16_t* notify, std::string_view endMarkers,
                      bool flag);
    void EnableLogging(std::int16_t level);
    void AddSimEvent(std::int16_t event, std::string_view reply);
    void SetLegend(bool request, std::string_view legend);
    void SetDescription(std::string_view description);
    void SetReentry(bool on);

private:
    plat::DispatchPtr transport_;
};

}  // namespace marten
