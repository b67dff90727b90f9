/*
 * Looks up the names of Telnet commands by searching a short list, and the rows of options by
 * direct index, which a compile-time check of the table's order makes possible.
 */
#include "comm/telnet/telnet_protocol.h"

#include <array>

namespace plover {
namespace {

constexpr std::array<CommandNameRow, 15> kCommandNames{{
    {kSe, "SE"},   {kNop, "NOP"}, {kDm, "DM"},   {kBrk, "BRK"},  {kIp, "IP"},
    {kAo, "AO"},   {kAyt, "AYT"}, {kEc, "EC"},   {kEl, "EL"},    {kGa, "GA"},
    {kSb, "SB"},   {kWill, "WILL"}, {kWont, "WONT"}, {kDo, "DO"}, {kDont, "DONT"},
}};

// FindOption indexes the table directly; this holds it to the order it relies on.
constexpr bool optionsInCodeOrder() {
    // Stops before the last row, whose code 255 breaks the sequence.
    for (std::size_t i = 0; i + 1 < kOptionRows.size(); ++i) {
        if (kOptionRows[i].code != i) return false;
    }
    return kOptionRows.back().code == 255;
}
static_assert(optionsInCodeOrder());

}  // namespace

std::span<const CommandNameRow> CommandNameTable() { return kCommandNames; }

std::string_view CommandName(std::uint8_t code) {
    for (const CommandNameRow& row : kCommandNames) {
        if (row.code == code) return row.name;
    }
    // Reached for an IAC before a byte that is no listed command.
    return "UNDEFINED";
}

std::span<const OptionRow> OptionTable() { return kOptionRows; }

// Null for 41 to 254 and for the -1 that SendOption passes with GA, so callers must test the
// result.
const OptionRow* FindOption(int code) {
    constexpr int lastNumbered = static_cast<int>(kOptionRows.size()) - 2;   // 40
    if (code >= 0 && code <= lastNumbered) return &kOptionRows[static_cast<std::size_t>(code)];
    if (code == 255) return &kOptionRows.back();
    return nullptr;
}

}  // namespace plover
