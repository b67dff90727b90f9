// The Telnet transport on real loopback connections: against hostsim for
// whole exchanges and its faults, and against a host played by the test where
// the bytes on the wire, or the cut between two segments, must be exact.
// Reads here run directly (notify 1), pumping the loop for the socket's
// notifications, as a client that polls does.
#include "plover_test_support.h"

#include "telnet_comm.h"

#include "platform/automation/auto_string.h"
#include "platform/automation/variant.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/socket.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace plover_test {
// The transport allocates its socket with new (std::nothrow): a test makes
// the next such allocation fail.
bool failNextNothrowNew = false;

// Every send() the process makes, counted: how many system calls a message
// takes to leave.
int sendCalls = 0;

}  // namespace plover_test

extern "C" ssize_t send(int fd, const void* bytes, std::size_t n, int flags) {
    ++plover_test::sendCalls;
    using Send = ssize_t (*)(int, const void*, std::size_t, int);
    static const Send next = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "send"));
    return next(fd, bytes, n, flags);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (plover_test::failNextNothrowNew) {
        plover_test::failNextNothrowNew = false;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace plover_test {
namespace {

using plover::CTelnetComm;

constexpr const char* kRules = R"(time 093000
greeting "hostsim ready~E"
rule storm
  when account 000000000777
  kind A
  balance 12.34
  text "  Accepted with commands inside "
  iac nop at 3
  iac ga at 10
  iac do echo at 20
  iac will 100 at 25
  iac dm at 30
  iac dont terminal-type at 31
  iac ga at end
end
rule clean
  when account 000000000778
  kind A
  balance 12.34
  text "  Accepted with commands inside "
end
rule mute
  when account 000000000780
  silence
end
rule long
  when account 000000000781
  kind A
  text "long"
  fill
end
)";

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

const std::string kOpening("\xff\xfe\x01\xff\xfb\x03\xff\xf9", 8);   // DONT ECHO, WILL SUPPRESS-GA, GA

class Transport : public Workstation {
protected:
    void SetUp() override {
        Workstation::SetUp();
        telnet.ReadSettings();
        telnet.Trace().SetFileName("1");
    }

    std::int32_t open(const std::string& hostName) {
        telnet.SetHostName(hostName);
        std::int16_t notify = 1;
        return telnet.Open("", "", &notify, nullptr);
    }

    void send(const std::string& text) {
        std::int16_t notify = 1;
        ASSERT_EQ(telnet.Send(text.data(), static_cast<std::int16_t>(text.size()), 0, 0, &notify), 0);
    }

    // One reply, read as the wait screen would gather it; the status, or 1000
    // when the time ran out.
    std::int32_t read(char* buffer, std::int16_t length, const std::string& marker,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        telnet.Reply().Clear();
        std::int32_t status = 1000;
        std::int16_t notify = 1;
        pumpUntil([&] { return (status = telnet.Read(buffer, length, 0, 0, &notify, marker, true)) != 1000; }, limit);
        return status;
    }

    std::string reply(const std::string& marker = "~E") {
        std::vector<char> buffer(1220);
        const std::int32_t status = read(buffer.data(), 1219, marker);
        return status == 0 ? std::string(buffer.data()) : "<status " + std::to_string(status) + ">";
    }

    // Reads keep answering 1000, also after the host has gone quiet or away,
    // and the caller has what came.
    void expectStillWaiting(const std::string& partial) {
        std::vector<char> buffer(1220);
        EXPECT_EQ(read(buffer.data(), 1219, "~E", std::chrono::milliseconds(300)), 1000);
        std::int16_t notify = 1;
        for (int i = 0; i < 10; ++i) {
            plat::messageLoop().pump(true);
            EXPECT_EQ(telnet.Read(buffer.data(), 1219, 0, 0, &notify, "~E", true), 1000);
        }
        EXPECT_EQ(std::string(buffer.data()), partial);
        EXPECT_TRUE(boxes.shown.empty());
    }

    // Connected to hostsim, its greeting read.
    void openHostsim(HostSim& sim) {
        ASSERT_TRUE(sim.running());
        ASSERT_EQ(open(sim.hostName()), 0);
        ASSERT_EQ(reply(), "hostsim ready~E");
    }

    void openPlain(PlainHost& host) {
        ASSERT_EQ(open(host.hostName()), 0);
        ASSERT_TRUE(host.accept());
        ASSERT_EQ(host.read(kOpening.size()), kOpening);
    }

    CTelnetComm telnet;
    MessageBoxes boxes;
};

TEST_F(Transport, ExchangesARequestAndItsReplyWithTheHost) {
    HostSim sim(kRules);
    openHostsim(sim);
    const std::string r = request("1100", "000000000778");
    send(r);
    EXPECT_EQ(reply(), "A0000001234 093000L  Accepted with commands inside ~E");
    EXPECT_EQ(sim.requests(), r + "\n");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_NE(trace().find("- Connected to " + sim.hostName() + "\n"), std::string::npos);
}

TEST_F(Transport, TelnetCommandsInsideAReplyLeaveItsTextAsIfTheyWereNotThere) {
    HostSim sim(kRules);
    openHostsim(sim);
    send(request("1100", "000000000778"));
    const std::string clean = reply();
    send(request("1100", "000000000777"));
    EXPECT_EQ(reply(), clean);
    // The line still works after the options were answered.
    send(request("1100", "000000000778"));
    EXPECT_EQ(reply(), clean);
}

TEST_F(Transport, AHostThatClosesMidReplyEndsTheReadAndTheLineCanBeOpenedAgain) {
    {
        PlainHost host;
        openPlain(host);
        host.write("A000000123");
        host.close();
        char buffer[32] = {};
        EXPECT_EQ(read(buffer, 31, "~E"), -2);
        EXPECT_STREQ(buffer, "A000000123");   // what came is still the caller's
    }
    EXPECT_EQ(telnet.GetStatus(), -2);
    const std::string text = "Transmission error occured while reading data from the host.";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, text);
    EXPECT_NE(trace().find("- " + text + "\n"), std::string::npos) << trace();
    PlainHost next;
    openPlain(next);
    next.write("B~E");
    EXPECT_EQ(reply(), "B~E");
}

TEST_F(Transport, RepliesReadDirectlyOneAfterAnotherEachGetTheirOwnText) {
    PlainHost host;
    openPlain(host);
    telnet.Reply().Clear();   // as the wait screen leaves it; from here on only direct reads
    std::vector<char> buffer(64);
    std::int16_t notify = 1;
    auto next = [&] {
        std::int32_t status = 1000;
        pumpUntil([&] { return (status = telnet.Read(buffer.data(), 63, 0, 0, &notify, "~E", true)) != 1000; });
        return status == 0 ? std::string(buffer.data()) : "<status " + std::to_string(status) + ">";
    };
    for (const char* text : {"FIRST~E", "SECOND~E", "3~E"}) {
        host.write(text);
        EXPECT_EQ(next(), text);
    }
    // A read that was still waiting is continued, not started again.
    host.write("FOUR");
    ASSERT_TRUE(pumpUntil([&] {
        return telnet.Read(buffer.data(), 63, 0, 0, &notify, "~E", true) == 1000 && telnet.Reply().length > 0;
    }));
    host.write("TH~E");
    EXPECT_EQ(next(), "FOURTH~E");
}

// The host session reads a talkative host's text through 2,000-byte reads
// until its marker comes: no byte may fall between two reads, and a marker
// that the end of one read cuts in two still ends the next.
TEST_F(Transport, AMarkerReadGivesEveryByteAndFindsAMarkerCutAtTheBuffersEnd) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;   // each reaches the transport in a receive of its own
        std::string markers;
        std::string marker;                // the piece of the markers that comes
    };
    const std::string failures = "^ailed login^ogin incorrect";
    const Case cases[] = {
        {"the prompt cut by the buffer's end", {std::string(1996, 'x') + "Password: "}, "assword:^~E" + failures,
         "assword:"},
        {"the ready marker cut after its first character", {std::string(1999, 'x') + "~E"}, "~E" + failures, "~E"},
        {"a receive longer than the room left", {std::string(1500, 'y'), std::string(1000, 'z') + "login: "}, "ogin:",
         "ogin:"},
        {"the prompt after 5,000 bytes", {std::string(5000, 'm') + "login: "}, "ogin:", "ogin:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlainHost host;
        openPlain(host);
        std::vector<char> buffer(2001);
        std::int16_t notify = 1;
        std::string stream;
        for (std::size_t i = 0; i + 1 < c.pieces.size(); ++i) {
            stream += c.pieces[i];
            host.writeDelivered(c.pieces[i]);
            // Taken in while the read still waits for more.
            ASSERT_TRUE(pumpUntil([&] {
                return telnet.Read(buffer.data(), 2000, 0, 0, &notify, c.markers, true) == 1000 &&
                       telnet.Reply().length >= static_cast<std::int32_t>(stream.size());
            }));
        }
        stream += c.pieces.back();
        host.writeDelivered(c.pieces.back());
        std::string given;   // what the reads gave, one after another
        for (int reads = 0; reads < 5 && given.find(c.marker) == std::string::npos; ++reads) {
            std::int32_t status = 1000;
            pumpUntil([&] {
                return (status = telnet.Read(buffer.data(), 2000, 0, 0, &notify, c.markers, true)) != 1000;
            });
            ASSERT_EQ(status, 0) << "read " << reads << " after " << given.size() << " bytes";
            given += buffer.data();
        }
        EXPECT_EQ(given, stream);
        telnet.Close();
    }
}

