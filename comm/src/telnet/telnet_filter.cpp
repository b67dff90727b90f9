#include "telnet/telnet_filter.h"

#include "telnet/telnet_protocol.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace plover {
namespace {

constexpr std::string_view kLeftStrip = "Left CTelnetComm::StripProtocolData (";

void trace(TelnetEvents& events, int level, int kind, std::string_view text) {
    if (events.Tracing(level)) events.Trace(level, kind, text);
}

std::string_view optionName(int option) {
    const OptionRow* row = FindOption(option);
    return row != nullptr ? row->name : std::string_view{};
}

// The command trace line "%s:  %s %s", built only when it will be written.
void traceCommand(TelnetEvents& events, std::string_view direction, std::uint8_t command,
                  std::string_view option) {
    if (!events.Tracing(2)) return;
    std::string line;
    const std::string_view name = CommandName(command);
    line.reserve(direction.size() + 4 + name.size() + option.size());
    line.append(direction).append(":  ").append(name).append(" ").append(option);
    events.Trace(2, kTracePlain, line);
}

// The command we send back for the host's DO or WILL; the host's refusals
// (WONT, DONT) are accepted silently.
std::uint8_t answerTo(std::uint8_t command, const OptionRow* row) {
    switch (command) {
    case kDo:
        return row != nullptr ? row->answerToDo : kWont;
    case kWill:
        return row != nullptr ? row->answerToWill : kDont;
    default:
        return kNoAnswer;
    }
}

// The index of the IAC of the IAC SE that closes a subnegotiation whose
// contents start at `from`, or `end` when the block does not hold it.
std::size_t subnegotiationEnd(const unsigned char* b, std::size_t from, std::size_t end) {
    std::size_t i = from;
    while (i + 1 < end) {
        if (b[i] != kIac) {
            ++i;
        } else if (b[i + 1] == kSe) {
            return i;
        } else {
            i += 2;   // IAC IAC is an escaped 255, not the start of IAC SE
        }
    }
    return end;
}

// Text bytes as the reply keeps them: NUL becomes a blank. kKeptText says
// whether the byte stays at all: CR and LF are dropped.
constexpr std::array<unsigned char, 256> kTextByte = [] {
    std::array<unsigned char, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<unsigned char>(i);
    t[0] = ' ';
    return t;
}();
constexpr std::array<unsigned char, 256> kKeptText = [] {
    std::array<unsigned char, 256> t{};
    t.fill(1);
    t['\r'] = 0;
    t['\n'] = 0;
    return t;
}();

// Whether any of the eight bytes of `word` equals `value`.
constexpr bool hasByte(std::uint64_t word, unsigned char value) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const std::uint64_t t = word ^ (ones * value);
    return ((t - ones) & ~t & highs) != 0;
}

// Byte k of a word loaded from memory, in memory order.
constexpr unsigned char byteOf(std::uint64_t word, int k) {
    const int shift = std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
    return static_cast<unsigned char>(word >> shift);
}

}  // namespace

bool SendOption(std::uint8_t command, int option, TelnetEvents& events) {
    const char bytes[3] = {static_cast<char>(kIac), static_cast<char>(command),
                           static_cast<char>(option)};
    traceCommand(events, "Sent", command, optionName(option));
    return events.SendExc(std::string_view(bytes, option < 0 ? 2 : 3));
}

bool SendOpeningNegotiation(TelnetEvents& events) {
    return SendOption(kDont, kOptEcho, events) && SendOption(kWill, kOptSuppressGoAhead, events) &&
           SendOption(kGa, -1, events);
}

