// Telnet command and option codes (RFC 854 and the option RFCs) and their
// names, for the server side and for the diagnostic log.
//
// Names are lower case with dashes ("terminal-type"); the rules file uses the
// same names, so a rule author can write "iac do terminal-type".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hostsim::telnet {

inline constexpr unsigned char kSE = 240, kNOP = 241, kDM = 242, kBRK = 243, kIP = 244, kAO = 245, kAYT = 246,
                               kEC = 247, kEL = 248, kGA = 249, kSB = 250, kWILL = 251, kWONT = 252, kDO = 253,
                               kDONT = 254, kIAC = 255;

inline constexpr unsigned char kBinary = 0, kEcho = 1, kSuppressGoAhead = 3, kStatus = 5, kTimingMark = 6,
                               kTerminalType = 24, kNaws = 31, kTerminalSpeed = 32, kLineMode = 34,
                               kXDisplayLocation = 35, kNewEnviron = 39;

// Subnegotiation verbs of TERMINAL-TYPE (RFC 1091).
inline constexpr unsigned char kIs = 0, kSend = 1;

// "nop", "do", ...; a byte that is no command is named by its number.
std::string CommandName(unsigned char code);
std::optional<unsigned char> CommandByName(std::string_view name);

// "echo", "terminal-type", ...; an option without a name is its number.
std::string OptionName(unsigned char code);
// A name from the table or a number 0-255.
std::optional<unsigned char> OptionByName(std::string_view name);

}  // namespace hostsim::telnet
