/*
 * Turns HOST:PORT into a socket address, and a socket address back into such text for messages.
 * ParseListenAddress refuses addresses outside loopback and looks up no names: localhost is simply
 * replaced by its number.
 */
#include "listen_address.h"

#include "rule_values.h"

#include <arpa/inet.h>

#include <cstring>

namespace hostsim {

Result<ListenAddress> ParseListenAddress(std::string_view text) {
    // The last colon divides, since an IPv6 host holds colons itself: [::1]:2323 gives [::1] and
    // 2323.
    std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return Error{"--listen: expected HOST:PORT such as 127.0.0.1:2323, got \"" + std::string(text) + "\""};
    std::string host(text.substr(0, colon));
    // Port 0 is within the range; bind() then has the system pick a free port.
    auto port = ParseCount(text.substr(colon + 1), 0, 65535);
    if (!port) return Error{"--listen: the port: " + port.error().message};
    if (host == "localhost") host = "127.0.0.1";

    ListenAddress out;
    // The length test sends "[]" on to the IPv4 branch, which refuses it, as it does ::1 without
    // brackets.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&out.address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port.value()));
        if (inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6->sin6_addr) != 1)
            return Error{"--listen: \"" + host + "\" is not an IPv6 address"};
        if (!IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr))
            return Error{"--listen: hostsim listens on loopback addresses only (127.0.0.0/8, localhost, [::1]); got " + host};
        out.length = sizeof(sockaddr_in6);
        return out;
    }
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out.address);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<std::uint16_t>(port.value()));
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) != 1)
        return Error{"--listen: \"" + host + "\" is not a numeric address (write 127.0.0.1, localhost or [::1])"};
    if ((ntohl(v4->sin_addr.s_addr) >> 24) != 127)
        return Error{"--listen: hostsim listens on loopback addresses only (127.0.0.0/8, localhost, [::1]); got " + host};
    out.length = sizeof(sockaddr_in);
    return out;
}

// length is tested before each cast, so an address too short for its family, or of another family,
// comes back as "?".
std::string FormatAddress(const sockaddr* address, socklen_t length) {
    char host[INET6_ADDRSTRLEN] = "?";
    if (address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
        auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        inet_ntop(AF_INET6, &v6->sin6_addr, host, sizeof host);
        return "[" + std::string(host) + "]:" + std::to_string(ntohs(v6->sin6_port));
    }
    if (address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
        auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &v4->sin_addr, host, sizeof host);
        return std::string(host) + ":" + std::to_string(ntohs(v4->sin_port));
    }
    return "?";
}

}  // namespace hostsim
