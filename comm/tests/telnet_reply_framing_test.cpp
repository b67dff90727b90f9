// Framing a reply across polls: when it is complete, what the caller's buffer
// holds, what stays in the accumulator, and the trace of each poll.
#include "comm/telnet/reply_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plover {
namespace {

class TraceRecorder : public TelnetEvents {
public:
    std::vector<std::string> traces;   // "<level> <kind> <text>"

    bool SendExc(std::string_view) override {
        ADD_FAILURE() << "framing sends nothing";
        return false;
    }
    bool Tracing(int) const override { return true; }
    void Trace(int level, int kind, std::string_view text) override {
        traces.push_back(std::to_string(level) + " " + std::to_string(kind) + " " + std::string(text));
    }
    void SetGoAheadSuppressed() override { ADD_FAILURE() << "framing negotiates nothing"; }
};

// One reply gathered over polls into a caller's buffer of `length` + 1 bytes,
// followed by guard bytes that must stay untouched.
class Reader {
public:
    static constexpr char kGuard = '\x7f';

    Reader(std::int16_t length, std::string markers) : length_(length), markers_(std::move(markers)) {}

    std::int32_t poll(std::string_view block) {
        events.traces.clear();
        buffer_.assign(static_cast<std::size_t>(std::max<int>(length_ + 1, 0)) + 8, kGuard);
        return FrameReply(reply, block, buffer_.data(), length_, markers_, events);
    }

    // What the caller was given: the bytes before the NUL that ends the
    // written part. Nothing may be written past length + 1 bytes.
    std::string given() const {
        const std::size_t limit = static_cast<std::size_t>(std::max<int>(length_ + 1, 0));
        for (std::size_t i = limit; i < buffer_.size(); ++i) EXPECT_EQ(buffer_[i], kGuard) << "past the buffer at " << i;
        std::size_t end = limit;
        while (end > 0 && buffer_[end - 1] == kGuard) --end;
        if (end == 0) return "<nothing written>";
        EXPECT_EQ(buffer_[end - 1], '\0') << "no NUL after the copied text";
        return std::string(buffer_.data(), end - 1);
    }

    // The lines after the first three of a poll (counts, block, accumulator).
    std::vector<std::string> decisionLines() const {
        if (events.traces.size() < 3) return {"<missing lines>"};
        return {events.traces.begin() + 3, events.traces.end()};
    }

