// A plain model of the receive filter, for the tests and the fuzz target to
// hold the real one to: it walks the whole stream the host sent, as one
// string, one position at a time, and removes each byte by moving the rest of
// the string down. A command that the end of the stream cuts off is held back
// (removed, neither answered nor traced), which is what the filter's state
// does across receives. Header-only, so that nothing of it enters the module.
#pragma once

#include "comm/telnet/telnet_events.h"
#include "comm/telnet/telnet_filter.h"
#include "comm/telnet/telnet_protocol.h"

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace plover::testing {

// Everything the core asked for, in one ordered log. Sends fail once
// `sendsAllowed` have gone through.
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

    // The log without the filter's own entry and exit lines, which come once
    // per block and so differ between a stream in one block and in pieces.
    std::vector<std::string> withoutBlockLines() const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            if (line == "trace 3 0 Entered CTelnetComm::StripProtocolData") continue;
            if (line.rfind("trace 3 1 Left CTelnetComm::StripProtocolData (", 0) == 0) continue;
            out.push_back(line);
        }
        return out;
    }
};

class ReferenceWalk {
public:
    // Filters `stream` in place; the result is the filter's.
    ReferenceWalk(std::string& stream, TelnetEvents& events) : s_(stream), events_(events) {}

    bool run() {
        trace(3, kTraceEntry, "Entered CTelnetComm::StripProtocolData");
        const bool result = walk();
        trace(3, kTraceExit, std::string("Left CTelnetComm::StripProtocolData (") + (result ? "1" : "0") + ")");
        return result;
    }

private:
    bool walk() {
        std::size_t pos = 0;
        while (pos < s_.size()) {
            const unsigned char c = at(pos);
            if (c == '\r' || c == '\n') {
                s_.erase(pos, 1);
                continue;
            }
            if (c == 0) s_[pos] = ' ';
            if (c != 255) {
                ++pos;
                continue;
            }
            const std::size_t remain = s_.size() - pos;
            if (remain < 2) return holdBack(pos);
            const unsigned char command = at(pos + 1);
            if (command == 255) {
                s_.erase(pos, 1);
                ++pos;
            } else if (command == 246) {
                trace(3, kTraceEntry, "Rcvd AYT");
                events_.SendExc("STILL HERE\r\n");
                commandLine("Rcvd", "AYT", "");
                s_.erase(pos, 2);
            } else if (command == 250) {
                // Its bytes up to the IAC SE: a byte, or IAC and the byte after it.
                std::size_t i = pos + 2;
                std::size_t counted = 0;
                bool closed = false;
                while (i < s_.size()) {
                    std::size_t step = 1;
                    if (at(i) == 255) {
                        if (i + 1 == s_.size()) break;
                        if (at(i + 1) == 240) {
                            closed = true;
                            break;
                        }
                        step = 2;
                    }
                    if (counted <= kLongSubnegotiation && counted + step > kLongSubnegotiation) {
                        trace(2, kTracePlain, "Rcvd:  SB longer than 1024 bytes, dropped through its IAC SE");
                    }
                    counted += step;
                    i += step;
                }
                if (!closed) return holdBack(pos);
                const std::string_view query("\xff\xfa\x18\x01\xff\xf0", 6);
                if (s_.compare(pos, 6, query) == 0) {
                    trace(3, kTraceEntry, "Rcvd:  IAC SB TERM-TYPE SEND IAC SE");
                    trace(3, kTraceEntry, "Sent:  IAC SB TERM-TYPE IS ANSI IAC SE");
                    s_.erase(pos, 6);
                    if (!events_.SendExc(std::string_view("\xff\xfa\x18\x00" "ANSI\xff\xf0", 10))) return false;
                    continue;
                }
                commandLine("Rcvd", "SB", i > pos + 2 ? nameOf(at(pos + 2)) : "");
                s_.erase(pos, i + 2 - pos);
            } else if (command >= 251) {
                if (remain < 3) return holdBack(pos);
                const unsigned char option = at(pos + 2);
                const OptionRow* row = FindOption(option);
                if (row == nullptr) trace(3, kTraceEntry, "Host sent an undefined option (" + std::to_string(option) + ")");
                commandLine("Rcvd", CommandName(command), row ? row->name : "");
                s_.erase(pos, 3);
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
                    if (!events_.SendExc(std::string_view(bytes, 3))) return false;
                }
            } else {
                commandLine("Rcvd", CommandName(command), "");
                s_.erase(pos, 2);
            }
        }
        return true;
    }

    // The stream ends inside a command: its bytes wait for the rest.
    bool holdBack(std::size_t pos) {
        s_.erase(pos);
        return true;
    }
    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(s_[i]); }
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

    std::string& s_;
    TelnetEvents& events_;
};

// The stream filtered in the given pieces, one receive each, through one
// state, as the transport does it. Stops after a block whose answer failed
// (the read gives up there).
struct PiecewiseRun {
    std::string text;
    bool result = true;
};

inline PiecewiseRun FilterInPieces(std::string_view stream, const std::vector<std::size_t>& cuts,
                                   TelnetEvents& events, TelnetReceiveState& state) {
    PiecewiseRun run;
    std::size_t from = 0;
    std::vector<char> block;
    for (std::size_t i = 0; i <= cuts.size() && run.result; ++i) {
        const std::size_t to = i < cuts.size() ? cuts[i] : stream.size();
        block.assign(stream.begin() + static_cast<std::ptrdiff_t>(from), stream.begin() + static_cast<std::ptrdiff_t>(to));
        block.push_back('#');
        int length = static_cast<int>(to - from);
        run.result = StripProtocolData(block.data(), length, events, state);
        if (block[static_cast<std::size_t>(length)] != '\0') run.text += "<no NUL after the block>";
        run.text.append(block.data(), static_cast<std::size_t>(length));
        from = to;
    }
    return run;
}

}  // namespace plover::testing
