// The steps of one connection's output, carried out in order: bytes are
// handed out as soon as they may go; a pause starts only once everything
// before it has left, so two segments really leave apart; a close waits for
// the bytes before it.
//
// Pure: the caller passes the time and whether its write buffer is empty,
// and gets back bytes to write, when to call again, or that it should close.
#pragma once

#include "fault_plan.h"

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace hostsim {

class StepQueue {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    struct Due {
        std::string bytes;                 // write these now
        std::optional<TimePoint> wakeAt;   // then call again at this time
        bool close = false;                // then close (after the bytes)
    };

    void push(std::vector<Step> steps);
    // `flushed`: every byte handed out before has been written.
    Due take(TimePoint now, bool flushed);
    bool empty() const { return steps_.empty(); }

private:
    std::deque<Step> steps_;
    std::optional<TimePoint> waitUntil_;
};

}  // namespace hostsim
