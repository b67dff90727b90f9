/*
 * Adds bytes at the back and moves an offset at the front.
 */
#include "output_queue.h"

#include <algorithm>

namespace hostsim {

namespace {
constexpr std::size_t kCompactAt = 64 * 1024;
}

bool OutputQueue::append(std::string_view bytes) {
    // Written as a subtraction so that a huge size cannot overflow; size() never exceeds limit_.
    if (bytes.size() > limit_ - size()) return false;
    buffer_.append(bytes);
    peak_ = std::max(peak_, size());
    return true;
}

void OutputQueue::consume(std::size_t n) {
    // Clamped so head_ cannot pass the end.
    head_ += std::min(n, size());
    if (head_ == buffer_.size()) {
        buffer_.clear();
        head_ = 0;
    } else if (head_ >= kCompactAt && head_ >= buffer_.size() / 2) {
        buffer_.erase(0, head_);
        head_ = 0;
    }
}

}  // namespace hostsim
