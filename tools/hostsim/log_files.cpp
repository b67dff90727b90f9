#include "log_files.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

namespace hostsim {

Result<LogFile> LogFile::Open(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return Error{path + ": cannot open for appending: " + std::strerror(errno)};
    LogFile f;
    f.fd_ = fd;
    f.owned_ = true;
    return f;
}

LogFile LogFile::Borrow(int fd) {
    LogFile f;
    f.fd_ = fd;
    return f;
}

LogFile::LogFile(LogFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), owned_(std::exchange(other.owned_, false)) {}

LogFile& LogFile::operator=(LogFile&& other) noexcept {
    if (this != &other) {
        if (owned_) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        owned_ = std::exchange(other.owned_, false);
    }
    return *this;
}

LogFile::~LogFile() {
    if (owned_) close(fd_);
}

bool LogFile::writeLine(std::string_view line) {
    if (fd_ < 0) return false;
    std::string text(line);
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void DiagnosticLog::note(std::string_view text) {
    if (!quiet_) write(text);
}

void DiagnosticLog::error(std::string_view text) { write(std::string("error: ") + std::string(text)); }

void DiagnosticLog::write(std::string_view text) {
    if (!file_.isOpen()) return;
    timeval now{};
    gettimeofday(&now, nullptr);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03ld", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long>(now.tv_usec / 1000));
    file_.writeLine(std::string("hostsim ") + stamp + " " + Printable(text));
}

// Notes quote what clients send (terminal types, user names, requests): a
// line break or a terminal's control sequence there is shown as an escape,
// so that each line of the log is one event and nothing reaches the
// reader's terminal raw.
std::string DiagnosticLog::Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u == 0x7f) out += {'\\', 'x', kHex[u >> 4], kHex[u & 15]};
        else out += c;
    }
    return out;
}

}  // namespace hostsim
