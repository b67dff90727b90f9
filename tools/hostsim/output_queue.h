// The bytes a session has handed out and the socket has not taken yet.
//
// A peer that sends and never reads makes this grow with every answer, so it
// has a bound: append() refuses what would take it past the limit, and the
// caller then gives up on the connection. Bytes leave from the front in
// constant time (an offset into one buffer); the part already sent is cut
// away only once it is both large and at least half the buffer, so each byte
// is moved at most a few times whatever the pattern of partial writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hostsim {

class OutputQueue {
public:
    static constexpr std::size_t kDefaultLimit = 1 << 20;   // 1 MiB

    explicit OutputQueue(std::size_t limit = kDefaultLimit) : limit_(limit) {}

    // False, and nothing taken, when the bytes would put more than the limit
    // in the queue.
    bool append(std::string_view bytes);
    // What is waiting, oldest first; valid until the next append or consume.
    std::string_view pending() const { return std::string_view(buffer_).substr(head_); }
    // The first n pending bytes were sent.
    void consume(std::size_t n);

    bool empty() const { return head_ == buffer_.size(); }
    std::size_t size() const { return buffer_.size() - head_; }
    std::size_t limit() const { return limit_; }
    // The most bytes that were ever waiting at once.
    std::size_t peak() const { return peak_; }

private:
    std::string buffer_;
    std::size_t head_ = 0;
    std::size_t limit_;
    std::size_t peak_ = 0;
};

}  // namespace hostsim
