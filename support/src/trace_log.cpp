#include "support/trace_log.h"

#include "support/product_path.h"
#include "support/wipe.h"

#include "platform/base/clock.h"
#include "platform/config/directories.h"
#include "platform/loop/message_loop.h"
#include "platform/config/profile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include <string.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace support {

namespace {

// Entry and exit lines put their timing text at column 75, or one blank after
// a longer line.
constexpr std::size_t kTimingColumn = 75;

// A batch is written once it holds this much, or once its first line is this
// old, even while an entry line is still open.
constexpr std::size_t kBatchBytes = 4096;
constexpr std::uint32_t kBatchAgeMs = 100;

void padToTimingColumn(std::string& line) {
    if (line.size() < kTimingColumn)
        line.append(kTimingColumn - line.size(), ' ');
    else if (line.size() > kTimingColumn)
        line += ' ';
}

void appendNumber(std::string& line, const char* format, long a, long b = 0) {
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, format, a, b);
    if (n > 0) line.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

}  // namespace

CTraceLog::CTraceLog()
    : timeBase_(plat::clock().tickCount()), directory_(plat::currentDirectory()), owner_(::getpid()) {
    std::string ini = BankIniPath();
    mode_ = plat::getProfileInt(ini, "Settings", "Host Logging", 0);
    if (mode_ < 0 || mode_ > 2) mode_ = 0;
    verbosity_ = plat::getProfileInt(ini, "Settings", "Verbosity", 4);
    int maxMb = plat::getProfileInt(ini, "Settings", "Max Trace Size", kDefaultMaxSizeMb);
    if (maxMb < 1) maxMb = kDefaultMaxSizeMb;
    file_.SetMaxSize(static_cast<std::uint64_t>(maxMb) << 20);
    path_ = directory_ + "/" + fileName_ + ".log";
}

CTraceLog::~CTraceLog() {
    // The loop may be gone already at exit: a round still to come finds the
    // log dead and only unwatches (the descriptor is left to the exit).
    *alive_ = false;
    if (loopWatching_) loopWatching_ = false;
    else if (wakeFd_ >= 0) ::close(wakeFd_);
    // A forked child that exits normally must not write its parent's batch
    // a second time.
    if (::getpid() == owner_) Flush();
    WipeString(pending_);
    WipeString(lastLine_);
}

void CTraceLog::Line(int level, int kind, const char* format, ...) {
    if (mode_ == 0 || level > verbosity_) return;
    char buffer[kMaxText + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::size_t length = n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), kMaxText) : 0;
    addLine(kind, std::string_view(buffer, length));
}

void CTraceLog::LineText(int level, int kind, std::string_view text) {
    if (mode_ == 0 || level > verbosity_) return;
    addLine(kind, text);
}

void CTraceLog::addLine(int kind, std::string_view text) {
    const bool written = mode_ == 2 || (mode_ == 1 && kind == kRaw);
    std::string line;
    if (written) {
        text = text.substr(0, kMaxText);
        line = mode_ == 1 ? std::string(text) + '\n' : layOut(kind, text);
    }
    if (line.empty()) {
        // A line that passed the filters always leaves the file in place.
        file_.Touch(path_, !pendingStartsRaw_ || pending_.empty());
        filePath_ = path_;
        return;
    }
    queueLine(line);
    batchDone(mode_ == 2 && kind == kEntry);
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
        appendNumber(line, "%ld ms", static_cast<long>(elapsed));
        // At the deepest level an entry line takes the place of the one open
        // there: entry lines that nothing closes (a host repeating a command)
        // would otherwise indent every later line further.
        if (nesting_.size() >= kMaxNesting) nesting_.pop_back();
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
        appendNumber(line, "%ld, <%ld ms>", static_cast<long>(elapsed), static_cast<long>(duration));
        break;
    }
    default:
        return {};
    }
    line += '\n';
    return line;
}