TEST_F(Transport, ASilentHostKeepsTheReadWaiting) {
    HostSim sim(kRules);
    openHostsim(sim);
    send(request("1100", "000000000780"));
    expectStillWaiting("");
}

TEST_F(Transport, AReplyLongerThanTheBufferEndsAtTheBufferLength) {
    for (const char* marker : {"~E", ""}) {
        SCOPED_TRACE(marker);
        HostSim sim(kRules);
        openHostsim(sim);
        send(request("1100", "000000000781"));
        constexpr std::int16_t kLength = 100;
        std::vector<char> buffer(kLength + 1, 'x');   // exactly what the caller owes
        EXPECT_EQ(read(buffer.data(), kLength, marker), 0);
        EXPECT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(kLength));
        EXPECT_EQ(std::string(buffer.data(), 23), "A9999999999 093000Llong");
        telnet.Close();
    }
}

// What the host sent beyond a reply (the rest of one longer than the
// buffer, or bytes after its end marker that one receive could not take) is
// still on the line when the next request goes out. It must never be read as
// that request's answer.
TEST_F(Transport, NothingLeftFromOneReplyIsReadAsTheNextOnesAnswer) {
    struct Case {
        const char* what;
        std::string sent;     // the host's answer to the first request, in one write
        std::string answer;   // what the transport answers to the protocol in it
    };
    const Case cases[] = {
        {"a reply longer than the buffer", "R" + std::string(1300, 'r') + "~E", ""},
        {"bytes after the marker", "FIRST~E" + std::string(3000, 'j') + "~E", ""},
        {"protocol among what is left", "FIRST~E" + std::string(1500, 'j') + "\xff\xfd\x01" + "left~E",
         "\xff\xfc\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlainHost host;
        openPlain(host);
        send("REQUEST1");
        ASSERT_EQ(host.read(11), "REQUEST1\r\n\xff\xf9");
        host.write(c.sent);
        EXPECT_NE(reply(), "");
        send("REQUEST2");
        EXPECT_EQ(host.read(c.answer.size() + 10, 2000).substr(0, c.answer.size() + 10), c.answer + "REQUEST2\r\n");
        host.write("NEXT~E");
        EXPECT_EQ(reply(), "NEXT~E");
        EXPECT_TRUE(boxes.shown.empty());
        telnet.Close();
    }
}

TEST_F(Transport, AFailedConnectionIsShownWithItsSocketError) {
    struct Case {
        std::string hostName;
        int code;
        const char* name;
    };
    for (const Case& c : {
             Case{"127.0.0.1:" + std::to_string(closedPort()), 10061, "WSAECONNREFUSED"},
             Case{"no-such-host.invalid", 11001, "WSAHOST_NOT_FOUND"},
             Case{"not a host!!", 11001, "WSAHOST_NOT_FOUND"},
             Case{"127.0.0.1:99999", 11001, "WSAHOST_NOT_FOUND"},
             Case{"127.0.0.1:", 11001, "WSAHOST_NOT_FOUND"},
         }) {
        SCOPED_TRACE(c.hostName);
        boxes.shown.clear();
        EXPECT_EQ(open(c.hostName), -2);
        EXPECT_EQ(telnet.GetStatus(), -2);
        const std::string text = "Couldn't connect to host " + c.hostName + "\n\nError code = " + std::to_string(c.code) +
                                 " (" + c.name + ")";
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, text);
        EXPECT_EQ(boxes.shown[0].icon, plat::MessageIcon::Stop);
        EXPECT_NE(trace().find("- " + text + "\n"), std::string::npos) << trace();
        // Nothing is left to read from.
        char buffer[8] = {};
        std::int16_t notify = 1;
        EXPECT_EQ(telnet.Read(buffer, 7, 0, 0, &notify, "~E", true), 1000);
        EXPECT_STREQ(buffer, "");
    }
}

