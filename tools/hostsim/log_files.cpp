/*
 * Writes log lines to a file descriptor that is either opened here and closed on destruction, or
 * borrowed and left open. DiagnosticLog stamps and escapes its text and hands it to
 * LogFile::writeLine(), while Open() passes a failure back as an Error. A default or moved-from
 * LogFile holds -1, which turns diagnostic writes into no-ops.
 */
#include "log_files.h"

#include "printable_text.h"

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

// The source is left at -1 and unowned, so its destructor cannot close the descriptor handed over.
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
    // A short write resumes after the bytes already taken; EINTR retries the same rest.
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Quiet drops notes only; error() goes straight to write().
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
    // 45,678 microseconds print as .045, cut and not rounded.
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03ld", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long>(now.tv_usec / 1000));
    file_.writeLine(std::string("hostsim ") + stamp + " " + PrintableText(text));
}

}  // namespace hostsim
