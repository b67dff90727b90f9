// The audit log: a business log of titled, time-stamped lines and data dumps.
//
// The host module writes its audit file (ovaudit.log) and, one object per
// line, the transaction log (ovtrans.log) through this class; the comm module
// keeps two module-wide objects and never writes them. The file lives in the
// directory recorded as "Corvid Path", read when the object is made. The
// audit file starts afresh on the first write of a day (or on the first write
// after it was made with the restart flag): it is emptied and opened with a
// titled banner of star lines.
// Rules: no write reports a failure; a line that cannot be written is lost.
// Every write opens and closes the file. Single user-interface thread.
#pragma once

#include <string>
#include <string_view>

namespace support {

class CAuditLog {
public:
    static constexpr const char* kDefaultFileName = "ovaudit.log";
    static constexpr std::size_t kDumpRow = 40;   // bytes per HexDump row

    explicit CAuditLog(bool restart);
    // An empty file name means kDefaultFileName.
    CAuditLog(std::string_view fileName, bool restart);

    // Writes text as one line (a line feed is added unless it ends in one).
    void TextLine(std::string_view text);
    // "<app> - <text> at <date> <time>", or "<text> at <date> <time>" without
    // the module's name (or when the module has no application object),
    // dated now in the user's locale. underline puts a blank line and a line
    // of dashes above it and dashes below.
    void TitleLine(std::string_view text, bool underline, bool withAppName);
    // The bytes as they are in rows of kDumpRow, then "HEX output:" and the
    // same rows as two-digit upper-case hex numbers separated by one blank.
    void HexDump(std::string_view bytes);

    // Starts the file afresh when the restart flag is set, when the file is
    // missing, or when today's year, month or day of the month, each taken on
    // its own, is greater than that of the file's last write.
    void RestartCheck();
    // Writes the pending text and empties it.
    void WritePending();

    // 0 writes nothing; 2 (the default) writes.
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }
    const std::string& FilePath() const { return filePath_; }

private:
    bool restartDue() const;

    std::string filePath_;
    std::string pending_;
    bool restart_ = false;
    int mode_ = 2;
    bool restarting_ = false;
};

}  // namespace support
