// Where the Telnet protocol core meets the transport. The filter, the option
// sender and the reply framing never touch a socket or a trace file: they
// report what they need done through this interface, and the transport
// (CTelnetComm) implements it over its connection and its trace log. Tests
// implement it to record what the core did.
//
// Rules for an implementation: SendExc is the single way bytes go out; it
// returns true while the transport's status stays 0, and once it has failed
// it sends nothing more. Trace text is literal, never a format. The core asks
// Tracing(level) before it builds a line and calls Trace only when the answer
// was true, so Tracing must be cheap and must answer false for every level
// the trace log would drop anyway.
#pragma once

#include <string_view>

namespace plover {

// Trace line kinds, as the trace log numbers them.
inline constexpr int kTraceEntry = 0;   // opens a nesting level
inline constexpr int kTraceExit = 1;    // closes one
inline constexpr int kTracePlain = 2;

// What a trace line shows in place of the host's text while it is hidden
// (the trace log's mask).
inline constexpr std::string_view kHiddenText = "********";

class TelnetEvents {
public:
    virtual ~TelnetEvents() = default;

    // Writes the bytes to the connection; true while the status stays 0.
    virtual bool SendExc(std::string_view bytes) = 0;
    // Whether a line of this level would be written at all.
    virtual bool Tracing(int level) const = 0;
    // One trace line; kind is kTraceEntry, kTraceExit or kTracePlain.
    virtual void Trace(int level, int kind, std::string_view text) = 0;
    // The host's DO SUPPRESS-GA acknowledged our offer: no GA after messages
    // from now on.
    virtual void SetGoAheadSuppressed() = 0;
    // Whether the host's text is login data just now (it may echo the
    // password): trace lines then show kHiddenText in its place.
    virtual bool HidesHostText() const { return false; }
};

}  // namespace plover