TEST_F(Transport, AMessageGoesOutWithItsLineEndAndAGoAheadUntilTheHostSuppressesIt) {
    PlainHost host;
    openPlain(host);
    struct Case {
        std::string message;
        std::string wire;
    };
    for (const Case& c : {
             Case{"ABC", "ABC\r\n\xff\xf9"},
             Case{"ABC\r\n", "ABC\r\n\xff\xf9"},
             Case{"", "\r\n\xff\xf9"},
         }) {
        SCOPED_TRACE(c.message);
        send(c.message);
        EXPECT_EQ(host.read(c.wire.size()), c.wire);
    }
    // The host acknowledges our offer; from then on no GA.
    host.write("\xff\xfd\x03" "A~E");
    EXPECT_EQ(reply(), "A~E");
    send("ABC");
    EXPECT_EQ(host.read(6, 200), "ABC\r\n");
}

// A message, the line end it lacks and the GA go to the system in one call,
// as they go on the wire in one segment: a round trip costs no more calls
// than a plain client's.
TEST_F(Transport, AMessageItsLineEndAndItsGoAheadLeaveInOneWrite) {
    PlainHost host;
    openPlain(host);
    struct Case {
        std::string message;
        bool goAheadSuppressed;
        std::string wire;
    };
    for (const Case& c : {
             Case{"ABC", false, "ABC\r\n\xff\xf9"},
             Case{"ABC\r\n", false, "ABC\r\n\xff\xf9"},
             Case{"", false, "\r\n\xff\xf9"},
             Case{std::string("A\xff" "B", 3), false, std::string("A\xff" "B\r\n\xff\xf9", 7)},
             Case{"ABC", true, "ABC\r\n"},
             Case{"ABC\r\n", true, "ABC\r\n"},
         }) {
        SCOPED_TRACE(c.message + (c.goAheadSuppressed ? " (no GA)" : ""));
        if (c.goAheadSuppressed && !telnet.GoAheadSuppressed()) {
            host.write("\xff\xfd\x03" "A~E");
            ASSERT_EQ(reply(), "A~E");
        }
        const int before = sendCalls;
        send(c.message);
        EXPECT_EQ(sendCalls - before, 1);
        EXPECT_EQ(host.read(c.wire.size()), c.wire);
    }
}

