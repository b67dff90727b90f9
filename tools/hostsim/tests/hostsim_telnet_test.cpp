// The Telnet server side: what it proposes, how it answers, what it filters.
#include "telnet_codes.h"
#include "telnet_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hostsim {
namespace {

// Bytes written readably: "IAC DO 24" style words and plain text in quotes.
std::string B(std::initializer_list<int> bytes) {
    // Appending byte by byte keeps zero bytes, such as the option number of BINARY, at which a
    // string made from a C literal would end.
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

constexpr int IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, GA = 249, NOP = 241, SE = 240,
              AYT = 246, IP = 244;
constexpr int ECHO_ = 1, SGA = 3, TTYPE = 24, NAWS = 31, TSPEED = 32, XDISPLOC = 35, NEWENV = 39, BINARY = 0;

TEST(TelnetServer, OpensAsATelnetdDoes) {
    TelnetServer server;
    // DO asks the client to use an option and WILL offers one of the server's own. An offer is not
    // yet in force, so echo and go-ahead suppression read as off until the client answers DO.
    EXPECT_EQ(server.opening(), B({IAC, DO, TTYPE, IAC, DO, TSPEED, IAC, DO, XDISPLOC, IAC, DO, NEWENV, IAC, WILL,
                                   ECHO_, IAC, WILL, SGA, IAC, DO, NAWS}));
    EXPECT_FALSE(server.echoing());
    EXPECT_FALSE(server.goAheadSuppressed());
}

TEST(TelnetServer, AnswersTheClientsOptions) {
    struct Case {
        const char* what;
        std::string received;
        std::string answer;
        bool echoing, suppressed;
    };
    // A DO that acknowledges an offer gets no answer, while a DO or WILL for an unknown option is
    // refused with WONT or DONT. In the client opening, WILL SGA is about the client's own
    // go-aheads, so it is answered with DO but goAheadSuppressed stays false. Taking echo back
    // after agreeing is a change and gets WONT; refusing what is off changes nothing and gets
    // silence.
    const std::vector<Case> cases{
        // The branch client's opening: refuse echo, offer to suppress GA, GA.
        {"client opening", B({IAC, DONT, ECHO_, IAC, WILL, SGA, IAC, GA}), B({IAC, DO, SGA}), false, false},
        {"acknowledged offers", B({IAC, DO, ECHO_, IAC, DO, SGA}), "", true, true},
        {"echo taken back", B({IAC, DO, ECHO_, IAC, DONT, ECHO_}), B({IAC, WONT, ECHO_}), false, false},
        {"client must not echo", B({IAC, WILL, ECHO_}), B({IAC, DONT, ECHO_}), false, false},
        {"terminal type agreed", B({IAC, WILL, TTYPE}), B({IAC, SB, TTYPE, 1, IAC, SE}), false, false},
        {"our requests refused", B({IAC, WONT, TTYPE, IAC, WONT, NAWS, IAC, WONT, TSPEED}), "", false, false},
        {"unknown option asked", B({IAC, DO, 100}), B({IAC, WONT, 100}), false, false},
        {"unknown option offered", B({IAC, WILL, 100}), B({IAC, DONT, 100}), false, false},
        {"refusal of what is off", B({IAC, WONT, 100, IAC, DONT, 100}), "", false, false},
        {"binary both ways", B({IAC, DO, BINARY, IAC, WILL, BINARY}), B({IAC, WILL, BINARY, IAC, DO, BINARY}), false, false},
        {"a repeated ack", B({IAC, DO, SGA, IAC, DO, SGA}), "", false, true},
        {"are you there", B({IAC, AYT}), "\r\n[Yes]\r\n", false, false},
    };
    for (const Case& c : cases) {
        TelnetServer server;
        // The opening has to be made first: DO ECHO counts as an acknowledgement, with no answer
        // due, only because the server has offered echo.
        server.opening();
        TelnetEvents e = server.receive(c.received);
        EXPECT_EQ(e.answer, c.answer) << c.what;
        // None of these bytes is session data, so nothing may reach the data stream.
        EXPECT_EQ(e.data, "") << c.what;
        EXPECT_EQ(server.echoing(), c.echoing) << c.what;
        EXPECT_EQ(server.goAheadSuppressed(), c.suppressed) << c.what;
    }
}

TEST(TelnetServer, AnswersTheClientsEachRequestOnlyOnce) {
    // A client that offers suppress-go-ahead again after we agreed gets no
    // second DO: two peers answering answers would loop forever.
    TelnetServer server;
    server.opening();
    EXPECT_EQ(server.receive(B({IAC, WILL, SGA})).answer, B({IAC, DO, SGA}));
    EXPECT_EQ(server.receive(B({IAC, WILL, SGA})).answer, "");
    // Agreeing to the terminal type makes the server ask for its value at once (1 is SEND). The
    // repeated WILL below must not start a second question.
    EXPECT_EQ(server.receive(B({IAC, WILL, TTYPE})).answer, B({IAC, SB, TTYPE, 1, IAC, SE}));
    EXPECT_EQ(server.receive(B({IAC, WILL, TTYPE})).answer, "");
}

TEST(TelnetServer, TakesCommandsOutOfTheData) {
    struct Case {
        const char* what;
        std::string received;
        std::string data;
    };
    // The literal "A\xff" "B" is split because B is a hex digit and would be read as part of the
    // escape. A doubled IAC inside a subnegotiation is a value of 255 and does not end it. Any
    // other command there does: IAC NOP drops the unfinished "AN", and x is data again.
    const std::vector<Case> cases{
        {"plain", "CORVD1100\r\n", "CORVD1100\r\n"},
        {"doubled IAC is a data byte", "A" + B({IAC, IAC}) + "B", "A\xff" "B"},
        {"NOP and GA", "A" + B({IAC, NOP}) + "B" + B({IAC, GA}), "AB"},
        {"interrupt", "A" + B({IAC, IP}) + "B", "AB"},
        {"option in the middle", "AB" + B({IAC, WILL, 100}) + "C", "ABC"},
        {"subnegotiation", "A" + B({IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE}) + "B", "AB"},
        {"IAC IAC inside a subnegotiation", "A" + B({IAC, SB, NAWS, 0, IAC, IAC, 0, 24, IAC, SE}) + "B", "AB"},
        {"subnegotiation cut by a command", B({IAC, SB, TTYPE, 0}) + "AN" + B({IAC, NOP}) + "x", "x"},
    };
    for (const Case& c : cases) {
        // No opening is made here, since only the data is compared and the answers are ignored.
        TelnetServer whole;
        EXPECT_EQ(whole.receive(c.received).data, c.data) << c.what;
        // Cut at every byte: a command across a segment boundary is held over.
        TelnetServer bytewise;
        // Fed one byte at a time, the server has to keep its place within a command from one call
        // to the next, and the joined data must equal that of the single call.
        std::string data;
        for (char b : c.received) data += bytewise.receive(std::string(1, b)).data;
        EXPECT_EQ(data, c.data) << c.what << " (byte by byte)";
    }
}

TEST(TelnetServer, LearnsTheTerminalTypeAndWindowSize) {
    TelnetServer server;
    server.opening();
    // Both options must be agreed before their values are taken; the next test shows the value
    // dropped without this step.
    server.receive(B({IAC, WILL, TTYPE, IAC, WILL, NAWS}));
    // The window size is two 16-bit numbers, high byte first: 0, 80 is 80 columns and 0, 24 is 24
    // rows, which the note gives as 80x24.
    TelnetEvents e = server.receive(B({IAC, SB, TTYPE, 0}) + "ANSI" + B({IAC, SE, IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE}));
    EXPECT_EQ(server.terminalType(), "ANSI");
    std::string notes;
    for (const std::string& n : e.notes) notes += n + "\n";
    EXPECT_NE(notes.find("80x24"), std::string::npos) << notes;
}

TEST(TelnetServer, IgnoresASubnegotiationForAnOptionThatIsOff) {
    TelnetServer server;
    server.opening();
    // The server has asked for the terminal type, but without the client's WILL the option stays
    // off and VT100 is not kept.
    server.receive(B({IAC, SB, TTYPE, 0}) + "VT100" + B({IAC, SE}));
    EXPECT_EQ(server.terminalType(), "");
}

TEST(TelnetServer, DoublesIacInOutgoingData) {
    // Each 0xFF is doubled by itself, so a run of two becomes four; the receiving side turns each
    // pair back into one data byte.
    EXPECT_EQ(TelnetServer::EncodeData("A\xff" "B\xff\xff"), "A\xff\xff" "B\xff\xff\xff\xff");
    EXPECT_EQ(TelnetServer::EncodeData("plain~E"), "plain~E");
}

TEST(TelnetCodes, NamesOptionsAndCommandsBothWays) {
    // A number is accepted in place of a name up to 255, the largest option byte, and 256 gives
    // nullopt. The start of a name, such as "terminal", is not enough. An option without a name is
    // shown as its number, so 200 goes both ways.
    EXPECT_EQ(telnet::OptionByName("terminal-type"), 24);
    EXPECT_EQ(telnet::OptionByName("200"), 200);
    EXPECT_EQ(telnet::OptionByName("256"), std::nullopt);
    EXPECT_EQ(telnet::OptionByName("terminal"), std::nullopt);
    EXPECT_EQ(telnet::OptionName(31), "naws");
    EXPECT_EQ(telnet::OptionName(200), "200");
    EXPECT_EQ(telnet::CommandByName("ga"), 249);
    EXPECT_EQ(telnet::CommandName(241), "nop");
}

}  // namespace
}  // namespace hostsim
