// The server side of a Telnet connection, as a real telnetd plays it: the
// options it proposes on connect, its answers to the client's options, and
// the filter that takes the client's commands out of the data stream.
//
// Bytes in, events out: receive() takes whatever the socket delivered and
// gives back the application's data bytes and the bytes to send back at once.
// No socket is touched here. Unlike a naive filter, a command cut by a
// segment boundary is held over to the next receive(), so the application
// never sees a stray IAC.
//
// Negotiation follows the Q method of RFC 1143 (without its queue bits): each
// option has a state per side, a request is answered at most once per change,
// and an acknowledgement is never answered, so no two peers loop.
//
// Rules for callers: call opening() once, before the first receive(), and
// send its bytes; pass every outgoing data byte through EncodeData() (the
// reply faults are the only place that writes raw commands on purpose).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

struct TelnetEvents {
    std::string data;                // the client's data bytes, commands removed, IAC IAC undone
    std::string answer;              // to send back now (option answers, terminal-type query)
    std::vector<std::string> notes;  // for the diagnostic log
};

class TelnetServer {
public:
    TelnetServer();

    // What a telnetd sends on connect: DO TERMINAL-TYPE, DO TERMINAL-SPEED,
    // DO X-DISPLAY-LOCATION, DO NEW-ENVIRON, WILL ECHO, WILL SUPPRESS-GO-AHEAD,
    // DO NAWS.
    std::string opening();

    TelnetEvents receive(std::string_view bytes);

    // This side echoes the client's typing (the client agreed to DO ECHO).
    bool echoing() const;
    // No IAC GA after our output (the client agreed to DO SUPPRESS-GO-AHEAD).
    bool goAheadSuppressed() const;
    // What the client answered to the terminal-type query; empty until then.
    const std::string& terminalType() const { return terminalType_; }

    // Data bytes as they go on the wire: each 255 doubled.
    static std::string EncodeData(std::string_view data);

private:
    enum class Q : std::uint8_t { No, Yes, WantNo, WantYes };

    void onCommand(unsigned char command, TelnetEvents& out);
    void onOption(unsigned char verb, unsigned char option, TelnetEvents& out);
    void onSubnegotiation(TelnetEvents& out);
    void enabledRemote(unsigned char option, TelnetEvents& out);

    enum class State : std::uint8_t { Data, Iac, Verb, Sub, SubIac };
    State state_ = State::Data;
    unsigned char verb_ = 0;
    std::string sub_;                  // option code, then the parameters, IAC IAC undone
    std::array<Q, 256> us_{};          // options this side performs (WILL/WONT from us)
    std::array<Q, 256> him_{};         // options the client performs (DO/DONT from us)
    std::string terminalType_;
};

}  // namespace hostsim
