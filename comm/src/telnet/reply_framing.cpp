#include "comm/telnet/reply_framing.h"

#include <algorithm>
#include <cstring>

namespace plover {
namespace {

constexpr std::size_t kMarkerSplitLimit = 99;
static_assert(kReplyCountLimit > 0x7fff + 2000, "above any caller's length plus one receive");
constexpr std::string_view kAddingEom = "Adding EOM & terminating read";

// Text shown through a "%s": up to its first NUL, if any.
std::string_view asCString(std::string_view text) {
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

void tracePlain(TelnetEvents& events, int level, std::string_view head, std::string_view value,
                std::string_view tail = {}) {
    if (!events.Tracing(level)) return;
    std::string line;
    line.reserve(head.size() + value.size() + tail.size());
    line.append(head).append(value).append(tail);
    events.Trace(level, kTracePlain, line);
}

// The marker pieces in order (empty ones skipped), from the first 99
// characters of the marker string.
template <typename Each>
void forEachPiece(std::string_view markers, Each each) {
    std::string_view rest = markers.substr(0, kMarkerSplitLimit);
    while (!rest.empty()) {
        const std::size_t caret = std::min(rest.find('^'), rest.size());
        const std::string_view piece = rest.substr(0, caret);
        rest.remove_prefix(std::min(caret + 1, rest.size()));
        if (!piece.empty() && each(piece)) return;
    }
}

// Where a piece that begins in `before` (the end of the last reply) ends in
// the text, or npos.
std::size_t endAcross(std::string_view before, std::string_view text, std::string_view piece) {
    if (before.empty() || piece.size() < 2) return std::string::npos;
    std::string joined(before);
    joined.append(text.substr(0, std::min(text.size(), piece.size() - 1)));
    const std::size_t at = joined.find(piece);
    if (at == std::string::npos || at + piece.size() <= before.size()) return std::string::npos;
    return at + piece.size() - before.size();
}

// Tries each marker piece in order; on the first found, cuts the text after it.
bool findMarker(ReplyAccumulator& reply, std::string_view markers, TelnetEvents& events) {
    const std::string_view before =
        reply.carriedMarkers == markers ? std::string_view(reply.carried) : std::string_view();
    bool found = false;
    forEachPiece(markers, [&](std::string_view piece) {
        std::size_t end = endAcross(before, reply.text, piece);
        if (end == std::string::npos) {
            const std::size_t at = reply.text.find(piece);
            if (at != std::string::npos) end = at + piece.size();
        }
        if (end != std::string::npos) {
            reply.text.resize(end);
            tracePlain(events, 4, "Found \"", piece, "\", terminating read...");
            return found = true;
        }
        tracePlain(events, 4, "Didn't find \"", piece, "\"");
        return false;
    });
    return found;
}

// The end of a full buffer that a marker may have begun in: the longest
// piece's length less one.
void carryEnd(ReplyAccumulator& reply, std::string_view given, std::string_view markers) {
    std::size_t longest = 0;
    forEachPiece(markers, [&](std::string_view piece) {
        longest = std::max(longest, piece.size());
        return false;
    });
    const std::size_t keep = std::min(given.size(), longest > 0 ? longest - 1 : 0);
    reply.carried.assign(given.substr(given.size() - keep));
    reply.carriedMarkers.assign(markers);
}

void forgetCarried(ReplyAccumulator& reply) {
    reply.carried.clear();
    reply.carriedMarkers.clear();
}

// What the caller's buffer is given of the text. The gathered count can
// exceed the text once a marker has cut it (a read that continues an earlier
// one), so the copy is bounded by the text too.
std::size_t given(const ReplyAccumulator& reply, std::int16_t length) {
    if (length < 0) return 0;
    return std::min({static_cast<std::size_t>(std::max(reply.length, 0)), static_cast<std::size_t>(length),
                     reply.text.size()});
}

}  // namespace

std::int32_t FrameReply(ReplyAccumulator& reply, std::string_view filteredBlock, char* callerBuffer,
                        std::int16_t length, std::string_view markers, TelnetEvents& events) {
    const auto received = static_cast<std::int32_t>(std::min<std::size_t>(filteredBlock.size(), kReplyCountLimit));
    reply.length = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{reply.length} + received, kReplyCountLimit));
    if (events.Tracing(3)) {
        events.Trace(3, kTracePlain,
                     "After StripProtocol, read " + std::to_string(received) + " bytes, " +
                         std::to_string(reply.length) + " for current read...");
    }

    reply.text.append(filteredBlock);
    const bool hidden = events.HidesHostText();
    tracePlain(events, 3, "pszMsg = ", hidden ? kHiddenText : asCString(filteredBlock));
    tracePlain(events, 3, "Buffer = ", hidden ? kHiddenText : asCString(reply.text));

    if (length >= 0) {
        const std::size_t count = given(reply, length);
        std::memcpy(callerBuffer, reply.text.data(), count);
        callerBuffer[count] = '\0';
    }

    // What a caller with this buffer could ever be given. A read still
    // pending has gathered less than that, so only a complete reply is cut.
    const std::size_t room = static_cast<std::size_t>(std::max<std::int16_t>(length, 0));
    const auto keepAtMost = [&](std::size_t size) {
        if (reply.text.size() > size) reply.text.resize(size);
    };

    if (!markers.empty()) {
        if (findMarker(reply, markers, events)) {
            keepAtMost(room + markers.size());
            reply.endedOnMarker = true;
            forgetCarried(reply);
            return kReadComplete;
        }
        if (std::int64_t{reply.length} < std::int64_t{length} - static_cast<std::int64_t>(markers.size())) {
            return kReadPending;
        }
        tracePlain(events, 4, "Buffer full, ", kAddingEom);
        // The reply ends where the buffer does, and the marker after it.
        keepAtMost(room);
        carryEnd(reply, std::string_view(reply.text).substr(0, given(reply, length)), markers);
        reply.text.append(markers);
        return kReadComplete;
    }

    forgetCarried(reply);
    tracePlain(events, 4, "No EOM", {});
    if (reply.length >= length) {
        tracePlain(events, 3, "Buffer full, ", kAddingEom);
        keepAtMost(room);
        return kReadComplete;
    }
    if (reply.length > 0 && received == 0) {
        tracePlain(events, 3, "Read stalled, ", kAddingEom);
        return kReadComplete;
    }
    return kReadPending;
}

}  // namespace plover