// The host's DO SUPPRESS-GA holds for its connection only: the next host
// has agreed to nothing and gets its GA after each message.
TEST_F(Transport, ASuppressedGoAheadDoesNotCarryOverToTheNextConnection) {
    {
        PlainHost first;
        openPlain(first);
        first.write("\xff\xfd\x03" "A~E");
        EXPECT_EQ(reply(), "A~E");
        send("ABC");
        EXPECT_EQ(first.read(6, 200), "ABC\r\n");
    }
    PlainHost second;
    openPlain(second);
    send("ABC");
    EXPECT_EQ(second.read(7), "ABC\r\n\xff\xf9");
}

// TCP may cut a command anywhere: the next segment finishes it, and it is
// answered as if it had come whole. A new connection starts a new stream.
TEST_F(Transport, ACommandCutBetweenTwoSegmentsIsFinishedByTheNext) {
    struct Case {
        std::string first, second, text, answer;
        bool reconnect = false;
    };
    for (const Case& c : {
             Case{"AB\xff", "\xf9" "CD~E", "ABCD~E", ""},
             Case{"AB\xff\xfd", "\x01" "CD~E", "ABCD~E", "\xff\xfc\x01"},
             Case{"AB\xff\xfa\x18", std::string("\x01\xff\xf0" "CD~E"), "ABCD~E", std::string("\xff\xfa\x18\x00" "ANSI\xff\xf0", 10)},
             Case{"AB\xff", "\xfd\x01" "CD~E", "\xfd\x01" "CD~E", "", true},
         }) {
        SCOPED_TRACE(c.text);
        PlainHost host;
        openPlain(host);
        std::vector<char> buffer(64);
        std::int16_t notify = 1;
        telnet.Reply().Clear();
        host.write(c.first);
        ASSERT_TRUE(pumpUntil([&] {
            return telnet.Read(buffer.data(), 63, 0, 0, &notify, "~E", true) == 1000 && telnet.Reply().length > 0;
        }));
        PlainHost next;
        if (c.reconnect) {
            telnet.Close();
            openPlain(next);
            telnet.Reply().Clear();
        }
        (c.reconnect ? next : host).write(c.second);
        ASSERT_TRUE(pumpUntil([&] { return telnet.Read(buffer.data(), 63, 0, 0, &notify, "~E", true) == 0; }));
        EXPECT_EQ(std::string(buffer.data()), c.text);
        if (!c.answer.empty()) {
            EXPECT_EQ(host.read(c.answer.size(), 200), c.answer);
        }
        telnet.Close();
    }
}

