#include "telnet/telnet_protocol.h"

#include <array>

namespace plover {
namespace {

constexpr std::array<CommandNameRow, 15> kCommandNames{{
    {kSe, "SE"},   {kNop, "NOP"}, {kDm, "DM"},   {kBrk, "BRK"},  {kIp, "IP"},
    {kAo, "AO"},   {kAyt, "AYT"}, {kEc, "EC"},   {kEl, "EL"},    {kGa, "GA"},
    {kSb, "SB"},   {kWill, "WILL"}, {kWont, "WONT"}, {kDo, "DO"}, {kDont, "DONT"},
}};

// We refuse whatever the host asks or offers, with three exceptions: we never
// answer its XMIT-BINARY offer, we accept its offer to suppress go-ahead (its
// DO SUPPRESS-GA acknowledges our own offer and needs no answer; the filter
// notes it), and we agree to send our terminal type.
constexpr std::array<OptionRow, 42> kOptions{{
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

// FindOption indexes the table directly; this holds it to the order it relies on.
constexpr bool optionsInCodeOrder() {
    for (std::size_t i = 0; i + 1 < kOptions.size(); ++i) {
        if (kOptions[i].code != i) return false;
    }
    return kOptions.back().code == 255;
}
static_assert(optionsInCodeOrder());

}  // namespace

std::span<const CommandNameRow> CommandNameTable() { return kCommandNames; }

std::string_view CommandName(std::uint8_t code) {
    for (const CommandNameRow& row : kCommandNames) {
        if (row.code == code) return row.name;
    }
    return "UNDEFINED";
}

std::span<const OptionRow> OptionTable() { return kOptions; }

const OptionRow* FindOption(int code) {
    constexpr int lastNumbered = static_cast<int>(kOptions.size()) - 2;   // 40
    if (code >= 0 && code <= lastNumbered) return &kOptions[static_cast<std::size_t>(code)];
    if (code == 255) return &kOptions.back();
    return nullptr;
}

}  // namespace plover
