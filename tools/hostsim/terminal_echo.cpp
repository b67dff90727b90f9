#include "terminal_echo.h"

#include <fcntl.h>
#include <unistd.h>

namespace hostsim {

TerminalEchoOff::TerminalEchoOff(int fd) : fd_(-1) {
    if (!isatty(fd) || tcgetattr(fd, &saved_) != 0) return;
    // A descriptor of our own: the session closes standard input when it ends,
    // and the settings must still be put back after that.
    fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    active_ = tcsetattr(fd_, TCSANOW, &quiet) == 0;
}

TerminalEchoOff::~TerminalEchoOff() {
    if (active_) tcsetattr(fd_, TCSANOW, &saved_);
    if (fd_ >= 0) close(fd_);
}

}  // namespace hostsim