TEST_F(Transport, TheHostsRequestsAreAnsweredFromTheOptionTable) {
    PlainHost host;
    openPlain(host);
    host.write("\xff\xfd\x01" "\xff\xfb\x01" "\xff\xfd\x18" "\xff\xfa\x18\x01\xff\xf0" "A~E");
    EXPECT_EQ(reply(), "A~E");
    EXPECT_EQ(host.read(19), std::string("\xff\xfc\x01" "\xff\xfe\x01" "\xff\xfb\x18"
                                         "\xff\xfa\x18\x00" "ANSI" "\xff\xf0", 19));
}

TEST_F(Transport, OpenRefusesWhatItCannotUse) {
    struct Case {
        const char* user;
        const char* password;
        const char* hostName;
        const char* text;
    };
    for (const Case& c : {
             Case{nullptr, "", "127.0.0.1:23",
                  "NULL pointer detected ('pszUserID') in function CTelnetComm::Open(). Please write down this message "
                  "and send it, with the corresponding log, to Halvorn, Inc."},
             Case{"", nullptr, "127.0.0.1:23",
                  "NULL pointer detected ('pszPassword') in function CTelnetComm::Open(). Please write down this "
                  "message and send it, with the corresponding log, to Halvorn, Inc."},
             Case{"", "", "0.0.0.0",
                  "No host name or IP address has been specified.\n\nThis should be done in \"[Settings] Host Name\" "
                  "section of PLOVER.INI."},
         }) {
        SCOPED_TRACE(c.text);
        boxes.shown.clear();
        telnet.SetHostName(c.hostName);
        std::int16_t notify = 1;
        EXPECT_EQ(telnet.Open(c.user, c.password, &notify, nullptr), -2);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].icon, plat::MessageIcon::Stop);
    }
}

