/*
 * Turns the text of transport settings into checked numbers and a host with its port. Ports, time
 * limits and wait ticks go through one strict number parser, and a refused text comes back as
 * nullopt.
 */
#include "telnet_settings.h"

#include <charconv>

namespace plover {

namespace {

// The text as a whole number from 1 to `max`, digits only.
std::optional<std::uint32_t> WholeNumber(std::string_view text, std::uint32_t max) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so the end check refuses "30s"; a value too big for
    // 32 bits sets ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0 || value > max)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<HostAndPort> SplitHostName(std::string_view hostName) {
    const std::size_t colon = hostName.rfind(':');
    if (colon == std::string_view::npos) return HostAndPort{std::string(hostName), kTelnetPort};
    const auto port = WholeNumber(hostName.substr(colon + 1), 65535);
    if (!port) return std::nullopt;
    return HostAndPort{std::string(hostName.substr(0, colon)), static_cast<std::uint16_t>(*port)};
}

std::string JoinHostName(const HostAndPort& address) {
    // A host holding ':' keeps its port even when that is 23: "::1" becomes "::1:23", which splits
    // back at the last colon.
    if (address.port == kTelnetPort && address.host.find(':') == std::string::npos) return address.host;
    return address.host + ":" + std::to_string(address.port);
}

std::optional<std::uint32_t> SendTimeLimitMs(std::string_view text) {
    if (text.empty()) return kDefaultSendTimeLimitMs;
    const auto seconds = WholeNumber(text, kMaxSendTimeLimitSeconds);
    if (!seconds) return std::nullopt;
    return *seconds * 1000;
}

std::optional<std::uint32_t> WaitTickMs(std::string_view text) {
    if (text.empty()) return kDefaultWaitTickMs;
    const auto ms = WholeNumber(text, kMaxWaitTickMs);
    if (!ms || *ms < kMinWaitTickMs) return std::nullopt;
    return ms;
}

}  // namespace plover
