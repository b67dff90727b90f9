/*
 * Appends text lines, time-stamped titles and hex dumps to one log file, which is emptied and
 * given a banner on the first write of a new day or when the constructor asks for it. Text travels
 * through pending_: TextLine fills it, then WritePending runs RestartCheck, opens the file,
 * appends and closes. TitleLine builds on TextLine, while HexDump opens the file itself after the
 * same check. A file that cannot be opened loses the text without a report.
 */
#include "support/audit_log.h"

#include "c_file.h"
#include "support/locale_patterns.h"
#include "support/module_app_access.h"
#include "support/product_path.h"

#include "platform/base/clock.h"
#include "platform/automation/module_app.h"

#include <cstdio>

#include <sys/stat.h>

namespace support {

namespace {

// The pause between emptying the file and writing its banner.
constexpr std::uint32_t kRestartPauseMs = 1000;

const std::string kStars(40, '*');

std::string applicationName() {
    plat::ModuleApp* app = moduleApp();
    return app ? app->name() : std::string();
}

}  // namespace

CAuditLog::CAuditLog(bool restart) : CAuditLog(std::string_view(), restart) {}

CAuditLog::CAuditLog(std::string_view fileName, bool restart)
    : filePath_(AuditDirectory() + std::string(fileName.empty() ? kDefaultFileName : fileName)),
      restart_(restart) {}

void CAuditLog::TextLine(std::string_view text) {
    pending_ = text;
    WritePending();
}

// With underline set, the rules are as long in bytes as the finished line, name and stamp
// included. Without a registered application object the "name - " prefix is left out.
void CAuditLog::TitleLine(std::string_view text, bool underline, bool withAppName) {
    plat::LocalDateTime now = plat::clock().now();
    std::string stamp = " at " + FormatDateTime(LocaleDatePattern(), now) + " " +
                        FormatDateTime(LocaleTimePattern(), now);
    std::string name = withAppName ? applicationName() : std::string();
    std::string line = name.empty() ? std::string(text) + stamp : name + " - " + std::string(text) + stamp;
    if (underline) {
        std::string dashes(line.size(), '-');
        TextLine(" ");
        TextLine(dashes);
        TextLine(line);
        TextLine(dashes);
    } else {
        TextLine(line);
    }
}

void CAuditLog::HexDump(std::string_view bytes) {
    if (mode_ == 0) return;
    // Must come before the open below, since a restart empties the file and writes its banner
    // through streams of its own.
    RestartCheck();
    CFile f = openCFile(filePath_, LogOpen::Append);
    if (!f) return;
    for (std::size_t at = 0; at < bytes.size(); at += kDumpRow) {
        std::string_view row = bytes.substr(at, kDumpRow);
        std::fwrite(row.data(), 1, row.size(), f.get());
        std::fputc('\n', f.get());
    }
    std::fputs("HEX output:\n", f.get());
    for (std::size_t at = 0; at < bytes.size(); at += kDumpRow) {
        std::string_view row = bytes.substr(at, kDumpRow);
        // The cast keeps bytes from 0x80 up from being sign-extended: 0xE9 prints as "E9", not
        // "FFFFFFE9".
        for (std::size_t i = 0; i < row.size(); ++i)
            std::fprintf(f.get(), i == 0 ? "%02X" : " %02X", static_cast<unsigned char>(row[i]));
        std::fputc('\n', f.get());
    }
}

bool CAuditLog::restartDue() const {
    struct stat st {};
    // lstat: a link at the name is never followed, not even for its date.
    if (::lstat(filePath_.c_str(), &st) != 0) return true;
    plat::LocalDateTime written = plat::localDateTimeOf(static_cast<std::int64_t>(st.st_mtime));
    plat::LocalDateTime today = plat::clock().now();
    // As time moves forward, a later date has at least one larger field: 31 January to 1 February
    // shows in the month, 31 December to 1 January in the year.
    return today.year > written.year || today.month > written.month || today.day > written.day;
}

void CAuditLog::RestartCheck() {
    if (restarting_) return;   // the banner lines below come back through here
    if (!restart_ && !restartDue()) return;
    restarting_ = true;
    if (CFile created = openCFile(filePath_, LogOpen::Truncate)) {
        created.reset();
        plat::clock().sleep(kRestartPauseMs);
        // The banner lines pass through pending_ and clear it, so the caller's waiting text is set
        // aside and put back for the write that led here.
        std::string kept = std::move(pending_);
        TextLine(kStars);
        TitleLine("Initialized trace file " + filePath_ + "...", false, true);
        TextLine(kStars);
        pending_ = std::move(kept);
    }
    restarting_ = false;
    restart_ = false;
}

void CAuditLog::WritePending() {
    if (mode_ != 0) {
        // Checked before the open, because opening creates a missing file dated today and the
        // banner would then not be due.
        RestartCheck();
        if (CFile f = openCFile(filePath_, LogOpen::Append); f && !pending_.empty()) {
            if (pending_.back() != '\n') pending_ += '\n';
            std::fwrite(pending_.data(), 1, pending_.size(), f.get());
            std::fflush(f.get());
        }
    }
    // Cleared in mode 0 too, so text given while logging is off does not turn up later.
    pending_.clear();
}

}  // namespace support
