#include "support/trace_log.h"

#include "c_file.h"
#include "support/product_path.h"

#include "platform/clock.h"
#include "platform/directories.h"
#include "platform/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace support {

namespace {

// Entry and exit lines put their timing text at column 75, or one blank after
// a longer line.
constexpr std::size_t kTimingColumn = 75;

void padToTimingColumn(std::string& line) {
    if (line.size() < kTimingColumn)
        line.append(kTimingColumn - line.size(), ' ');
    else if (line.size() > kTimingColumn)
        line += ' ';
}

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string formatted(const char* format, ...) {
    char buffer[64];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n > 0 ? std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1))
                 : std::string();
}

}  // namespace

CTraceLog::CTraceLog()
    : timeBase_(plat::clock().tickCount()), directory_(plat::currentDirectory()) {
    std::string ini = BankIniPath();
    mode_ = plat::getProfileInt(ini, "Settings", "Host Logging", 0);
    if (mode_ < 0 || mode_ > 2) mode_ = 0;
    verbosity_ = plat::getProfileInt(ini, "Settings", "Verbosity", 4);
}

void CTraceLog::Line(int level, int kind, const char* format, ...) {
    if (mode_ == 0 || level > verbosity_) return;
    char buffer[kMaxText + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::size_t length = n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), kMaxText) : 0;
    addLine(level, kind, std::string_view(buffer, length));
}

void CTraceLog::LineText(int level, int kind, std::string_view text) {
    if (mode_ == 0 || level > verbosity_) return;
    addLine(level, kind, text.substr(0, kMaxText));
}

void CTraceLog::addLine(int, int kind, std::string_view text) {
    if (mode_ == 1) {
        if (kind == kRaw) {
            pending_ += text;
            pending_ += '\n';
        }
    } else {
        pending_ += layOut(kind, text);
    }
    // Also when the line was dropped: a line that passed the filters always
    // leaves the file in place.
    write();
}

std::string CTraceLog::layOut(int kind, std::string_view text) {
    std::string line;
    switch (kind) {
    case kEntry: {
        std::uint32_t elapsed = plat::clock().tickCount() - timeBase_;
        line.assign(2 * nesting_.size(), ' ');
        if (!text.starts_with('>')) line += "> ";
        line += text;
        padToTimingColumn(line);
        line += formatted("%ld ms", static_cast<long>(elapsed));
        nesting_.push_back(elapsed);
        break;
    }
    case kPlain:
        line.assign(2 * nesting_.size(), ' ');
        line += "- ";
        line += text;
        break;
    case kExit: {
        if (nesting_.empty()) return {};
        std::uint32_t elapsed = plat::clock().tickCount() - timeBase_;
        std::uint32_t duration = elapsed - nesting_.back();
        nesting_.pop_back();
        line.assign(2 * nesting_.size(), ' ');
        if (!text.starts_with('<')) line += "< ";
        line += text;
        padToTimingColumn(line);
        line += formatted("%ld, <%ld ms>", static_cast<long>(elapsed), static_cast<long>(duration));
        break;
    }
    default:
        return {};
    }
    line += '\n';
    return line;
}

void CTraceLog::BlankLines(int count) {
    if (mode_ == 0) return;
    if (count > 0) pending_.append(static_cast<std::size_t>(count), '\n');
    write();
}

void CTraceLog::RawAppend(std::string_view bytes) {
    if (mode_ == 0) return;
    // The path is worked out afresh: a raw dump before the first trace line,
    // or after the station changed, still lands in the station's file.
    filePath_ = currentPath();
    int fd = ::open(filePath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void CTraceLog::StartSection() {
    timeBase_ = plat::clock().tickCount();
    nesting_.clear();
}

std::string CTraceLog::currentPath() const { return directory_ + "/" + fileName_ + ".log"; }

void CTraceLog::write() {
    if (mode_ != 0) {
        filePath_ = currentPath();
        std::error_code ec;
        if (!std::filesystem::exists(filePath_, ec)) {
            // "x": another module may create it at the same moment.
            if (CFile f = openCFile(filePath_, "wx")) std::fputc('\n', f.get());
        }
        if (!pending_.empty()) {
            if (CFile f = openCFile(filePath_, "a")) std::fwrite(pending_.data(), 1, pending_.size(), f.get());
        }
    }
    // A line that cannot be written is lost, not kept for later.
    pending_.clear();
}

}  // namespace support
