// The output queue of a connection: bounded, and emptied from the front.
#include "output_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace hostsim {
namespace {

TEST(OutputQueue, RefusesWhatWouldPassTheBoundAndKeepsWhatItHas) {
    OutputQueue q(10);
    EXPECT_TRUE(q.append("0123456"));
    EXPECT_FALSE(q.append("789A"));   // 11 bytes: refused whole
    EXPECT_EQ(q.pending(), "0123456");
    EXPECT_TRUE(q.append("789"));     // exactly the bound
    EXPECT_FALSE(q.append("X"));
    q.consume(4);
    EXPECT_TRUE(q.append("ABCD"));    // sent bytes make room again
    EXPECT_EQ(q.pending(), "456789ABCD");
    EXPECT_EQ(q.peak(), 10u);
}

// A flood of answers to a peer that takes a few bytes at a time: the queue
// hands them out in order and never holds more than its bound.
TEST(OutputQueue, PartialSendsKeepTheOrderAndTheBound) {
    OutputQueue q;
    std::string sent, offered;
    std::size_t next = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string answer = "\r\n[Yes " + std::to_string(next) + "]\r\n";
        if (q.append(answer)) {
            offered += answer;
            ++next;
        }
        if (round % 3 == 0) {   // the socket takes a little, now and then
            std::size_t n = std::min<std::size_t>(q.size(), 7);
            sent += q.pending().substr(0, n);
            q.consume(n);
        }
    }
    EXPECT_LE(q.peak(), OutputQueue::kDefaultLimit);
    EXPECT_GT(q.peak(), OutputQueue::kDefaultLimit - 64);   // it did fill up
    sent += q.pending();
    q.consume(q.size());
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(sent, offered);
}

}  // namespace
}  // namespace hostsim
