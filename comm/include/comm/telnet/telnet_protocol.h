// The Telnet vocabulary of the host line: the command codes, the table of
// command names shown in trace lines, the table of options with the answers we
// give to the host's requests, and the fixed byte sequences we recognise or
// send.
//
// Used by the filter and option sender (telnet_filter.h) and by the transport
// when it opens a connection and sends messages. Pure data: nothing here
// sends, traces or keeps state.
// Rules: the names are what the trace log shows and must stay as they are,
// odd spacing included ("NAOVTD " ends in a blank). An answer of kNoAnswer
// means nothing is sent back.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace plover {

// Command codes (RFC 854).
inline constexpr std::uint8_t kIac = 255;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kGa = 249;
inline constexpr std::uint8_t kEl = 248;
inline constexpr std::uint8_t kEc = 247;
inline constexpr std::uint8_t kAyt = 246;
inline constexpr std::uint8_t kAo = 245;
inline constexpr std::uint8_t kIp = 244;
inline constexpr std::uint8_t kBrk = 243;
inline constexpr std::uint8_t kDm = 242;
inline constexpr std::uint8_t kNop = 241;
inline constexpr std::uint8_t kSe = 240;

// The options this side treats specially.
inline constexpr std::uint8_t kOptXmitBinary = 0;
inline constexpr std::uint8_t kOptEcho = 1;
inline constexpr std::uint8_t kOptSuppressGoAhead = 3;
inline constexpr std::uint8_t kOptTerminalType = 24;

// An answer byte that means "send nothing back".
inline constexpr std::uint8_t kNoAnswer = 200;

struct CommandNameRow {
    std::uint8_t code;
    std::string_view name;
};

// The 15 named commands, SE to DONT, in the order they are searched.
std::span<const CommandNameRow> CommandNameTable();
// The command's name from the table; "UNDEFINED" for any other byte (IAC
// itself included).
std::string_view CommandName(std::uint8_t code);

struct OptionRow {
    std::uint16_t code;
    std::string_view name;
    std::uint8_t answerToDo;     // command sent back for the host's DO, or kNoAnswer
    std::uint8_t answerToWill;   // command sent back for the host's WILL, or kNoAnswer
};

// We refuse whatever the host asks or offers, with three exceptions: we never
// answer its XMIT-BINARY offer, we accept its offer to suppress go-ahead (its
// DO SUPPRESS-GA acknowledges our own offer and needs no answer; the filter
// notes it), and we agree to send our terminal type.
inline constexpr std::array<OptionRow, 42> kOptionRows{{
    {0, "XMIT-BINARY", kWont, kNoAnswer},
    {1, "ECHO", kWont, kDont},
    {2, "RECONNECTION", kWont, kDont},
    {3, "SUPPRESS-GA", kNoAnswer, kDo},
    {4, "APPROX-MSG-SIZE", kWont, kDont},
    {5, "STATUS", kWont, kDont},
    {6, "TIMING-MARK", kWont, kDont},
    {7, "RCTE", kWont, kDont},
    {8, "OUTPUT-LINE-WIDTH", kWont, kDont},
    {9, "OUTPUT-PAGE-SIZE", kWont, kDont},
    {10, "NAOCRD", kWont, kDont},
    {11, "NAOHTS", kWont, kDont},
    {12, "NAOHTD", kWont, kDont},
    {13, "NAOFFD", kWont, kDont},
    {14, "NAOVTS", kWont, kDont},
    {15, "NAOVTD ", kWont, kDont},
    {16, "NAOLFD", kWont, kDont},
    {17, "EXTEND-ASCII", kWont, kDont},
    {18, "LOGOUT", kWont, kDont},
    {19, "BM", kWont, kDont},
    {20, "DET", kWont, kDont},
    {21, "SUPDUP", kWont, kDont},
    {22, "SUPDUP-OUTPUT", kWont, kDont},
    {23, "SEND-LOCATION", kWont, kDont},
    {24, "TERMINAL-TYPE", kWill, kDont},
    {25, "END-OF-RECORD", kWont, kDont},
    {26, "TUID", kWont, kDont},
    {27, "OUTMRK", kWont, kDont},
    {28, "TTYLOC", kWont, kDont},
    {29, "3270-REGIME", kWont, kDont},
    {30, "X.3-PAD", kWont, kDont},
    {31, "NAWS", kWont, kDont},
    {32, "TERMINAL-SPEED", kWont, kDont},
    {33, "TOGGLE-FLOW-CONTROL", kWont, kDont},
    {34, "LINEMODE", kWont, kDont},
    {35, "XDISPLOC", kWont, kDont},
    {36, "ENVIRONMENT", kWont, kDont},
    {37, "AUTHENTICATION", kWont, kDont},
    {38, "ENCRYPTION", kWont, kDont},
    {39, "NEW-ENVIRON", kWont, kDont},
    {40, "TN3270E", kWont, kDont},
    {255, "EXOPL", kWont, kDont},
}};

// 42 rows: options 0 to 40, then 255, in that order.
std::span<const OptionRow> OptionTable();
// The option's row, or nullptr for a code that is not in the table.
const OptionRow* FindOption(int code);

// IAC SB TERMINAL-TYPE SEND IAC SE: the host asks for our terminal type.
inline constexpr std::string_view kTerminalTypeQuery{"\xff\xfa\x18\x01\xff\xf0", 6};
// IAC SB TERMINAL-TYPE IS "ANSI" IAC SE: our answer.
inline constexpr std::string_view kTerminalTypeAnswer{"\xff\xfa\x18\x00" "ANSI" "\xff\xf0", 10};
// Our answer to the host's IAC AYT.
inline constexpr std::string_view kAreYouThereAnswer{"STILL HERE\r\n", 12};

}  // namespace plover