// One pass: r reads, w writes (w <= r always, so the block filters in place).
// When the walk stops early, the unread rest moves down once at the end.
bool StripProtocolData(char* buffer, int& length, TelnetEvents& events) {
    trace(events, 3, kTraceEntry, "Entered CTelnetComm::StripProtocolData");
    auto* b = reinterpret_cast<unsigned char*>(buffer);
    const std::size_t end = length > 0 ? static_cast<std::size_t>(length) : 0;
    std::size_t r = 0;
    std::size_t w = 0;
    bool result = true;

    while (r < end) {
        // Text eight bytes at a time while no IAC is among them: a word with
        // nothing to change is moved as it is; otherwise every byte is stored
        // and CR and LF are dropped by not advancing w, without a branch per byte.
        if (end - r >= 8) {
            std::uint64_t word;
            std::memcpy(&word, b + r, 8);
            if (!hasByte(word, kIac)) {
                if (!hasByte(word, 0) && !hasByte(word, '\r') && !hasByte(word, '\n')) {
                    std::memcpy(b + w, &word, 8);
                    w += 8;
                } else {
                    // The bytes come from the register, not from the block the
                    // stores are writing to.
#pragma GCC unroll 8
                    for (int k = 0; k < 8; ++k) {
                        const unsigned char c = byteOf(word, k);
                        b[w] = kTextByte[c];
                        w += kKeptText[c];
                    }
                }
                r += 8;
                continue;
            }
        }
        const unsigned char c = b[r];
        if (c != kIac) {
            b[w] = kTextByte[c];
            w += kKeptText[c];
            ++r;
            continue;
        }

        const std::size_t remain = end - r;   // from the IAC to the end of the block
        if (remain < 2) break;                // a lone IAC ends the block: kept as data
        const std::uint8_t command = b[r + 1];

        if (command == kIac) {
            b[w++] = kIac;
            r += 2;
        } else if (command == kAyt) {
            trace(events, 3, kTraceEntry, "Rcvd AYT");
            // Unchecked: a failed send shows in the next send or read.
            events.SendExc(kAreYouThereAnswer);
            traceCommand(events, "Rcvd", kAyt, {});
            r += 2;
        } else if (command == kSb) {
            if (remain < kTerminalTypeQuery.size()) break;
            if (std::memcmp(b + r, kTerminalTypeQuery.data(), kTerminalTypeQuery.size()) == 0) {
                trace(events, 3, kTraceEntry, "Rcvd:  IAC SB TERM-TYPE SEND IAC SE");
                trace(events, 3, kTraceEntry, "Sent:  IAC SB TERM-TYPE IS ANSI IAC SE");
                if (!events.SendExc(kTerminalTypeAnswer)) {
                    result = false;
                    break;   // the query stays where it is
                }
                r += kTerminalTypeQuery.size();
            } else {
                const std::size_t se = subnegotiationEnd(b, r + 2, end);
                if (se == end) break;   // not closed in this block: cut off
                traceCommand(events, "Rcvd", kSb, se > r + 2 ? optionName(b[r + 2]) : std::string_view{});
                r = se + 2;
            }
        } else if (command >= kWill) {   // WILL, WONT, DO, DONT
            if (remain < 3) break;
            const std::uint8_t option = b[r + 2];
            const OptionRow* row = FindOption(option);
            if (row == nullptr && events.Tracing(3)) {
                events.Trace(3, kTraceEntry, "Host sent an undefined option (" + std::to_string(option) + ")");
            }
            traceCommand(events, "Rcvd", command, row != nullptr ? row->name : std::string_view{});
            r += 3;
            // The host's DO SUPPRESS-GA acknowledges our offer to suppress go-ahead.
            if (command == kDo && option == kOptSuppressGoAhead) events.SetGoAheadSuppressed();
            const std::uint8_t answer = answerTo(command, row);
            if (answer != kNoAnswer && !SendOption(answer, option, events)) {
                result = false;
                break;
            }
        } else {
            // GA, NOP and the other single commands, and IAC before a byte that
            // is no command at all: dropped with their IAC.
            traceCommand(events, "Rcvd", command, {});
            r += 2;
        }
    }

    if (r < end) {
        std::memmove(b + w, b + r, end - r);
        w += end - r;
    }
    length = static_cast<int>(w);
    b[w] = 0;

    if (events.Tracing(3)) {
        std::string line(kLeftStrip);
        line.append(result ? "1)" : "0)");
        events.Trace(3, kTraceExit, line);
    }
    return result;
}

}  // namespace plover
