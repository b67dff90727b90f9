// The one-pass filter against the plain walk of telnet_reference_walk.h, on
// many random streams, in one block and cut into pieces: same bytes, result,
// sends, go-ahead notes and trace lines, in order.
#include "telnet_reference_walk.h"

#include "comm/telnet/telnet_filter.h"
#include "comm/telnet/telnet_protocol.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace plover {
namespace {

using testing::FilterInPieces;
using testing::LoggingEvents;
using testing::ReferenceWalk;

// Blocks rich in what the filter must decide about: CR, LF, NUL, IAC and the
// commands, the options we treat specially, and whole commands and
// subnegotiations dropped in whole or cut by the end of the block.
class BlockMaker {
public:
    explicit BlockMaker(std::uint32_t seed) : rng_(seed) {}

    std::string block() {
        const int size = pick(10) == 0 ? pick(2001) : pick(48);
        density_ = pick(9);   // from plain text to nothing but special bytes
        std::string b;
        while (static_cast<int>(b.size()) < size) {
            switch (density_ == 0 ? 3 : pick(12)) {
            case 0:
                b += kTerminalTypeQuery;
                break;
            case 1:   // some other subnegotiation, closed or not
                b += std::string{'\xff', '\xfa'};
                for (int n = pick(40) == 0 ? 1000 + pick(100) : pick(5); n > 0; --n) b.push_back(byte());
                if (pick(3) != 0) b += std::string{'\xff', '\xf0'};
                break;
            case 2:
                b += std::string{'\xff', static_cast<char>(251 + pick(4)), byte()};
                break;
            default:
                b.push_back(byte());
            }
        }
        // Cut at a random point so that sequences end the block half-written.
        b.resize(static_cast<std::size_t>(size));
        return b;
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    char byte() {
        static const int special[] = {0, 10, 13, 255, 255, 255, 240, 241, 242, 243, 244, 245, 246,
                                      247, 248, 249, 250, 251, 252, 253, 254, 24, 1, 3, 0, 100};
        if (pick(8) < density_) return static_cast<char>(special[pick(static_cast<int>(std::size(special)))]);
        return static_cast<char>(pick(256));
    }
    std::mt19937 rng_;
    int density_ = 0;
};

// Where a stream is cut: every point once, or a few points at random.
std::vector<std::vector<std::size_t>> cuttings(std::size_t size, BlockMaker& maker) {
    std::vector<std::vector<std::size_t>> all;
    if (size <= 48) {
        for (std::size_t at = 0; at <= size; ++at) all.push_back({at});
    } else {
        for (int n = 0; n < 8; ++n) all.push_back({static_cast<std::size_t>(maker.pick(static_cast<int>(size) + 1))});
    }
    // Several pieces, one byte each at the densest.
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < size; at += 1 + static_cast<std::size_t>(maker.pick(4))) cuts.push_back(at);
    all.push_back(cuts);
    std::vector<std::size_t> everyByte;
    for (std::size_t at = 1; at < size && size <= 48; ++at) everyByte.push_back(at);
    all.push_back(everyByte);
    return all;
}

TEST(StripProtocolData, MatchesTheReferenceWalkInOneBlockAndInPieces) {
    BlockMaker maker(20240611);
    const int sendsAllowed[] = {INT_MAX, INT_MAX, INT_MAX, 0, 1, 2};
    const int verbosities[] = {4, 4, 3, 2, 0};
    for (int n = 0; n < 6000; ++n) {
        const std::string in = maker.block();
        LoggingEvents refEvents;
        refEvents.sendsAllowed = sendsAllowed[maker.pick(6)];
        refEvents.verbosity = verbosities[maker.pick(5)];
        const LoggingEvents fresh = refEvents;
        std::string ref = in;
        const bool refResult = ReferenceWalk(ref, refEvents).run();
        SCOPED_TRACE("stream " + std::to_string(n));

        // In one block: the very same log, entry and exit lines included.
        LoggingEvents whole = fresh;
        TelnetReceiveState wholeState;
        const auto one = FilterInPieces(in, {}, whole, wholeState);
        ASSERT_EQ(one.result, refResult);
        ASSERT_EQ(one.text, ref);
        ASSERT_EQ(whole.log, refEvents.log);

        for (const std::vector<std::size_t>& cuts : cuttings(in.size(), maker)) {
            LoggingEvents pieces = fresh;
            TelnetReceiveState state;
            const auto run = FilterInPieces(in, cuts, pieces, state);
            SCOPED_TRACE("cut at " + ::testing::PrintToString(cuts));
            ASSERT_EQ(run.result, refResult);
            ASSERT_EQ(pieces.withoutBlockLines(), refEvents.withoutBlockLines());
            if (refResult) {
                ASSERT_EQ(run.text, ref);
            } else {
                // The read gives up after the failed block: what it kept is
                // the start of what one block keeps.
                ASSERT_EQ(run.text, ref.substr(0, run.text.size()));
            }
        }
    }
}

}  // namespace
}  // namespace plover
