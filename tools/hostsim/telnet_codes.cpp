/*
 * Translates Telnet command and option codes to their names and back through two constant tables,
 * searched from the front by Find and NameOf. Both directions read the same table, so an entry
 * added there is known to the log and to the lookup by name at once.
 */
#include "telnet_codes.h"

#include <array>
#include <charconv>

namespace hostsim::telnet {
namespace {

struct Named {
    unsigned char code;
    std::string_view name;
};

constexpr std::array kCommands{
    Named{kSE, "se"},   Named{kNOP, "nop"}, Named{kDM, "dm"},     Named{kBRK, "brk"},   Named{kIP, "ip"},
    Named{kAO, "ao"},   Named{kAYT, "ayt"}, Named{kEC, "ec"},     Named{kEL, "el"},     Named{kGA, "ga"},
    Named{kSB, "sb"},   Named{kWILL, "will"}, Named{kWONT, "wont"}, Named{kDO, "do"},   Named{kDONT, "dont"},
    Named{kIAC, "iac"},
};

constexpr std::array kOptions{
    Named{kBinary, "binary"},
    Named{kEcho, "echo"},
    Named{kSuppressGoAhead, "suppress-go-ahead"},
    Named{kStatus, "status"},
    Named{kTimingMark, "timing-mark"},
    Named{kTerminalType, "terminal-type"},
    Named{kNaws, "naws"},
    Named{kTerminalSpeed, "terminal-speed"},
    Named{33, "toggle-flow-control"},
    Named{kLineMode, "linemode"},
    Named{kXDisplayLocation, "x-display-location"},
    Named{kNewEnviron, "new-environ"},
};

template <std::size_t N>
std::optional<unsigned char> Find(const std::array<Named, N>& table, std::string_view name) {
    for (const Named& n : table)
        if (n.name == name) return n.code;
    return std::nullopt;
}

template <std::size_t N>
std::string NameOf(const std::array<Named, N>& table, unsigned char code) {
    for (const Named& n : table)
        if (n.code == code) return std::string(n.name);
    // A code without an entry comes back as its decimal number, so a log note can name any byte.
    return std::to_string(code);
}

}  // namespace

std::string CommandName(unsigned char code) { return NameOf(kCommands, code); }
std::optional<unsigned char> CommandByName(std::string_view name) { return Find(kCommands, name); }
std::string OptionName(unsigned char code) { return NameOf(kOptions, code); }

std::optional<unsigned char> OptionByName(std::string_view name) {
    if (auto named = Find(kOptions, name)) return named;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole text must be a number up to 255: "31" gives kNaws, while "31x" stops before the
    // end, "256" is too large and "-1" fails because an unsigned value takes no sign.
    if (ec != std::errc() || end != name.data() + name.size() || name.empty() || value > 255) return std::nullopt;
    return static_cast<unsigned char>(value);
}

}  // namespace hostsim::telnet
