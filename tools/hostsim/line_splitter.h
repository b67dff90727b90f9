// Cuts the client's data stream into lines.
//
// A line ends at CR LF, CR NUL (the Telnet form of a bare CR), a bare CR or a
// bare LF; a client may use any of them and a pty turns CR into LF. The pair's
// second byte may come in the next segment: it is still one line end. Lines
// longer than the limit keep their first `limit` bytes and report their full
// length, so the caller can say so and nothing is silently merged or lost.
//
// Rule for callers: feed bytes in the order they arrived; blank lines are
// reported like any other (the caller decides to skip them).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

struct Line {
    std::string text;        // without its line end, at most the limit
    std::size_t length = 0;  // bytes the line really had
};

class LineSplitter {
public:
    explicit LineSplitter(std::size_t limit) : limit_(limit) {}

    std::vector<Line> feed(std::string_view bytes);
    // Bytes of an unfinished line so far (for echoing and end of input).
    std::size_t pending() const { return current_.length; }
    // The unfinished line, as a line; the splitter starts afresh.
    Line takePending();

private:
    std::size_t limit_;
    Line current_;
    bool afterCr_ = false;
};

}  // namespace hostsim
