// The address hostsim listens on, from "--listen HOST:PORT".
//
// Loopback only (127.0.0.0/8, "localhost", "[::1]"): the simulated host has
// a login with a password in clear text and answers whatever it is asked,
// so it must not be reachable from other machines. Port 0 lets the system
// pick a free port, which hostsim then prints.
#pragma once

#include "result.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <string_view>

namespace hostsim {

struct ListenAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
};

Result<ListenAddress> ParseListenAddress(std::string_view text);

// "127.0.0.1:40123" or "[::1]:40123".
std::string FormatAddress(const sockaddr* address, socklen_t length);

}  // namespace hostsim
