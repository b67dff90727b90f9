// The one-pass filter against a plain walk over the block that removes each
// byte by moving the rest of the block down, on many random blocks: same
// bytes, length, result, sends, go-ahead notes and trace lines, in order.
#include "telnet/telnet_filter.h"
#include "telnet/telnet_protocol.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace plover {
namespace {

// Everything the core asked for, in one ordered log.
class LoggingEvents : public TelnetEvents {
public:
    int verbosity = 4;
    int sendsAllowed = INT_MAX;
    std::vector<std::string> log;

    bool SendExc(std::string_view bytes) override {
        const bool ok = sendsAllowed > 0;
        if (ok) --sendsAllowed;
        log.push_back((ok ? "send " : "send failed ") + std::string(bytes));
        return ok;
    }
    bool Tracing(int level) const override { return level <= verbosity; }
    void Trace(int level, int kind, std::string_view text) override {
        log.push_back("trace " + std::to_string(level) + " " + std::to_string(kind) + " " + std::string(text));
    }
    void SetGoAheadSuppressed() override { log.push_back("go-ahead suppressed"); }
};

// The walk as the transport has always done it: one position, each removed
// byte closes up the block behind it.
class ReferenceWalk {
public:
    ReferenceWalk(unsigned char* b, int& length, TelnetEvents& events) : b_(b), length_(length), events_(events) {}

    bool run() {
        trace(3, kTraceEntry, "Entered CTelnetComm::StripProtocolData");
        bool result = true;
        int pos = 0;
        while (pos < length_) {
            const int remain = length_ - pos;
            const unsigned char c = b_[pos];
            if (c == '\r' || c == '\n') {
                remove(pos, 1);
                continue;
            }
            if (c == 0) b_[pos] = ' ';
            if (c != 255) {
                ++pos;
                continue;
            }
            if (remain < 2) break;
            const unsigned char command = b_[pos + 1];
            if (command == 255) {
                remove(pos, 1);
                ++pos;
            } else if (command == 246) {
                trace(3, kTraceEntry, "Rcvd AYT");
                events_.SendExc("STILL HERE\r\n");
                commandLine("Rcvd", "AYT", "");
                remove(pos, 2);
            } else if (command == 250) {
                if (remain < 6) break;
                const unsigned char query[] = {255, 250, 24, 1, 255, 240};
                if (std::memcmp(b_ + pos, query, 6) == 0) {
                    trace(3, kTraceEntry, "Rcvd:  IAC SB TERM-TYPE SEND IAC SE");
                    trace(3, kTraceEntry, "Sent:  IAC SB TERM-TYPE IS ANSI IAC SE");
                    const unsigned char answer[] = {255, 250, 24, 0, 'A', 'N', 'S', 'I', 255, 240};
                    if (!events_.SendExc(std::string_view(reinterpret_cast<const char*>(answer), 10))) {
                        result = false;
                        break;
                    }
                    remove(pos, 6);
                    continue;
                }
                int se = -1;
                for (int i = pos + 2; i + 1 < length_;) {
                    if (b_[i] != 255) {
                        ++i;
                    } else if (b_[i + 1] == 240) {
                        se = i;
                        break;
                    } else {
                        i += 2;
                    }
                }
                if (se < 0) break;
                commandLine("Rcvd", "SB", se > pos + 2 ? nameOf(b_[pos + 2]) : "");
                remove(pos, se + 2 - pos);
            } else if (command >= 251) {
                if (remain < 3) break;
                const unsigned char option = b_[pos + 2];
                const OptionRow* row = FindOption(option);
                if (row == nullptr) trace(3, kTraceEntry, "Host sent an undefined option (" + std::to_string(option) + ")");
                commandLine("Rcvd", CommandName(command), row ? row->name : "");
                remove(pos, 3);
                int reply = 200;
                if (command == 253) {
                    if (option == 3) events_.SetGoAheadSuppressed();
                    reply = row ? row->answerToDo : 252;
                } else if (command == 251) {
                    reply = row ? row->answerToWill : 254;
                }
                if (reply != 200) {
                    commandLine("Sent", CommandName(static_cast<std::uint8_t>(reply)), nameOf(option));
                    const char bytes[] = {static_cast<char>(255), static_cast<char>(reply), static_cast<char>(option)};
                    if (!events_.SendExc(std::string_view(bytes, 3))) {
                        result = false;
                        break;
                    }
                }
            } else {
                commandLine("Rcvd", CommandName(command), "");
                remove(pos, 2);
            }
        }
        b_[length_] = 0;
        trace(3, kTraceExit, std::string("Left CTelnetComm::StripProtocolData (") + (result ? "1" : "0") + ")");
        return result;
    }

private:
    void remove(int at, int count) {
        std::memmove(b_ + at, b_ + at + count, static_cast<std::size_t>(length_ - at - count));
        length_ -= count;
    }
    void trace(int level, int kind, const std::string& text) {
        if (events_.Tracing(level)) events_.Trace(level, kind, text);
    }
    void commandLine(std::string_view direction, std::string_view command, std::string_view option) {
        trace(2, kTracePlain, std::string(direction) + ":  " + std::string(command) + " " + std::string(option));
    }
    static std::string_view nameOf(int option) {
        const OptionRow* row = FindOption(option);
        return row ? row->name : "";
    }

