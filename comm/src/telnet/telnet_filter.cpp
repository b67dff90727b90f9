#include "comm/telnet/telnet_filter.h"

#include "comm/telnet/telnet_protocol.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace plover {
namespace {

constexpr std::string_view kLeftStrip = "Left CTelnetComm::StripProtocolData (";
constexpr std::string_view kLongSubnegotiationLine =
    "Rcvd:  SB longer than 1024 bytes, dropped through its IAC SE";
static_assert(kLongSubnegotiation == 1024, "the line above names the limit");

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

// The command we send back for the host's DO and for its WILL, by option
// byte, kNoAnswer for none; an option not in the table is refused. The host's
// refusals (WONT, DONT) are accepted silently.
struct Answers {
    std::array<std::uint8_t, 256> toDo;
    std::array<std::uint8_t, 256> toWill;
};
constexpr Answers kAnswers = [] {
    Answers a{};
    a.toDo.fill(kWont);
    a.toWill.fill(kDont);
    for (const OptionRow& row : kOptionRows) {
        a.toDo[row.code] = row.answerToDo;
        a.toWill[row.code] = row.answerToWill;
    }
    return a;
}();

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

namespace {

using Phase = TelnetReceiveState::Phase;

// WILL, WONT, DO or DONT: the commands that carry an option byte.
constexpr bool isNegotiation(std::uint8_t command) { return command >= kWill && command <= kDont; }

// One pass over a block: r reads, w writes, and w <= r always (no command
// writes more than it read in this block), so the block filters in place.
class Walk {
public:
    Walk(unsigned char* b, std::size_t end, TelnetEvents& events, TelnetReceiveState& state)
        : b_(b), end_(end), events_(events), state_(state), trace2_(events.Tracing(2)),
          trace3_(events.Tracing(3)) {}

    bool run() {
        while (r_ < end_ && ok_) {
            if (state_.phase == Phase::kText) {
                text();
            } else {
                protocol();
            }
        }
        if (!ok_) {
            // The read gives up: what was not walked stays as it came.
            std::memmove(b_ + w_, b_ + r_, end_ - r_);
            w_ += end_ - r_;
            state_.Reset();
        }
        b_[w_] = 0;
        return ok_;
    }

    std::size_t kept() const { return w_; }

private:
    // Text up to the next IAC; a command that the block holds whole is done
    // here, one cut off by the end goes to the state. The positions are kept
    // in locals: stores through the block's bytes could alias the members,
    // and the answers are calls the compiler cannot see into.
    void text() {
        unsigned char* const b = b_;
        const std::size_t end = end_;
        std::size_t r = r_;
        std::size_t w = w_;
        while (r < end) {
            const unsigned char c = b[r];
            if (c == kIac) {
                const std::size_t remain = end - r;
                if (remain < 2) {
                    state_.phase = Phase::kIac;
                    ++r;
                    break;
                }
                const std::uint8_t command = b[r + 1];
                if (command == kIac) {
                    b[w++] = kIac;
                    r += 2;
                    continue;
                }
                if (isNegotiation(command)) {
                    if (remain < 3) {
                        state_.phase = Phase::kOption;
                        state_.command = command;
                        r += 2;
                        break;
                    }
                    const std::uint8_t option = b[r + 2];
                    r += 3;
                    if (!negotiate(command, option)) break;
                    continue;
                }
                r += 2;
                otherCommand(command);
                if (state_.phase != Phase::kText) break;
                continue;
            }
            // Eight bytes at a time while no IAC is among them: a word with
            // nothing to change is moved as it is; otherwise every byte is
            // stored and CR and LF are dropped by not advancing w, without a
            // branch per byte.
            if (end - r >= 8) {
                std::uint64_t word;
                std::memcpy(&word, b + r, 8);
                if (!hasByte(word, kIac)) {
                    if (!hasByte(word, 0) && !hasByte(word, '\r') && !hasByte(word, '\n')) {
                        std::memcpy(b + w, &word, 8);
                        w += 8;
                    } else {
                        // The bytes come from the register, not from the block
                        // the stores are writing to.
#pragma GCC unroll 8
                        for (int k = 0; k < 8; ++k) {
                            const unsigned char t = byteOf(word, k);
                            b[w] = kTextByte[t];
                            w += kKeptText[t];
                        }
                    }
                    r += 8;
                    continue;
                }
            }
            b[w] = kTextByte[c];
            w += kKeptText[c];
            ++r;
        }
        r_ = r;
        w_ = w;
    }

    // The rest of a command begun in an earlier block, or a subnegotiation.
    void protocol() {
        switch (state_.phase) {
        case Phase::kIac: {
            const std::uint8_t command = b_[r_++];
            if (isNegotiation(command)) {
                state_.phase = Phase::kOption;
                state_.command = command;
            } else if (command == kIac) {
                state_.phase = Phase::kText;
                b_[w_++] = kIac;
            } else {
                state_.phase = Phase::kText;
                otherCommand(command);
            }
            break;
        }
        case Phase::kOption:
            state_.phase = Phase::kText;
            negotiate(state_.command, b_[r_++]);
            break;
        case Phase::kSubneg: {
            const void* iac = std::memchr(b_ + r_, kIac, end_ - r_);
            const std::size_t count = iac != nullptr ? static_cast<const unsigned char*>(iac) - (b_ + r_) : end_ - r_;
            for (std::size_t k = 0; k < count && k < 2; ++k) noteSubnegByte(b_[r_ + k], state_.subnegLength + k);
            countSubneg(count);
            r_ += count;
            if (iac != nullptr) {
                state_.phase = Phase::kSubnegIac;
                ++r_;
            }
            break;
        }
        case Phase::kSubnegIac: {
            const std::uint8_t c = b_[r_++];
            if (c == kSe) {
                state_.phase = Phase::kText;
                endSubnegotiation();
            } else {
                // IAC IAC, or IAC before any other byte: both part of it.
                noteSubnegByte(kIac, state_.subnegLength);
                noteSubnegByte(c, state_.subnegLength + 1);
                countSubneg(2);
                state_.phase = Phase::kSubneg;
            }
            break;
        }
        case Phase::kText:
            break;
        }
    }

