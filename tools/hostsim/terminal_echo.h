// Switches the terminal's echo off while hostsim serves over --stdio, as a
// host application does: behind a telnetd the pty would otherwise send each
// request back in front of its reply.
//
// Only the echo changes; the line discipline stays canonical, so a request
// line can be at most about 4,095 bytes. The old settings come back when the
// guard goes, also on SIGTERM and SIGINT, which end the loop normally.
#pragma once

#include <termios.h>

namespace hostsim {

class TerminalEchoOff {
public:
    explicit TerminalEchoOff(int fd);   // does nothing unless fd is a terminal
    ~TerminalEchoOff();
    TerminalEchoOff(const TerminalEchoOff&) = delete;
    TerminalEchoOff& operator=(const TerminalEchoOff&) = delete;

    bool active() const { return active_; }

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

}  // namespace hostsim
