// The receive filter and the option sender of the Telnet transport.
//
// The transport's Read passes every received block through StripProtocolData
// before framing it (reply_framing.h): the filter answers the host's option
// requests, its terminal-type query and its Are-You-There, and leaves only
// reply text in the block, without Telnet commands, CR or LF, and with each
// NUL turned into a blank. SendOption is how every option command goes out,
// the GA after a message included.
//
// TCP may cut the host's stream anywhere, a command included. A command cut
// off by the end of a block is not left in the text: the filter notes how far
// it got in a TelnetReceiveState, and finishes it with the first bytes of the
// next block, with the same answer and the same trace lines as when it came
// whole. The result over any cutting of a stream is the result over the
// stream in one block. The state is a few bytes, never the command's bytes
// themselves; the transport owns it and resets it on Open and Close.
//
// Subnegotiations: the terminal-type query (IAC SB TERMINAL-TYPE SEND IAC SE)
// is answered with "ANSI". Any other subnegotiation is dropped without an
// answer: everything from its IAC SB through the IAC SE that closes it (an
// IAC IAC inside it is an escaped data byte, and IAC before any other byte is
// part of it too). A subnegotiation that is not closed is dropped as far as it
// goes, however long: the host sent its bytes as protocol, so none of them may
// reach the reply. When it passes kLongSubnegotiation bytes the trace says so
// once, so that a read that never completes can be explained; the state only
// counts, so memory stays the same. Open and Close end it.
//
// Rules: the buffer must have room for a NUL after `length` bytes. When the
// filter returns false a reply could not be sent; the transport's status is
// then no longer 0 and the read must give up (the bytes after the command
// whose answer failed are left in the block unfiltered, and the state is
// reset).
#pragma once

#include "comm/telnet/telnet_events.h"

#include <cstdint>

namespace plover {

// Past this many bytes an unclosed subnegotiation is traced as too long.
inline constexpr std::uint32_t kLongSubnegotiation = 1024;

// How far the filter got into a command when the block ended. Between
// commands (the usual case) it is in kText.
struct TelnetReceiveState {
    enum class Phase : std::uint8_t {
        kText,         // between commands
        kIac,          // an IAC was the last byte
        kOption,       // IAC and WILL, WONT, DO or DONT (in `command`) were the last bytes
        kSubneg,       // inside IAC SB ...
        kSubnegIac,    // inside IAC SB ..., and an IAC was the last byte
    };

    Phase phase = Phase::kText;
    std::uint8_t command = 0;
    // The first two bytes after IAC SB (the option, and SEND for the query).
    std::uint8_t subnegFirst = 0;
    std::uint8_t subnegSecond = 0;
    // Bytes after IAC SB so far; stops counting past kLongSubnegotiation.
    std::uint32_t subnegLength = 0;

    void Reset() { *this = TelnetReceiveState{}; }
};

// Filters the block in place, going on from `state` and leaving in it what a
// command cut off at the end still needs; `length` becomes the count of bytes
// kept and a NUL is put after them (a negative length is taken as 0). False
// when an answer could not be sent.
bool StripProtocolData(char* buffer, int& length, TelnetEvents& events, TelnetReceiveState& state);

// Sends IAC command option, or IAC command when option is -1 (GA), with the
// trace line "Sent:  <command> <option name>". The result of SendExc.
bool SendOption(std::uint8_t command, int option, TelnetEvents& events);

// What Open sends right after connecting: IAC DONT ECHO, IAC WILL SUPPRESS-GA,
// IAC GA, each only if the one before was sent. False when one failed.
bool SendOpeningNegotiation(TelnetEvents& events);

}  // namespace plover
