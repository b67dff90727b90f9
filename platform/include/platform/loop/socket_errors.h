// Socket errors as Windows Sockets numbers them.
//
// The layer's sockets report failures with the Windows Sockets error numbers
// (a refused connection is 10061 "WSAECONNREFUSED", an unknown host name 11001
// "WSAHOST_NOT_FOUND"), because the system's messages and traces show them
// to branch staff who know them. wsaErrorFromErrno() maps the errno values a
// socket can meet; one without a Windows Sockets counterpart keeps its errno
// value, which then has no name ("UNDEFINED").
#pragma once

#include <string_view>

namespace plat {

namespace wsa {
inline constexpr int Interrupted = 10004;
inline constexpr int WouldBlock = 10035;
inline constexpr int InProgress = 10036;
inline constexpr int NotSocket = 10038;
inline constexpr int ConnectionReset = 10054;
inline constexpr int NoBuffers = 10055;
inline constexpr int NotConnected = 10057;
inline constexpr int TimedOut = 10060;
inline constexpr int ConnectionRefused = 10061;
inline constexpr int NotInitialised = 10093;
inline constexpr int HostNotFound = 11001;
inline constexpr int TryAgain = 11002;
inline constexpr int NoRecovery = 11003;
inline constexpr int NoData = 11004;
}  // namespace wsa

int wsaErrorFromErrno(int errnoValue);
int wsaErrorFromResolver(int getaddrinfoError);   // EAI_* to 11001..11004

// "WSAECONNREFUSED"; "UNDEFINED" for a number that is not a Windows Sockets error.
std::string_view wsaErrorName(int code);

}  // namespace plat
