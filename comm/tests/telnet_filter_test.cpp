// The receive filter and the option sender: what reaches the reply text, what
// the host is sent back, and what the trace shows.
#include "comm/telnet/telnet_filter.h"
#include "comm/telnet/telnet_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

namespace plover {
namespace {

// Records what the core asked the transport to do. Sends fail once
// `sendsAllowed` have gone through, and keep failing (the status stays -2).
class RecordingEvents : public TelnetEvents {
public:
    // Lines at levels 2 and 3 are the ones the tests below expect, so a default of 4 lets all of
    // them through. Tests that want fewer lines lower it.
    int verbosity = 4;
    int sendsAllowed = INT_MAX;
    std::string sent;                  // every byte that went out
    std::vector<std::string> traces;   // "<level> <kind> <text>"
    // A count rather than a flag, so a case fails if the note comes twice for one DO SUPPRESS-GA,
    // not only if it is missing.
    int goAheadSuppressed = 0;

    // A refused send adds nothing to `sent` and leaves the counter at 0. With `sendsAllowed` at 1
    // the first call returns true and brings it to 0, and each call after that returns false.
    bool SendExc(std::string_view bytes) override {
        if (sendsAllowed <= 0) return false;
        --sendsAllowed;
        sent.append(bytes);
        return true;
    }
    bool Tracing(int level) const override { return level <= verbosity; }
    // Fails the test if the caller did not ask Tracing for this level first, but still records the
    // line, since EXPECT_LE does not stop the test. Level 2, kind 2 and the text "Rcvd:  DO ECHO"
    // are kept as "2 2 Rcvd:  DO ECHO".
    void Trace(int level, int kind, std::string_view text) override {
        EXPECT_LE(level, verbosity) << "traced a line the log drops: " << text;
        traces.push_back(std::to_string(level) + " " + std::to_string(kind) + " " + std::string(text));
    }
    void SetGoAheadSuppressed() override { ++goAheadSuppressed; }
};

// Builds a byte string from ints, so that a case can mix protocol constants, characters and plain
// numbers up to 255 in one list without narrowing errors. Zero bytes are kept too, where a string
// made from a literal would end at the first one.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// `data` is the part of the buffer up to the length the filter set, which after a failed answer
// includes the unfiltered rest. `result` is the filter's return value.
struct Filtered {
    std::string data;
    bool result;
};

// Filters `in` in a buffer with guard bytes after the NUL slot; checks the NUL
// and that nothing past it was touched.
Filtered strip(const std::string& in, RecordingEvents& events) {
    constexpr char kGuard = '#';
    std::vector<char> buffer(in.begin(), in.end());
    // The input is followed by one slot for the NUL and eight guard bytes, all filled with '#'.
    // For "AB\r\nC" that is 5 + 1 + 8 = 14 bytes: the kept length becomes 3, index 3 must hold the
    // NUL, and indexes 6 to 13 must still be '#'.
    buffer.resize(in.size() + 1 + 8, kGuard);
    int length = static_cast<int>(in.size());
    // A new state for each call, so a command cut off by the end of one case cannot swallow the
    // first bytes of the next.
    TelnetReceiveState state;
    const bool result = StripProtocolData(buffer.data(), length, events, state);
    EXPECT_GE(length, 0);
    EXPECT_LE(static_cast<std::size_t>(length), in.size());
    EXPECT_EQ(buffer[static_cast<std::size_t>(length)], '\0');
    // Starts after the NUL slot, which is written at in.size() when nothing is removed. Bytes
    // between the new length and that slot are not checked, because the filter works in place and
    // may leave old input there.
    for (std::size_t i = in.size() + 1; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], kGuard) << i;
    return {std::string(buffer.data(), static_cast<std::size_t>(length)), result};
}

// A string and not a char, so that "AB" + kIacStr joins the two. Adding a char to a literal would
// only move the pointer.
const std::string kIacStr = B({kIac});

// `out` and `sent` are compared in full, so an empty `sent` means that the host must get no
// answer. The last field may be left out of a row and is then 0.
struct DataCase {
    const char* name;
    std::string in;
    std::string out;
    std::string sent;
    int goAheadSuppressed = 0;
};

// Each input is one block with no limit on sends. Bytes after an IAC are taken in pairs: of five
// IACs the first four give two 255s and the fifth waits for a next block. In "escaped IAC inside"
// the pair IAC IAC uses up the second 255, so the SE after it is data and only the later IAC SE
// closes the subnegotiation.
TEST(StripProtocolData, KeepsTextAndAnswersTheHost) {
    const std::string query(kTerminalTypeQuery);
    const std::string answer(kTerminalTypeAnswer);
    const DataCase cases[] = {
        {"CR and LF removed", "AB\r\nC", "ABC", ""},
        {"only CR LF", "\r\n", "", ""},
        {"CR runs", "\r\r\n\nA\n\r", "A", ""},
        {"NUL becomes blank", B({'A', 0, 'B', 0}), "A B ", ""},
        {"IAC IAC is one 255", B({'A', kIac, kIac, 'B'}), B({'A', kIac, 'B'}), ""},
        {"DO TERMINAL-TYPE", B({kIac, kDo, 24}), "", B({kIac, kWill, 24})},
        {"terminal-type query", "X" + query + "Y", "XY", answer},
        {"DO TERMINAL-TYPE then query", B({kIac, kDo, 24}) + query, "", B({kIac, kWill, 24}) + answer},
        {"WILL ECHO", B({kIac, kWill, kOptEcho}), "", B({kIac, kDont, kOptEcho})},
        {"DO ECHO", B({kIac, kDo, kOptEcho}), "", B({kIac, kWont, kOptEcho})},
        {"DONT ECHO", B({kIac, kDont, kOptEcho}), "", ""},
        {"WONT ECHO", B({kIac, kWont, kOptEcho}), "", ""},
        {"DO SUPPRESS-GA", B({kIac, kDo, 3}), "", "", 1},
        {"WILL SUPPRESS-GA", B({kIac, kWill, 3}), "", B({kIac, kDo, 3})},
        {"DO XMIT-BINARY", B({kIac, kDo, 0}), "", B({kIac, kWont, 0})},
        {"WILL XMIT-BINARY", B({kIac, kWill, 0}), "", ""},
        {"WILL TERMINAL-TYPE", B({kIac, kWill, 24}), "", B({kIac, kDont, 24})},
        {"WILL EXOPL", B({kIac, kWill, 255}), "", B({kIac, kDont, 255})},
        {"WILL 100", B({kIac, kWill, 100}), "", B({kIac, kDont, 100})},
        {"DO 41", B({kIac, kDo, 41}), "", B({kIac, kWont, 41})},
        {"DONT 100", B({kIac, kDont, 100}), "", ""},
        {"request repeated", B({kIac, kDo, 1, kIac, kDo, 1}), "", B({kIac, kWont, 1, kIac, kWont, 1})},
        {"IAC GA", B({'A', kIac, kGa, 'B'}), "AB", ""},
        {"single commands", B({kIac, kNop, kIac, kDm, kIac, kBrk, kIac, kIp, kIac, kAo, kIac, kEc,
                               kIac, kEl, kIac, kSe, 'Z'}), "Z", ""},
        {"IAC before a non-command byte", B({kIac, 'A', 'B', kIac, '\r', '\n'}), "B", ""},
        {"AYT", B({'A', kIac, kAyt, 'B'}), "AB", std::string(kAreYouThereAnswer)},
        {"lone IAC at the end", "AB" + kIacStr, "AB", ""},
        {"lone IAC after CR LF", "A\r\n" + kIacStr, "A", ""},
        {"three IACs", B({kIac, kIac, kIac}), B({kIac}), ""},
        {"five IACs", B({kIac, kIac, kIac, kIac, kIac}), B({kIac, kIac}), ""},
        {"IAC IAC IAC DO ECHO", B({kIac, kIac, kIac, kDo, 1}), B({kIac}), B({kIac, kWont, 1})},
        {"IAC storm of commands", B({kIac, kNop, kIac, kIac, kIac, kGa, kIac, kWill, 1, kIac, kIac}),
         B({kIac, kIac}), B({kIac, kDont, 1})},
        // Cut off by the end of the block: held back for the next one, never text.
        {"WILL cut off", B({'A', kIac, kWill}), "A", ""},
        {"query cut off, CR LF and NUL inside it", B({'\r', 0, kIac, kSb, 24, '\r', 0}), " ", ""},
        {"five bytes of query", "A" + query.substr(0, 5), "A", ""},
        // Other subnegotiations are dropped through their IAC SE.
        {"NAWS subnegotiation", B({'A', kIac, kSb, 31, 0, 80, 0, 24, kIac, kSe, 'B'}), "AB", ""},
        {"empty subnegotiation", B({kIac, kSb, kIac, kSe, 'A', 'B'}), "AB", ""},
        {"escaped IAC inside", B({kIac, kSb, 31, kIac, kIac, kSe, 'x', kIac, kSe, 'B'}), "B", ""},
        {"terminal type IS from the host", B({kIac, kSb, 24, 0, 'V', 'T', kIac, kSe, 'C'}), "C", ""},
        {"subnegotiation not closed", B({'A', kIac, kSb, 31, 0, 80, '\r', 0}), "A", ""},
        {"closing IAC cut off", B({'A', kIac, kSb, 31, 0, 80, kIac}), "A", ""},
        {"short closed subnegotiation at the end", B({'A', kIac, kSb, 5, kIac, kSe}), "A", ""},
        {"commands inside a subnegotiation are its bytes",
         B({kIac, kSb, 31, kIac, kDo, 1, kIac, kAyt, kIac, kSb, 'x', kIac, kSe, 'B'}), "B", ""},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEvents events;
        const Filtered f = strip(c.in, events);
        // Holds for the cut-off inputs too: a block that ends inside a command is not a failure,
        // only an answer that could not be sent is.
        EXPECT_TRUE(f.result);
        EXPECT_EQ(f.data, c.out);
        EXPECT_EQ(events.sent, c.sent);
        EXPECT_EQ(events.goAheadSuppressed, c.goAheadSuppressed);
    }
}

// With no input the NUL goes to index 0, the only slot before the guard bytes, and strip checks
// both.
TEST(StripProtocolData, EmptyBlockStaysEmpty) {
    RecordingEvents events;
    const Filtered f = strip("", events);
    EXPECT_TRUE(f.result);
    EXPECT_EQ(f.data, "");
}

// The stream in pieces through one state, and the same stream in one block.
struct Pieces {
    std::string text;
    // One recorder for the whole stream, so answers and trace lines add up in order across the
    // pieces.
    RecordingEvents events;
};

// Each piece gets a buffer of its own, so what the filter knows of an earlier piece can only come
// from `state`. This is how successive receives look to it.
Pieces stripPieces(const std::vector<std::string>& pieces) {
    Pieces out;
    TelnetReceiveState state;
    for (const std::string& piece : pieces) {
        std::vector<char> buffer(piece.begin(), piece.end());
        // Room for the NUL, which needs a slot past the data when the whole piece is kept or the
        // piece is empty.
        buffer.push_back('#');
        int length = static_cast<int>(piece.size());
        EXPECT_TRUE(StripProtocolData(buffer.data(), length, out.events, state));
        // `length` is now the kept length. A piece that holds only the start of a command adds
        // nothing here.
        out.text.append(buffer.data(), static_cast<std::size_t>(length));
    }
    return out;
}

// The entry and exit lines come once per call, so a stream in three pieces has three pairs of them
// and the same stream in one block has one. Without them the two traces must be equal.
std::vector<std::string> withoutBlockLines(const std::vector<std::string>& traces) {
    std::vector<std::string> out;
    for (const std::string& line : traces) {
        if (line.find("CTelnetComm::StripProtocolData") == std::string::npos) out.push_back(line);
    }
    return out;
}

// `text`, `sent` and the count are totals over all the pieces, and do not say which piece produced
// what.
struct CutCase {
    const char* name;
    std::vector<std::string> pieces;
    std::string text;
    std::string sent;
    int goAheadSuppressed = 0;
};

// TCP may cut a command anywhere: the end of one receive holds its start,
// the next its rest. It is answered and traced once, as when it came whole.
TEST(StripProtocolData, FinishesACommandCutByTheEndOfAReceive) {
    const std::string query(kTerminalTypeQuery);
    const std::string answer(kTerminalTypeAnswer);
    // In the last case the 1 that opens the second piece completes the WONT and is not text. The 0
    // after it is text again and becomes a blank, the two LFs are dropped and C stays, which gives
    // " C".
    const CutCase cases[] = {
        {"DO TERMINAL-TYPE cut after the IAC", {B({'A', kIac}), B({kDo, 24, 'B'})}, "AB", B({kIac, kWill, 24})},
        {"DO TERMINAL-TYPE cut before the option", {B({'A', kIac, kDo}), B({24, 'B'})}, "AB", B({kIac, kWill, 24})},
        {"DO SUPPRESS-GA cut", {B({kIac}), B({kDo}), B({3})}, "", "", 1},
        {"IAC IAC cut", {B({'A', kIac}), B({kIac, 'B'})}, B({'A', kIac, 'B'}), ""},
        {"GA cut", {B({'A', kIac}), B({kGa, 'B', '\n', '\n'})}, "AB", ""},
        {"AYT cut", {B({kIac}), B({kAyt})}, "", std::string(kAreYouThereAnswer)},
        {"an empty receive between", {B({kIac}), "", B({kDo, 1})}, "", B({kIac, kWont, 1})},
        {"query in three pieces", {query.substr(0, 2), query.substr(2, 3), query.substr(5)}, "", answer},
        {"query a byte a receive",
         {query.substr(0, 1), query.substr(1, 1), query.substr(2, 1), query.substr(3, 1), query.substr(4, 1),
          query.substr(5) + "X"},
         "X", answer},
        {"DO TERMINAL-TYPE and the query, cut in both",
         {B({kIac, kDo}), B({24}) + query.substr(0, 4), query.substr(4)}, "", B({kIac, kWill, 24}) + answer},
        {"NAWS over three receives", {B({'A', kIac, kSb, 31, 0}), B({80, 0, 24, kIac}), B({kSe, '\n', '\n', 'B'})},
         "AB", ""},
        {"escaped IAC inside a subnegotiation, cut between the two",
         {B({kIac, kSb, 31, kIac}), B({kIac, kSe, 'x', kIac, kSe, 'B'})}, "B", ""},
        {"a NUL and CR LF after a cut command", {B({kIac, kWont}), B({1, 0, '\n', '\n', 'C'})}, " C", ""},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Pieces cut = stripPieces(c.pieces);
        EXPECT_EQ(cut.text, c.text);
        EXPECT_EQ(cut.events.sent, c.sent);
        EXPECT_EQ(cut.events.goAheadSuppressed, c.goAheadSuppressed);
        std::string whole;
        for (const std::string& piece : c.pieces) whole += piece;
        // The joined stream must give the same text and the same command lines, so the expected
        // values describe the stream and not the place of the cut.
        const Pieces one = stripPieces({whole});
        EXPECT_EQ(one.text, c.text);
        EXPECT_EQ(withoutBlockLines(cut.events.traces), withoutBlockLines(one.events.traces));
    }
}

// A subnegotiation the host never closes: every receive is dropped as
// protocol, commands inside it included, while the state stays a few bytes;
// the trace says once that it has gone on too long. Its IAC SE ends it.
TEST(StripProtocolData, UnclosedSubnegotiationIsDroppedThroughItsEnd) {
    // Stops the build if the state grows past 16 bytes, which leaves no room in it for the dropped
    // bytes themselves.
    static_assert(sizeof(TelnetReceiveState) <= 16);
    std::vector<std::string> pieces{B({'A', kIac, kSb, 31})};
    // Inside the subnegotiation this reads as IAC DO, 1, IAC IAC and IAC AYT, so each copy ends on
    // a whole pair. That matters for the last piece: after an unpaired IAC its IAC SE would be
    // read as an escaped 255 and a plain SE. Outside a subnegotiation the DO and the AYT would be
    // answered.
    const std::string filler = "text\r\n" + B({0, kIac, kDo, 1, kIac, kIac, kIac, kAyt});
    std::string block;
    while (block.size() < 2000) block += filler;
    // The filler is 14 bytes, so a block is 143 copies or 2,002 bytes, and 500 of them make about
    // a million. The first block alone passes the 1024 bytes after which the trace complains.
    for (int n = 0; n < 500; ++n) pieces.push_back(block);
    pieces.push_back(B({kIac, kSe, 'B'}));
    const Pieces cut = stripPieces(pieces);
    EXPECT_EQ(cut.text, "AB");
    EXPECT_EQ(cut.events.sent, "");
    // The length line comes first, while the subnegotiation is still open, and must not be
    // repeated by the later blocks. The SB NAWS line comes only when it closes.
    EXPECT_EQ(withoutBlockLines(cut.events.traces),
              (std::vector<std::string>{"2 2 Rcvd:  SB longer than 1024 bytes, dropped through its IAC SE",
                                        "2 2 Rcvd:  SB NAWS"}));
}

// `sendsAllowed` is the number of answers that go out before the first one fails.
struct FailureCase {
    const char* name;
    std::string in;
    int sendsAllowed;
    std::string out;
    bool result;
};

// In "second answer" the one allowed send answers WILL 1 and A is kept. DO 1 is removed, its
// answer fails and the walk stops, so the CR and the last IAC DO 1 stay in the data as they came.
// In the AYT case the walk goes on instead, and the CR LF after it is still removed.
TEST(StripProtocolData, FailedAnswerEndsTheWalk) {
    const std::string query(kTerminalTypeQuery);
    const FailureCase cases[] = {
        // The option command is removed before its answer fails; the rest stays unfiltered.
        {"DO ECHO", B({'A', kIac, kDo, 1, '\r', '\n', 'B'}), 0, "A\r\nB", false},
        {"second answer", B({kIac, kWill, 1, 'A', kIac, kDo, 1, '\r', kIac, kDo, 1}), 1,
         B({'A', '\r', kIac, kDo, 1}), false},
        // The query is protocol even when its answer fails.
        {"terminal-type answer", "A" + query + "\r\n", 0, "A\r\n", false},
        // The AYT answer is not checked, and commands without an answer need no send.
        {"AYT", B({'A', kIac, kAyt, '\r', '\n', 'B'}), 0, "AB", true},
        {"no answer due", B({'A', kIac, kDont, 1, kIac, kDo, 3, kIac, kGa, '\n'}), 0, "A", true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEvents events;
        events.sendsAllowed = c.sendsAllowed;
        const Filtered f = strip(c.in, events);
        EXPECT_EQ(f.result, c.result);
        EXPECT_EQ(f.data, c.out);
    }
}

struct TraceCase {
    const char* name;
    std::string in;
    int sendsAllowed;
    std::vector<std::string> lines;   // between the entry and exit lines
    const char* exit;
};

// A "Sent" line is written even when the send fails, as "failed answer" shows with no sends
// allowed. Its second DO ECHO leaves no line because the walk has ended, and the exit line ends in
// (0). An undefined option has an empty name in the level 2 lines, so only the level 3 line gives
// its number.
TEST(StripProtocolData, TraceLines) {
    const TraceCase cases[] = {
        {"plain text", "AB\r\n", INT_MAX, {}, "Left CTelnetComm::StripProtocolData (1)"},
        {"DO ECHO", B({kIac, kDo, 1}), INT_MAX, {"2 2 Rcvd:  DO ECHO", "2 2 Sent:  WONT ECHO"},
         "Left CTelnetComm::StripProtocolData (1)"},
        {"NAOVTD keeps its blank", B({kIac, kWill, 15}), INT_MAX,
         {"2 2 Rcvd:  WILL NAOVTD ", "2 2 Sent:  DONT NAOVTD "}, "Left CTelnetComm::StripProtocolData (1)"},
        {"undefined option", B({kIac, kWill, 100}), INT_MAX,
         {"3 0 Host sent an undefined option (100)", "2 2 Rcvd:  WILL ", "2 2 Sent:  DONT "},
         "Left CTelnetComm::StripProtocolData (1)"},
        {"refusal", B({kIac, kWont, 24}), INT_MAX, {"2 2 Rcvd:  WONT TERMINAL-TYPE"},
         "Left CTelnetComm::StripProtocolData (1)"},
        {"query", std::string(kTerminalTypeQuery), INT_MAX,
         {"3 0 Rcvd:  IAC SB TERM-TYPE SEND IAC SE", "3 0 Sent:  IAC SB TERM-TYPE IS ANSI IAC SE"},
         "Left CTelnetComm::StripProtocolData (1)"},
        {"AYT", B({kIac, kAyt}), INT_MAX, {"3 0 Rcvd AYT", "2 2 Rcvd:  AYT "},
         "Left CTelnetComm::StripProtocolData (1)"},
        {"GA and a non-command", B({kIac, kGa, kIac, 'x'}), INT_MAX, {"2 2 Rcvd:  GA ", "2 2 Rcvd:  UNDEFINED "},
         "Left CTelnetComm::StripProtocolData (1)"},
        {"other subnegotiation", B({kIac, kSb, 31, 0, kIac, kSe, kIac, kSb, kIac, kSe, 'A', 'B'}), INT_MAX,
         {"2 2 Rcvd:  SB NAWS", "2 2 Rcvd:  SB "}, "Left CTelnetComm::StripProtocolData (1)"},
        {"failed answer", B({kIac, kDo, 1, kIac, kDo, 1}), 0, {"2 2 Rcvd:  DO ECHO", "2 2 Sent:  WONT ECHO"},
         "Left CTelnetComm::StripProtocolData (0)"},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEvents events;
        events.sendsAllowed = c.sendsAllowed;
        strip(c.in, events);
        std::vector<std::string> expected{"3 0 Entered CTelnetComm::StripProtocolData"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.push_back(std::string("3 1 ") + c.exit);
        // Compares the whole list, so an extra line or a changed order fails as well as a missing
        // one.
        EXPECT_EQ(events.traces, expected);
    }
}

// With tracing off the filter does the same and asks for no line (the
// recorder fails any line above its verbosity).
TEST(StripProtocolData, VerbosityLimitsTheLinesNotTheWork) {
    const std::string in = B({'A', '\r', kIac, kDo, 1, kIac, kWill, 100, kIac, kAyt, kIac, kGa, 'B'});
    for (int verbosity : {0, 2}) {
        SCOPED_TRACE(verbosity);
        RecordingEvents events;
        events.verbosity = verbosity;
        const Filtered f = strip(in, events);
        EXPECT_EQ(f.data, "AB");
        EXPECT_EQ(events.sent, B({kIac, kWont, 1, kIac, kDont, 100}) + std::string(kAreYouThereAnswer));
        // At level 2 the DO and the WILL give a "Rcvd" and a "Sent" line each, and AYT and GA one
        // each: 2 + 2 + 1 + 1 = 6. The entry and exit lines, the undefined-option line and "Rcvd
        // AYT" are level 3 and must not be asked for.
        EXPECT_EQ(events.traces.size(), verbosity == 0 ? 0u : 6u);
    }
}

TEST(SendOption, BytesAndTraceLine) {
    struct Case {
        std::uint8_t command;
        // An int, so that -1 can stand for a command without an option byte and stay apart from
        // 255, which is a real option here. GA with -1 sends two bytes, DO with 255 sends three.
        int option;
        std::string bytes;
        const char* line;
    };
    const Case cases[] = {
        {kGa, -1, B({kIac, kGa}), "2 2 Sent:  GA "},
        {kDont, 1, B({kIac, kDont, 1}), "2 2 Sent:  DONT ECHO"},
        {kWill, 3, B({kIac, kWill, 3}), "2 2 Sent:  WILL SUPPRESS-GA"},
        {kWont, 100, B({kIac, kWont, 100}), "2 2 Sent:  WONT "},
        {kDo, 255, B({kIac, kDo, 255}), "2 2 Sent:  DO EXOPL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingEvents events;
        EXPECT_TRUE(SendOption(c.command, c.option, events));
        EXPECT_EQ(events.sent, c.bytes);
        EXPECT_EQ(events.traces, std::vector<std::string>{c.line});
    }
    RecordingEvents failing;
    failing.sendsAllowed = 0;
    EXPECT_FALSE(SendOption(kGa, -1, failing));
}

// The commands are 3, 3 and 2 bytes long, which gives the sums 0, 3, 6 and 8. The result is true
// only when all three went out.
TEST(SendOpeningNegotiation, EachCommandOnlyAfterTheOneBefore) {
    const std::string all = B({kIac, kDont, 1, kIac, kWill, 3, kIac, kGa});
    const std::size_t sentAfter[] = {0, 3, 6, 8};   // bytes out when that many sends succeed
    for (int allowed = 0; allowed <= 3; ++allowed) {
        SCOPED_TRACE(allowed);
        RecordingEvents events;
        events.sendsAllowed = allowed;
        EXPECT_EQ(SendOpeningNegotiation(events), allowed == 3);
        EXPECT_EQ(events.sent, all.substr(0, sentAfter[allowed]));
        // The recorder refuses every send after the first failure, so the bytes alone cannot show
        // that the later commands were not tried. The trace can: the failed command still leaves
        // its line, so with one send allowed there are two lines and not three. With all three
        // sent there is no failed one to add, hence the limit of 3.
        EXPECT_EQ(events.traces.size(), static_cast<std::size_t>(std::min(allowed + 1, 3)));
    }
}

}  // namespace
}  // namespace plover