    unsigned char* b_;
    int& length_;
    TelnetEvents& events_;
};

// Blocks rich in what the filter must decide about: CR, LF, NUL, IAC and the
// commands, the options we treat specially, and whole commands and
// subnegotiations dropped in whole or cut by the end of the block.
class BlockMaker {
public:
    explicit BlockMaker(std::uint32_t seed) : rng_(seed) {}

    std::string block() {
        const int size = pick(10) == 0 ? pick(2001) : pick(48);
        density_ = pick(9);   // from plain text to nothing but special bytes
        std::string b;
        while (static_cast<int>(b.size()) < size) {
            switch (density_ == 0 ? 3 : pick(12)) {
            case 0:
                b += kTerminalTypeQuery;
                break;
            case 1:   // some other subnegotiation, closed or not
                b += std::string{'\xff', '\xfa'};
                for (int n = pick(5); n > 0; --n) b.push_back(byte());
                if (pick(3) != 0) b += std::string{'\xff', '\xf0'};
                break;
            case 2:
                b += std::string{'\xff', static_cast<char>(251 + pick(4)), byte()};
                break;
            default:
                b.push_back(byte());
            }
        }
        // Cut at a random point so that sequences end the block half-written.
        b.resize(static_cast<std::size_t>(size));
        return b;
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    char byte() {
        static const int special[] = {0, 10, 13, 255, 255, 255, 240, 241, 242, 243, 244, 245, 246,
                                      247, 248, 249, 250, 251, 252, 253, 254, 24, 1, 3, 0, 100};
        if (pick(8) < density_) return static_cast<char>(special[pick(static_cast<int>(std::size(special)))]);
        return static_cast<char>(pick(256));
    }
    std::mt19937 rng_;
    int density_ = 0;
};

TEST(StripProtocolData, MatchesTheReferenceWalkOnRandomBlocks) {
    BlockMaker maker(20240611);
    const int sendsAllowed[] = {INT_MAX, INT_MAX, INT_MAX, 0, 1, 2};
    const int verbosities[] = {4, 4, 3, 2, 0};
    for (int n = 0; n < 20000; ++n) {
        const std::string in = maker.block();
        LoggingEvents fastEvents;
        fastEvents.sendsAllowed = sendsAllowed[maker.pick(6)];
        fastEvents.verbosity = verbosities[maker.pick(5)];
        LoggingEvents refEvents = fastEvents;

        std::vector<char> fast(in.begin(), in.end());
        fast.push_back('#');
        std::vector<char> ref = fast;
        int fastLength = static_cast<int>(in.size());
        int refLength = fastLength;

        const bool fastResult = StripProtocolData(fast.data(), fastLength, fastEvents);
        const bool refResult = ReferenceWalk(reinterpret_cast<unsigned char*>(ref.data()), refLength, refEvents).run();

        SCOPED_TRACE("block " + std::to_string(n));
        ASSERT_EQ(fastResult, refResult);
        ASSERT_EQ(fastLength, refLength);
        ASSERT_EQ(std::string(fast.data(), static_cast<std::size_t>(fastLength) + 1),
                  std::string(ref.data(), static_cast<std::size_t>(refLength) + 1));
        ASSERT_EQ(fastEvents.log, refEvents.log);
    }
}

}  // namespace
}  // namespace plover