    // A command of two bytes other than IAC IAC, or the start of a subnegotiation.
    void otherCommand(std::uint8_t command) {
        if (command == kAyt) {
            if (trace3_) events_.Trace(3, kTraceEntry, "Rcvd AYT");
            // Unchecked: a failed send shows in the next send or read.
            events_.SendExc(kAreYouThereAnswer);
            if (trace2_) traceCommand(events_, "Rcvd", kAyt, {});
        } else if (command == kSb) {
            state_.phase = Phase::kSubneg;
            state_.subnegFirst = 0;
            state_.subnegSecond = 0;
            state_.subnegLength = 0;
        } else {
            // GA, NOP and the other single commands, and IAC before a byte
            // that is no command at all: dropped with their IAC.
            if (trace2_) traceCommand(events_, "Rcvd", command, {});
        }
    }

    // False when the answer could not be sent. Kept small: the trace lines
    // are built out of line, only when the log takes them.
    bool negotiate(std::uint8_t command, std::uint8_t option) {
        if (trace2_ || trace3_) traceReceived(command, option);
        // The host's DO SUPPRESS-GA acknowledges our offer to suppress go-ahead.
        if (command == kDo && option == kOptSuppressGoAhead) events_.SetGoAheadSuppressed();
        const std::uint8_t answer = command == kDo     ? kAnswers.toDo[option]
                                    : command == kWill ? kAnswers.toWill[option]
                                                       : kNoAnswer;
        if (answer == kNoAnswer) return true;
        if (trace2_) traceCommand(events_, "Sent", answer, optionName(option));
        const char bytes[3] = {static_cast<char>(kIac), static_cast<char>(answer), static_cast<char>(option)};
        ok_ = events_.SendExc(std::string_view(bytes, 3));
        return ok_;
    }

    [[gnu::noinline, gnu::cold]] void traceReceived(std::uint8_t command, std::uint8_t option) {
        const OptionRow* row = FindOption(option);
        if (row == nullptr && trace3_) {
            events_.Trace(3, kTraceEntry, "Host sent an undefined option (" + std::to_string(option) + ")");
        }
        if (trace2_) traceCommand(events_, "Rcvd", command, row != nullptr ? row->name : std::string_view{});
    }

    void noteSubnegByte(std::uint8_t c, std::uint32_t at) {
        if (at == 0) state_.subnegFirst = c;
        if (at == 1) state_.subnegSecond = c;
    }

    void countSubneg(std::size_t count) {
        const std::uint32_t before = state_.subnegLength;
        if (before > kLongSubnegotiation) return;
        const std::size_t after = before + count;
        state_.subnegLength = after > kLongSubnegotiation ? kLongSubnegotiation + 1 : static_cast<std::uint32_t>(after);
        if (state_.subnegLength > kLongSubnegotiation && trace2_) {
            events_.Trace(2, kTracePlain, kLongSubnegotiationLine);
        }
    }

    void endSubnegotiation() {
        if (state_.subnegLength == 2 && state_.subnegFirst == kOptTerminalType && state_.subnegSecond == 1) {
            if (trace3_) {
                events_.Trace(3, kTraceEntry, "Rcvd:  IAC SB TERM-TYPE SEND IAC SE");
                events_.Trace(3, kTraceEntry, "Sent:  IAC SB TERM-TYPE IS ANSI IAC SE");
            }
            ok_ = events_.SendExc(kTerminalTypeAnswer);
            return;
        }
        if (trace2_) {
            traceCommand(events_, "Rcvd", kSb,
                         state_.subnegLength > 0 ? optionName(state_.subnegFirst) : std::string_view{});
        }
    }

    unsigned char* b_;
    std::size_t end_;
    std::size_t r_ = 0;
    std::size_t w_ = 0;
    TelnetEvents& events_;
    TelnetReceiveState& state_;
    // Asked once per block: the trace log's settings do not change while it is walked.
    bool trace2_;
    bool trace3_;
    bool ok_ = true;
};

}  // namespace

bool StripProtocolData(char* buffer, int& length, TelnetEvents& events, TelnetReceiveState& state) {
    trace(events, 3, kTraceEntry, "Entered CTelnetComm::StripProtocolData");
    const std::size_t end = length > 0 ? static_cast<std::size_t>(length) : 0;
    Walk walk(reinterpret_cast<unsigned char*>(buffer), end, events, state);
    const bool result = walk.run();
    length = static_cast<int>(walk.kept());

    if (events.Tracing(3)) {
        std::string line(kLeftStrip);
        line.append(result ? "1)" : "0)");
        events.Trace(3, kTraceExit, line);
    }
    return result;
}

}  // namespace plover
