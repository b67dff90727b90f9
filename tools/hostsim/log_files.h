// The two logs hostsim writes: the request log (every request line as it
// came, one a line, for tests and demos to read back) and the diagnostic log
// (sessions, rules chosen, faults, negotiation; for people).
//
// Each request-log line goes out in one write() to a file opened with
// O_APPEND, so lines from concurrent sessions never interleave. The
// diagnostic log gets no password: the login dialogue never hands it one.
#pragma once

#include "result.h"

#include <string>
#include <string_view>

namespace hostsim {

class LogFile {
public:
    LogFile() = default;
    // Opens for appending, created readable by its owner only: requests carry account numbers.
    static Result<LogFile> Open(const std::string& path);
    static LogFile Borrow(int fd);   // standard error: not closed here
    LogFile(LogFile&& other) noexcept;
    LogFile& operator=(LogFile&& other) noexcept;
    ~LogFile();

    bool isOpen() const { return fd_ >= 0; }
    // Appends `line` and a line feed in one write; false when that failed.
    bool writeLine(std::string_view line);

private:
    int fd_ = -1;
    bool owned_ = false;
};

class DiagnosticLog {
public:
    DiagnosticLog(LogFile file, bool quiet) : file_(std::move(file)), quiet_(quiet) {}
    void note(std::string_view text);
    void error(std::string_view text);

private:
    void write(std::string_view text);
    LogFile file_;
    bool quiet_;
};

}  // namespace hostsim