TEST_F(Transport, AResetByTheHostEndsTheReadWithATransmissionError) {
    PlainHost host;
    openPlain(host);
    host.reset();
    char buffer[32] = {};
    EXPECT_EQ(read(buffer, 31, "~E"), -2);
    EXPECT_EQ(telnet.GetStatus(), -2);
    const std::string text = "Transmission error occured while reading data from the host.";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, text);
    EXPECT_EQ(boxes.shown[0].icon, plat::MessageIcon::None);
    EXPECT_NE(trace().find("- " + text + "\n"), std::string::npos) << trace();
    // The line is down: a send neither goes out nor complains again.
    std::int16_t notify = 1;
    EXPECT_EQ(telnet.Send("ABC", 3, 0, 0, &notify), -2);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(Transport, ASendOnAResetConnectionEndsWithATransmissionError) {
    PlainHost host;
    openPlain(host);
    host.reset();
    // The reset has arrived once the socket says so.
    ASSERT_TRUE(pumpUntil([&] { return trace().find("iErrorCode") != std::string::npos; }));
    std::int16_t notify = 1;
    EXPECT_EQ(telnet.Send("ABC", 3, 0, 0, &notify), -2);
    EXPECT_EQ(telnet.GetStatus(), -2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Transmission error occured while sending data to the host.");
    EXPECT_EQ(boxes.shown[0].icon, plat::MessageIcon::None);
}

TEST_F(Transport, ALineEndIsOfferedEvenAfterTheMessageFailedButNoGoAhead) {
    PlainHost host;
    openPlain(host);
    host.reset();
    ASSERT_TRUE(pumpUntil([&] { return trace().find("iErrorCode") != std::string::npos; }));
    const std::size_t before = trace().size();
    std::int16_t notify = 1;
    EXPECT_EQ(telnet.Send("ABC", 3, 0, 0, &notify), -2);
    const std::string t = trace().substr(before);
    EXPECT_EQ(count(t, "> Entered CTelnetComm::SendExc "), 2u) << t;
    EXPECT_EQ(count(t, "Exiting CTelnetComm::SendExc, (-2)"), 2u) << t;
    EXPECT_EQ(t.find("Sent:  GA"), std::string::npos) << t;
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(Transport, NoMemoryForTheSocketIsShownAndTheLineStaysDown) {
    PlainHost host;
    failNextNothrowNew = true;
    EXPECT_EQ(open(host.hostName()), -2);
    failNextNothrowNew = false;
    EXPECT_EQ(telnet.GetStatus(), -2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Not enough memory (detected in function CTelnetComm::Open)");
    EXPECT_EQ(boxes.shown[0].icon, plat::MessageIcon::Stop);
    // The next Open connects.
    openPlain(host);
}

// A host that floods option requests and reads none of the answers: the
// answers are never waited for, and once more of them are unsent than a
// reading host could leave, the line is given up as a send error.
TEST_F(Transport, AHostThatFloodsCommandsAndNeverReadsDoesNotHangADirectRead) {
    PlainHost host;
    host.smallReceiveBuffer();
    openPlain(host);
    telnet.Trace().SetMode(0);   // thousands of answers: their trace lines would take the time
    std::string flood;
    for (int i = 0; i < 600; ++i) flood += "\xff\xfd\x01";   // DO ECHO, answered with WONT ECHO
    std::vector<char> buffer(2001);
    std::int16_t notify = 1;
    std::int32_t status = 1000;
    for (int round = 0; round < 100000 && status == 1000; ++round) {
        host.writeSome(flood);
        plat::messageLoop().pump(true);
        status = telnet.Read(buffer.data(), 2000, 0, 0, &notify, "~E", true);
    }
    EXPECT_EQ(status, -2);
    EXPECT_EQ(telnet.GetStatus(), -2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Transmission error occured while sending data to the host.");
}

TEST_F(Transport, ANegativeLengthIsRefusedAndNothingIsSent) {
    PlainHost host;
    openPlain(host);
    std::int16_t notify = 1;
    EXPECT_EQ(telnet.Send("ABC", -1, 0, 0, &notify), -2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Invalid buffer length detected in function CTelnetComm::Send.");
    EXPECT_EQ(boxes.shown[0].icon, plat::MessageIcon::Stop);
    EXPECT_EQ(host.read(1, 200), "");
}

TEST_F(Transport, TheDirectSendTimeLimitComesFromPloverIniInSeconds) {
    struct Case {
        const char* line;
        std::uint32_t ms;
    };
    for (const Case& c : {
             Case{"", 30000},
             Case{"Send Time Limit=5\n", 5000},
             Case{"Send Time Limit=3600\n", 3600000},
             Case{"Send Time Limit=0\n", 30000},
             Case{"Send Time Limit=3601\n", 30000},
             Case{"Send Time Limit=-5\n", 30000},
             Case{"Send Time Limit=10s\n", 30000},
         }) {
        SCOPED_TRACE(c.line);
        writeFile(windowsDir() / "PLOVER.INI", std::string("[Comm Transport]\nHost Name=127.0.0.1\n") + c.line);
        CTelnetComm fresh;
        fresh.ReadSettings();
        ASSERT_TRUE(fresh.InitCommSettings());
        EXPECT_EQ(fresh.SendTimeLimitMs(), c.ms);
    }
}

// On the real clock: each operation takes a tick of the wait screen, so this
// one exchange takes a few seconds.
TEST_F(Transport, AWholeExchangeRunsThroughTheWaitScreen) {
    HostSim sim(kRules);
    ASSERT_TRUE(sim.running());
    writeFile(windowsDir() / "PLOVER.INI", "[Comm Transport]\nHost Name=" + sim.hostName() + "\n");
    plover::CHostWaitDlg screen(telnet);
    Target target(telnet, screen);
    plat::AutoString marker = plat::AutoString::fromAnsi("~E");
    std::vector<char> buffer(1220);
    auto readReply = [&] {
        std::int16_t notify = 0;
        std::fill(buffer.begin(), buffer.end(), '\0');
        const std::int32_t status = target->Read(reinterpret_cast<std::int32_t*>(buffer.data()), 1219, 0, 0, &notify,
                                                 &marker, plat::Bool::of(true));
        return status == 0 ? std::string(buffer.data()) : "<status " + std::to_string(status) + ">";
    };
    std::int16_t notify = 0;
    ASSERT_EQ(target->Open("", "", &notify, ""), 0);
    EXPECT_EQ(readReply(), "hostsim ready~E");
    const std::string r = request("1100", "000000000778");
    EXPECT_EQ(target->Send(plat::AutoString::fromAnsi(r), static_cast<std::int16_t>(r.size()), 0, 0, &notify), 0);
    EXPECT_EQ(readReply(), "A0000001234 093000L  Accepted with commands inside ~E");
    notify = 1;
    EXPECT_EQ(target->Status(&notify), 0);
    target->Close();
    EXPECT_EQ(telnet.GetStatus(), -2);
    EXPECT_TRUE(boxes.shown.empty());
    const std::string shown = transcript();
    for (const char* text : {"Opening a connection", "Reading from host", "Sending to host", "Closing connection"})
        EXPECT_NE(shown.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace plover_test
