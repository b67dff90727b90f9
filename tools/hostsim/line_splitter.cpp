/*
 * Keeps the unfinished line and a just-seen CR between calls, so "A\r" and then "\nB" give one
 * line A and leave B pending.
 */
#include "line_splitter.h"

#include <utility>

namespace hostsim {

std::vector<Line> LineSplitter::feed(std::string_view bytes) {
    std::vector<Line> lines;
    for (char c : bytes) {
        if (afterCr_) {
            afterCr_ = false;
            if (c == '\n' || c == '\0') continue;   // second byte of CR LF or CR NUL
        }
        if (c == '\r' || c == '\n') {
            afterCr_ = c == '\r';
            lines.push_back(takePending());
            continue;
        }
        if (current_.text.size() < limit_) current_.text += c;
        ++current_.length;
    }
    return lines;
}

Line LineSplitter::takePending() {
    Line line = std::move(current_);
    // afterCr_ is left as it is, since feed() sets it just before this call.
    current_ = Line{};
    return line;
}

}  // namespace hostsim
