// The framing of a host reply across polls: what the transport's Read does
// with each filtered block (telnet_filter.h) to decide whether the reply is
// complete.
//
// The host sends no length header, so a reply is gathered by a sequence of
// Read calls into one ReplyAccumulator. Each call appends its block, gives the
// caller the whole text gathered so far (from its first byte) and answers 0
// when the reply is complete, 1000 while it is not. Complete means: one of the
// caller's end-of-message markers occurs in the text, or the text has filled
// the caller's buffer, or, when the caller gave no marker, a receive brought
// only protocol bytes after some text had arrived (the host has stalled).
//
// The marker string holds one or more markers separated by "^"; they are
// tried in order and the first one found ends the reply. Only its first 99
// characters are split; empty pieces are skipped.
//
// Rules: the transport empties the accumulator when the wait screen starts an
// operation, never in between; a read that does not go through the wait
// screen continues the text of the read before it. The caller's buffer holds
// at least `length` + 1 bytes; at most `length` bytes and a NUL are written to
// it (nothing at all when `length` is negative). On 0 the transport clears its
// data-ready flag.
//
// Bounds: reads that continue a complete reply (a host that keeps sending
// with no marker) must not grow the accumulator without end. A complete reply
// keeps at most the caller's `length` bytes plus the marker string: the rest
// could never be given to this caller. A pending reply is always shorter than
// that already. So between reads the text is at most 32,767 bytes plus the
// marker string; a later read with a larger buffer does not get back what an
// earlier, smaller one could not take. The count of bytes received stops at
// kReplyCountLimit, far above any buffer, so it never overflows and every
// comparison with a length keeps its meaning.
#pragma once

#include "comm/telnet/telnet_events.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plover {

// Where the count of bytes received stops (1 GiB).
inline constexpr std::int32_t kReplyCountLimit = 1 << 30;

struct ReplyAccumulator {
    std::string text;          // the reply so far (cut after a found marker)
    std::int32_t length = 0;   // the filtered bytes received since the last Clear, up to kReplyCountLimit
    bool endedOnMarker = false;   // the reply completed on one of its markers
    // The end of the last reply that filled its buffer without a marker, and
    // the markers it was read for: a marker begun there may end in the next
    // reply read for the same markers. Kept by Clear, never given to a caller.
    std::string carried;
    std::string carriedMarkers;

    void Clear() {
        text.clear();
        length = 0;
        endedOnMarker = false;
    }
    // A new connection: nothing of the old one's text counts.
    void Forget() {
        Clear();
        carried.clear();
        carriedMarkers.clear();
    }
};

// Framing status values, as Read returns them.
inline constexpr std::int32_t kReadComplete = 0;
inline constexpr std::int32_t kReadPending = 1000;

// Appends the filtered block, copies the text to the caller's buffer, looks
// for the markers, writes the trace lines of those steps and returns
// kReadComplete or kReadPending.
//
// Finding a marker cuts the text just after it, and a full buffer without a
// marker cuts it to `length` bytes and appends the whole marker string;
// neither changes `length`, nor what the caller was given: bytes of the block
// after the marker are in the caller's buffer too.
//
// A marker cut in two by the end of a full buffer is found when the next
// reply read for the same markers brings its rest: that reply completes just
// after it (the caller, who was given the first part before, sees the rest
// at the start of its buffer). So a caller that reads on through a long text
// with a window of the last (longest marker - 1) bytes misses no marker, as
// long as no receive brings more than its buffer has room for (the
// transport's Read sees to that).
//
// While events.HidesHostText() the trace lines that carry the host's text
// show kHiddenText instead.
std::int32_t FrameReply(ReplyAccumulator& reply, std::string_view filteredBlock, char* callerBuffer,
                        std::int16_t length, std::string_view markers, TelnetEvents& events);

}  // namespace plover
