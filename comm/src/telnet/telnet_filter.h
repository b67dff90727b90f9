// The receive filter and the option sender of the Telnet transport.
//
// The transport's Read passes every received block through StripProtocolData
// before framing it (reply_framing.h): the filter answers the host's option
// requests, its terminal-type query and its Are-You-There, and leaves only
// reply text in the block, without Telnet commands, CR or LF, and with each
// NUL turned into a blank. SendOption is how every option command goes out,
// the GA after a message included.
//
// The filter keeps nothing between blocks. A command cut off by the end of
// the block is not held over: the walk stops at its IAC, and that IAC and
// everything after it stay in the block untouched (CR, LF and NUL included);
// the rest of the command, arriving at the start of the next block, is taken
// as data. The host is not expected to cut commands, and the framing copes
// with stray bytes in the text.
//
// Subnegotiations: the terminal-type query is answered with "ANSI". Any other
// subnegotiation is dropped without an answer: everything from its IAC SB
// through the IAC SE that closes it (an IAC IAC inside it is an escaped data
// byte, not the start of the end). When the block holds no closing IAC SE,
// the subnegotiation is treated as cut off. As for the query, an IAC SB with
// fewer than six bytes from the IAC to the end of the block is cut off too.
//
// Rules: the buffer must have room for a NUL after `length` bytes. When the
// filter returns false a reply could not be sent; the transport's status is
// then no longer 0 and the read must give up (the block is left half walked).
#pragma once

#include "telnet/telnet_events.h"

#include <cstdint>

namespace plover {

// Filters the block in place; `length` becomes the count of bytes kept and a
// NUL is put after them (a negative length is taken as 0). False when an
// answer could not be sent.
bool StripProtocolData(char* buffer, int& length, TelnetEvents& events);

// Sends IAC command option, or IAC command when option is -1 (GA), with the
// trace line "Sent:  <command> <option name>". The result of SendExc.
bool SendOption(std::uint8_t command, int option, TelnetEvents& events);

// What Open sends right after connecting: IAC DONT ECHO, IAC WILL SUPPRESS-GA,
// IAC GA, each only if the one before was sent. False when one failed.
bool SendOpeningNegotiation(TelnetEvents& events);

}  // namespace plover