    ReplyAccumulator reply;
    TraceRecorder events;

private:
    std::int16_t length_;
    std::string markers_;
    std::vector<char> buffer_;
};

const std::string kFull = "Buffer full, Adding EOM & terminating read";
const std::string k97 = std::string(97, 'a');

struct MarkerCase {
    const char* name;
    std::string markers;
    std::int16_t length;
    std::vector<std::string> blocks;
    std::vector<std::int32_t> statuses;
    std::string given;                       // after the last poll
    std::string text;                        // the accumulator after the last poll
    std::vector<std::string> decisions;      // the last poll's decision lines
};

TEST(FrameReply, CompletesOnMarkerFullBufferOrStall) {
    const MarkerCase cases[] = {
        {"marker found, bytes after it still given", "~E", 100, {"abc~Edef"}, {0}, "abc~Edef", "abc~E",
         {"4 2 Found \"~E\", terminating read..."}},
        {"gathered over polls", "~E", 100, {"ab", "c~", "Ex"}, {1000, 1000, 0}, "abc~Ex", "abc~E",
         {"4 2 Found \"~E\", terminating read..."}},
        {"empty pieces skipped", "^~E^^XX^", 100, {"..XX.."}, {0}, "..XX..", "..XX",
         {"4 2 Didn't find \"~E\"", "4 2 Found \"XX\", terminating read..."}},
        {"only carets: no pieces, still short", "^^^", 100, {"abc"}, {1000}, "abc", "abc", {}},
        {"only carets: no pieces, full", "^^^", 5, {"abc"}, {0}, "abc", "abc^^^", {"4 2 " + kFull}},
        {"only the second piece occurs", "A^B", 100, {"xxBxx"}, {0}, "xxBxx", "xxB",
         {"4 2 Didn't find \"A\"", "4 2 Found \"B\", terminating read..."}},
        {"first piece wins over an earlier second", "A^B", 100, {"xBxAx"}, {0}, "xBxAx", "xBxA",
         {"4 2 Found \"A\", terminating read..."}},
        {"marker across polls", "~E", 100, {"ab~", "E"}, {1000, 0}, "ab~E", "ab~E",
         {"4 2 Found \"~E\", terminating read..."}},
        {"buffer full without marker", "~E", 10, {"1234", "5678"}, {1000, 0}, "12345678", "12345678~E",
         {"4 2 Didn't find \"~E\"", "4 2 " + kFull}},
        {"one byte short of full", "~E", 10, {"1234567"}, {1000}, "1234567", "1234567", {"4 2 Didn't find \"~E\""}},
        {"only the first 99 characters are split", k97 + "^ZY", 200, {"xZ"}, {0}, "xZ", "xZ",
         {"4 2 Didn't find \"" + k97 + "\"", "4 2 Found \"Z\", terminating read..."}},
        {"the whole marker string counts for full", k97 + "^ZY", 105, {"12345"}, {0}, "12345", "12345" + k97 + "^ZY",
         {"4 2 Didn't find \"" + k97 + "\"", "4 2 Didn't find \"Z\"", "4 2 " + kFull}},
        {"no marker: text then a poll of protocol only", "", 100, {"abc", ""}, {1000, 0}, "abc", "abc",
         {"4 2 No EOM", "3 2 Read stalled, Adding EOM & terminating read"}},
        {"no marker: protocol only before any text", "", 100, {""}, {1000}, "", "", {"4 2 No EOM"}},
        {"no marker: text keeps coming", "", 100, {"abc", "d"}, {1000, 1000}, "abcd", "abcd", {"4 2 No EOM"}},
        {"no marker: buffer full", "", 3, {"abc"}, {0}, "abc", "abc", {"4 2 No EOM", "3 2 " + kFull}},
        // A complete reply keeps no more than the caller's length and the marker string.
        {"reply longer than the buffer", "", 4, {"abcdefgh"}, {0}, "abcd", "abcd", {"4 2 No EOM", "3 2 " + kFull}},
        {"marker found past the caller's length", "~E", 4, {"ab~Ecdef"}, {0}, "ab~E", "ab~E",
         {"4 2 Found \"~E\", terminating read..."}},
        {"marker beyond the caller's length", "~E", 4, {"abcdef~E"}, {0}, "abcd", "abcdef",
         {"4 2 Found \"~E\", terminating read..."}},
        {"full buffer, the reply cut to it before the marker", "~E", 4, {"abcdefgh"}, {0}, "abcd", "abcd~E",
         {"4 2 Didn't find \"~E\"", "4 2 " + kFull}},
        // The marker added on a full buffer is part of the text a continued read gives.
        {"continued read after a full buffer", "~E", 4, {"abc", "defgh"}, {0, 0}, "abc~", "abc~E",
         {"4 2 Found \"~E\", terminating read..."}},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader(c.length, c.markers);
        ASSERT_EQ(c.blocks.size(), c.statuses.size());
        for (std::size_t i = 0; i < c.blocks.size(); ++i) {
            EXPECT_EQ(reader.poll(c.blocks[i]), c.statuses[i]) << "poll " << i;
        }
        EXPECT_EQ(reader.given(), c.given);
        EXPECT_EQ(reader.reply.text, c.text);
        EXPECT_EQ(reader.decisionLines(), c.decisions);
    }
}

TEST(FrameReply, TraceOfAPoll) {
    Reader reader(100, "~E");
    reader.poll("abc");
    EXPECT_EQ(reader.events.traces, (std::vector<std::string>{
                                        "3 2 After StripProtocol, read 3 bytes, 3 for current read...",
                                        "3 2 pszMsg = abc",
                                        "3 2 Buffer = abc",
                                        "4 2 Didn't find \"~E\"",
                                    }));
    // A cut-off command left in the block can carry a NUL: the lines show the
    // text up to it, the reply keeps every byte.
    reader.poll(std::string("d\0e", 3));
    EXPECT_EQ(reader.events.traces, (std::vector<std::string>{
                                        "3 2 After StripProtocol, read 3 bytes, 6 for current read...",
                                        "3 2 pszMsg = d",
                                        "3 2 Buffer = abcd",
                                        "4 2 Didn't find \"~E\"",
                                    }));
    EXPECT_EQ(reader.given(), std::string("abcd\0e", 6));
    EXPECT_EQ(reader.reply.length, 6);
}

// A read that does not go through the wait screen continues the text of the
// one before, which the found marker has cut: the caller is given that text,
// never bytes beyond it.
TEST(FrameReply, ContinuedReadAfterACutGivesOnlyTheText) {
    Reader reader(100, "~E");
    EXPECT_EQ(reader.poll("ab~Ecdef"), 0);
    EXPECT_EQ(reader.poll("XY"), 0);
    EXPECT_EQ(reader.reply.length, 10);
    EXPECT_EQ(reader.reply.text, "ab~E");
    EXPECT_EQ(reader.given(), "ab~EXY");
}

// A host that keeps sending with no marker, read by direct reads that each
// continue the one before: the accumulator stays within the caller's buffer
// and the marker string, and each read still gives the reply's first bytes.
TEST(FrameReply, ContinuedReadsWithoutAMarkerStayBounded) {
    const std::string block = std::string(1999, 'x') + "~";
    for (const std::string markers : {"", "~E", "A^B^~"}) {
        SCOPED_TRACE(markers);
        Reader reader(10, markers);
        for (int n = 0; n < 2000; ++n) {
            ASSERT_EQ(reader.poll(block), 0) << "poll " << n;
            ASSERT_LE(reader.reply.text.size(), 10 + markers.size()) << "poll " << n;
        }
        EXPECT_EQ(reader.given(), "xxxxxxxxxx");
        EXPECT_EQ(reader.reply.length, 2000 * 2000);
    }
}

// The count of bytes received stops short of overflowing, and a full buffer
// is still full past 2 GiB.
TEST(FrameReply, ReceivedCountStopsAtItsLimit) {
    for (const std::string markers : {"", "~E"}) {
        SCOPED_TRACE(markers);
        Reader reader(10, markers);
        reader.reply.length = kReplyCountLimit - 5;
        EXPECT_EQ(reader.poll("abcdefghijkl"), 0);
        EXPECT_EQ(reader.reply.length, kReplyCountLimit);
        EXPECT_EQ(reader.poll("mn"), 0);
        EXPECT_EQ(reader.reply.length, kReplyCountLimit);
        EXPECT_EQ(reader.given(), "abcdefghij");
    }
}

TEST(FrameReply, ClearStartsAFreshReply) {
    Reader reader(100, "~E");
    reader.poll("old~E");
    reader.reply.Clear();
    EXPECT_EQ(reader.poll("new"), 1000);
    EXPECT_EQ(reader.given(), "new");
    EXPECT_EQ(reader.reply.length, 3);
}

TEST(FrameReply, NegativeLengthWritesNothing) {
    Reader reader(-1, "");
    EXPECT_EQ(reader.poll("abc"), 0);
    EXPECT_EQ(reader.given(), "<nothing written>");
}

}  // namespace
}  // namespace plover
