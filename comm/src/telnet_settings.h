// The values of the Telnet transport's settings in PLOVER.INI [Comm
// Transport], read from their text: "Host Name" as the host and port to
// connect to, "Send Time Limit" and "Wait Tick" as milliseconds.
//
// Pure functions over the text: no profile file, no trace, no socket. The
// transport reads the settings, calls these, and reports a value they refuse
// (a host name that does not split is not connected to; a time limit that
// does not read is traced and the default used).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plover {

inline constexpr std::uint16_t kTelnetPort = 23;

struct HostAndPort {
    std::string host;
    std::uint16_t port = kTelnetPort;
};

// "name" stands for name on port 23; "name:port" for name on that port, a
// decimal number from 1 to 65535 after the last ':'. None when what follows
// the last ':' is not such a number.
std::optional<HostAndPort> SplitHostName(std::string_view hostName);

// The "Host Name" text that splits into `address`: the host alone when the
// port is 23 and the host has no ':', else "host:port".
std::string JoinHostName(const HostAndPort& address);

inline constexpr std::uint32_t kDefaultSendTimeLimitMs = 30000;
inline constexpr std::uint32_t kMaxSendTimeLimitSeconds = 3600;

// "Send Time Limit", a whole number of seconds from 1 to 3600, in
// milliseconds; "" (no setting) is the default, 30 seconds. None for any
// other text.
std::optional<std::uint32_t> SendTimeLimitMs(std::string_view text);

inline constexpr std::uint32_t kDefaultWaitTickMs = 1000;
inline constexpr std::uint32_t kMinWaitTickMs = 10;
inline constexpr std::uint32_t kMaxWaitTickMs = 10000;

// "Wait Tick", the wait screen's timer: a whole number of milliseconds from
// 10 to 10000; "" (no setting) is the default, one second. None for any other
// text.
std::optional<std::uint32_t> WaitTickMs(std::string_view text);

}  // namespace plover
