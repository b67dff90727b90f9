// The reply framing over a sequence of polls with arbitrary markers, buffer
// lengths and blocks. Input: the caller's length (2 bytes, little-endian,
// signed), a flags byte, the marker string's length (1 byte) and the marker
// string, then blocks, each a 2-byte length and its bytes (a short last one
// takes what is left).
// Flags: bit 0 traces every line; bit 1 lets each block's length's top bit
// start a fresh reply (the wait screen's Clear); bit 2 lets the caller's
// length change per block (its low byte comes from the block's length).
//
// Invariants after every poll: the status is 0 or 1000; nothing is written
// past length + 1 bytes of the caller's buffer, and what is written is a
// prefix of the text gathered so far, NUL-terminated, as long as the caller
// could be given; the accumulator keeps no more than the caller's length and
// the marker string (the largest length of the reply so far when it changes);
// the count of bytes received never overflows.
#include "comm/telnet/reply_framing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

class Events : public plover::TelnetEvents {
public:
    bool tracing = false;
    std::size_t lines = 0;

    bool SendExc(std::string_view) override {
        __builtin_trap();   // the framing sends nothing
    }
    bool Tracing(int) const override { return tracing; }
    void Trace(int, int, std::string_view text) override { lines += text.size() > 0; }
    void SetGoAheadSuppressed() override { __builtin_trap(); }
};

constexpr char kGuard = '\x5a';
constexpr std::size_t kGuardBytes = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::int16_t length = static_cast<std::int16_t>(data[0] | (data[1] << 8));
    const std::uint8_t flags = data[2];
    const std::size_t markerSize = std::min<std::size_t>(data[3], size - 4);
    const std::string markers(reinterpret_cast<const char*>(data + 4), markerSize);
    std::size_t at = 4 + markerSize;

    Events events;
    events.tracing = (flags & 1) != 0;
    plover::ReplyAccumulator reply;
    std::int64_t received = 0;        // since the last Clear, uncapped
    std::size_t largestRoom = 0;      // the largest caller's length since the last Clear
    std::vector<char> buffer;

    while (at < size) {
        std::size_t blockSize = data[at];
        if (at + 1 < size) blockSize |= static_cast<std::size_t>(data[at + 1]) << 8;
        const bool clear = (flags & 2) != 0 && (blockSize & 0x8000) != 0;
        if ((flags & 4) != 0) length = static_cast<std::int16_t>((length & ~0xff) | (blockSize & 0xff));
        blockSize &= 0x7fff;
        at = std::min(at + 2, size);
        blockSize = std::min(blockSize, size - at);
        const std::string_view block(reinterpret_cast<const char*>(data + at), blockSize);
        at += blockSize;

        if (clear) {
            reply.Clear();
            received = 0;
            largestRoom = 0;
        }
        const std::size_t room = static_cast<std::size_t>(std::max<std::int16_t>(length, 0));
        largestRoom = std::max(largestRoom, room);
        const std::string gathered = reply.text + std::string(block);
        received += static_cast<std::int64_t>(block.size());

        buffer.assign(room + 1 + kGuardBytes, kGuard);
        const std::int32_t status = plover::FrameReply(reply, block, buffer.data(), length, markers, events);

        check(status == plover::kReadComplete || status == plover::kReadPending);
        for (std::size_t i = room + 1; i < buffer.size(); ++i) check(buffer[i] == kGuard);
        if (length >= 0) {
            const std::size_t given = std::min({static_cast<std::size_t>(std::min<std::int64_t>(received, plover::kReplyCountLimit)),
                                                room, gathered.size()});
            check(std::memcmp(buffer.data(), gathered.data(), given) == 0);
            check(buffer[given] == '\0');
        } else {
            for (char c : buffer) check(c == kGuard);
        }
        check(reply.length >= 0 && reply.length <= plover::kReplyCountLimit);
        check(reply.length == std::min<std::int64_t>(received, plover::kReplyCountLimit));
        check(reply.text.size() <= largestRoom + markers.size());
    }
    return 0;
}
