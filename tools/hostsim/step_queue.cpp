/*
 * Holds one connection's pending output and releases as much as may go at each take(), stopping at
 * a pause or close until the earlier bytes have been written.
 */
#include "step_queue.h"

#include <iterator>

namespace hostsim {

void StepQueue::push(std::vector<Step> steps) {
    steps_.insert(steps_.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

StepQueue::Due StepQueue::take(TimePoint now, bool flushed) {
    Due due;
    while (!steps_.empty()) {
        if (waitUntil_) {
            if (now < *waitUntil_) {
                due.wakeAt = waitUntil_;
                return due;
            }
            waitUntil_.reset();
        }
        Step& step = steps_.front();
        if (step.kind == Step::Kind::Write) {
            due.bytes += step.bytes;
            steps_.pop_front();
            continue;
        }
        if (!due.bytes.empty() || !flushed) return due;   // let what came before leave first
        if (step.kind == Step::Kind::Pause) {
            // Counted from now, when the earlier bytes have left; the next turn of the loop sets
            // wakeAt unless the pause is zero.
            waitUntil_ = now + step.pause;
            steps_.pop_front();
            continue;
        }
        due.close = true;
        steps_.clear();
        return due;
    }
    return due;
}

}  // namespace hostsim
