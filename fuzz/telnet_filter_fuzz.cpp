// The receive filter over a stream cut into receives. The first bytes of the
// input choose the cutting, how many answers may be sent before a send fails,
// and the trace level; the rest is the stream the host sent. The filter, in
// one block and in pieces through one state, must give what the reference
// walk gives: the same text, answers, go-ahead notes, trace lines and result.
// When every answer went out, the text must also be exactly the stream's data
// bytes, as a separate labelling of the stream finds them: no byte the host
// sent as protocol may reach it.
#include "../comm/tests/telnet_reference_walk.h"

#include "comm/telnet/telnet_filter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using plover::testing::FilterInPieces;
using plover::testing::LoggingEvents;
using plover::testing::ReferenceWalk;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// The data bytes of the stream, by the Telnet rules alone (RFC 854): IAC IAC
// is one data byte 255; IAC WILL/WONT/DO/DONT take one option byte; IAC SB
// runs through IAC SE, each IAC inside it taking the byte after it; any other
// IAC takes one byte. A command cut off by the end of the stream is protocol
// too. Then CR and LF are dropped and NUL is a blank.
std::string dataBytes(std::string_view s) {
    const auto at = [s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = at(i);
        if (c != 255) {
            if (c != '\r' && c != '\n') out.push_back(c == 0 ? ' ' : static_cast<char>(c));
            ++i;
            continue;
        }
        if (i + 1 >= s.size()) break;
        const unsigned char command = at(i + 1);
        if (command == 255) {
            out.push_back(static_cast<char>(255));
            i += 2;
        } else if (command >= 251) {
            i += 3;
        } else if (command == 250) {
            std::size_t j = i + 2;
            while (j + 1 < s.size() && !(at(j) == 255 && at(j + 1) == 240)) j += at(j) == 255 ? 2 : 1;
            i = j + 2;
        } else {
            i += 2;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Byte 0: how many cuts (low 3 bits), how many answers go out before a
    // send fails (next 3 bits; 7: all), the trace level (top 2 bits: 4, 3, 2
    // or 0). Then one byte per cut, spread over the stream's length.
    const std::size_t cutCount = data[0] & 7u;
    const int sendsCode = (data[0] >> 3) & 7;
    const int verbosity = std::array<int, 4>{4, 3, 2, 0}[data[0] >> 6];
    if (size < 1 + cutCount) return 0;
    const std::string_view stream(reinterpret_cast<const char*>(data + 1 + cutCount), size - 1 - cutCount);
    std::vector<std::size_t> cuts;
    for (std::size_t k = 0; k < cutCount; ++k) cuts.push_back(stream.size() * data[1 + k] / 255);
    std::sort(cuts.begin(), cuts.end());

    LoggingEvents fresh;
    fresh.verbosity = verbosity;
    fresh.sendsAllowed = sendsCode == 7 ? INT_MAX : sendsCode;

    LoggingEvents refEvents = fresh;
    std::string ref(stream);
    const bool refResult = ReferenceWalk(ref, refEvents).run();

    LoggingEvents wholeEvents = fresh;
    plover::TelnetReceiveState wholeState;
    const auto whole = FilterInPieces(stream, {}, wholeEvents, wholeState);
    check(whole.result == refResult);
    check(whole.text == ref);
    check(wholeEvents.log == refEvents.log);

    LoggingEvents pieceEvents = fresh;
    plover::TelnetReceiveState pieceState;
    const auto pieces = FilterInPieces(stream, cuts, pieceEvents, pieceState);
    check(pieces.result == refResult);
    check(pieceEvents.withoutBlockLines() == refEvents.withoutBlockLines());
    if (refResult) {
        check(pieces.text == ref);
        check(ref == dataBytes(stream));
    } else {
        // The read gives up after the block whose answer failed.
        check(ref.compare(0, pieces.text.size(), pieces.text) == 0);
    }
    return 0;
}