void CTraceLog::queueLine(const std::string& line) {
    if (line == lastLine_) {
        // Two copies are written as they are (two empty version lines are
        // common); from the third on they are counted.
        if (copies_ < 2) {
            ++copies_;
            append(line);
        } else if (repeats_ < UINT32_MAX) {
            ++repeats_;
        }
        return;
    }
    endRun();
    append(line);
    lastLine_ = line;
    copies_ = 1;
}

void CTraceLog::endRun() {
    if (repeats_ > 0) {
        std::string count(lastLine_.find_first_not_of(' ') == std::string::npos ? 0 : lastLine_.find_first_not_of(' '),
                          ' ');
        count += "= last line repeated ";
        count += std::to_string(repeats_);
        count += repeats_ == 1 ? " more time\n" : " more times\n";
        append(count);
        repeats_ = 0;
    }
    lastLine_.clear();
    copies_ = 0;
}

void CTraceLog::append(std::string_view text) {
    if (pending_.empty()) {
        pendingSince_ = plat::clock().tickCount();
        pendingStartsRaw_ = false;
        batchDepth_ = nesting_.size();
    }
    pending_ += text;
}

void CTraceLog::batchDone(bool entry) {
    if (pending_.empty()) return;
    // A batch ends where it began: when the calls it saw opened have
    // returned. Entry lines that nothing closes (a direct call, a socket
    // notification) leave it to the message loop's next round.
    if ((!entry && nesting_.size() <= batchDepth_) || pending_.size() >= kBatchBytes ||
        plat::clock().tickCount() - pendingSince_ >= kBatchAgeMs)
        writeBatch();
    else
        flushAtNextRound();
}

void CTraceLog::flushAtNextRound() {
    if (loopWatching_) return;
    if (wakeFd_ < 0) wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return writeBatch();
    // An eventfd is always ready for writing: the loop calls back on its
    // next round, and only once, since the callback unwatches it.
    plat::messageLoop().watch(wakeFd_, plat::FdEvent::Write, [this, alive = alive_](int fd, short) {
        if (!*alive) return plat::messageLoop().unwatch(fd);
        Flush();
    });
    loopWatching_ = true;
}

void CTraceLog::writeBatch() {
    if (loopWatching_) {
        plat::messageLoop().unwatch(wakeFd_);
        loopWatching_ = false;
    }
    if (pending_.empty()) return;
    file_.Append(path_, pending_, !pendingStartsRaw_);
    filePath_ = path_;
    // A line that cannot be written is lost, not kept for later.
    pending_.clear();
}

void CTraceLog::Flush() {
    endRun();
    writeBatch();
}

void CTraceLog::BlankLines(int count) {
    if (mode_ == 0) return;
    endRun();
    if (pending_.empty()) file_.Touch(path_, true);
    filePath_ = path_;
    if (count > 0) {
        append(std::string(static_cast<std::size_t>(count), '\n'));
        // Blank lines open each section and go out with its first lines.
        if (pending_.size() >= kBatchBytes) writeBatch();
        else flushAtNextRound();
    }
}

void CTraceLog::RawAppend(std::string_view bytes) {
    if (mode_ == 0) return;
    endRun();
    const bool first = pending_.empty();
    append(bytes);
    if (first) pendingStartsRaw_ = true;
    if (bytes.empty()) file_.Touch(path_, false);
    filePath_ = path_;
    batchDone(false);
}

void CTraceLog::StartSection() {
    Flush();
    timeBase_ = plat::clock().tickCount();
    nesting_.clear();
}

void CTraceLog::SetFileName(std::string name) {
    if (name == fileName_) return;
    Flush();
    fileName_ = std::move(name);
    path_ = directory_ + "/" + fileName_ + ".log";
}

void CTraceLog::SetMode(int mode) {
    if (mode == mode_) return;
    Flush();
    mode_ = mode;
}

}  // namespace support
