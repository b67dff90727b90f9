// The trace log: a module's diagnostic trace, one text file per station.
//
// Each module creates one at start-up and keeps it until it unloads. Lines
// carry a level (1 main events, 2 notifications and commands, 3 transport
// internals, 4 details), filtered by the verbosity, and a kind: entry lines
// open a timed nesting level and end in the milliseconds since the section
// start, exit lines close it and add the call's duration in angle brackets,
// plain lines are indented text. The mode ("Host Logging") says what is
// written: 0 nothing, 1 only raw-mode lines, blank lines and raw dumps, 2 the
// full trace.
// Rules: the file is <directory>/<file name>.log, opened, appended and closed
// on every write, so two modules may share it. Text that comes from the host
// or from a message must go through LineText, never as Line's format.
// Single user-interface thread; nothing is locked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class CTraceLog {
public:
    // Line kinds.
    static constexpr int kEntry = 0;
    static constexpr int kExit = 1;
    static constexpr int kPlain = 2;
    static constexpr int kRaw = 4;   // written in mode 1 only

    // A line is cut to this many characters before it is laid out.
    static constexpr std::size_t kMaxText = 2047;

    // Directory := the current directory; mode and verbosity from "Host
    // Logging" and "Verbosity" in section "Settings" of viriza.ini; time
    // base := now. The file name stays empty until the owner sets it.
    CTraceLog();

    // A printf-style line.
    void Line(int level, int kind, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // The same with text that is taken literally ("%" stays "%").
    void LineText(int level, int kind, std::string_view text);

    // count line feeds (not in mode 0).
    void BlankLines(int count);
    // The bytes as they are, appended in binary to the trace file (not in
    // mode 0, whatever the verbosity). A missing file is created readable and
    // writable by its owner only.
    void RawAppend(std::string_view bytes);
    // Restarts the elapsed time and forgets open entry lines; callers follow
    // it with BlankLines(2).
    void StartSection();

    // The station; names the file.
    void SetFileName(std::string name) { fileName_ = std::move(name); }
    // 0, 1 or 2; taken as given. A value other than 0 and 1 traces in full.
    void SetMode(int mode) { mode_ = mode; }
    void SetVerbosity(int verbosity) { verbosity_ = verbosity; }

    const std::string& FileName() const { return fileName_; }
    int Mode() const { return mode_; }
    int Verbosity() const { return verbosity_; }
    const std::string& Directory() const { return directory_; }
    // The file of the last write (empty before the first).
    const std::string& FilePath() const { return filePath_; }

private:
    void addLine(int level, int kind, std::string_view text);
    std::string layOut(int kind, std::string_view text);
    void write();
    std::string currentPath() const;

    std::string fileName_;
    int mode_ = 0;
    std::string pending_;
    std::vector<std::uint32_t> nesting_;   // elapsed ms of each open entry line
    std::uint32_t timeBase_ = 0;
    std::string directory_;
    std::string filePath_;
    int verbosity_ = 4;
};

}  // namespace support
