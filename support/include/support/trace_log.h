// The trace log: a module's diagnostic trace, one text file per station.
//
// Each module creates one at start-up and keeps it until it unloads. Lines
// carry a level (1 main events, 2 notifications and commands, 3 transport
// internals, 4 details), filtered by the verbosity, and a kind: entry lines
// open a timed nesting level and end in the milliseconds since the section
// start, exit lines close it and add the call's duration in angle brackets,
// plain lines are indented text. The mode ("Host Logging") says what is
// written: 0 nothing; 1 only raw-mode lines; 2 every kind of line. Blank
// lines, raw dumps and the file itself are written in every mode but 0.
//
// What keeps the trace sound under a storm of lines: nesting stops at
// kMaxNesting levels (an entry line at the deepest level takes the place of
// the one open there), a run of identical lines is written once and
// followed by "= last line repeated N more time(s)" (two copies are written
// as they are; the count is of the copies after them), and the file never
// grows past "Max Trace Size" (it is moved aside to "<file>.old").
//
// Lines are gathered and written in batches, one write() each: a batch goes
// out when the calls it saw open have returned (every entry line in it has
// its exit line), at the message loop's next round, at a section start, when
// it holds 4 KB or its first line is 100 ms old, on Flush() and when the log
// is destroyed. The file stays open between batches (CTraceFile).
//
// Lines and raw dumps are written as they are given: nothing in them is
// matched or replaced. A caller that holds login data (the host password, the
// host's text during the login) writes kMask in its place.
//
// Rules: text that comes from the host or from a message must go through
// LineText, never as Line's format. Single user-interface thread; nothing is
// locked.
#pragma once

#include "support/trace_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace support {

class CTraceLog {
public:
    // Line kinds.
    static constexpr int kEntry = 0;
    static constexpr int kExit = 1;
    static constexpr int kPlain = 2;
    static constexpr int kRaw = 4;   // the only kind written in mode 1

    // A line is cut to this many characters before it is laid out.
    static constexpr std::size_t kMaxText = 2047;
    // The deepest nesting; lines below it are indented as at this depth.
    static constexpr std::size_t kMaxNesting = 16;
    // "Max Trace Size" in megabytes when it is missing or below 1.
    static constexpr int kDefaultMaxSizeMb = 50;
    // What a caller writes in place of login data.
    static constexpr const char* kMask = "********";

    // Directory := the current directory; mode, verbosity and the size limit
    // from "Host Logging", "Verbosity" and "Max Trace Size" in section
    // "Settings" of viriza.ini; time base := now. The file name stays empty
    // until the owner sets it.
    CTraceLog();
    // Writes what is gathered and closes the file.
    ~CTraceLog();
    CTraceLog(const CTraceLog&) = delete;
    CTraceLog& operator=(const CTraceLog&) = delete;

    // A printf-style line.
    void Line(int level, int kind, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // The same with text that is taken literally ("%" stays "%").
    void LineText(int level, int kind, std::string_view text);

    // count line feeds (not in mode 0).
    void BlankLines(int count);
    // The bytes as they are, appended to the trace file (not in mode 0,
    // whatever the verbosity). A file that a raw dump creates starts with
    // the dump, not with a line feed.
    void RawAppend(std::string_view bytes);
    // Restarts the elapsed time and forgets open entry lines; callers follow
    // it with BlankLines(2).
    void StartSection();
    // Writes what is gathered now, with the count of a held run of lines.
    void Flush();

    // The station; names the file.
    void SetFileName(std::string name);
    // Taken as given: 1 and 2 choose the line kinds written, any other value
    // but 0 writes no lines but still blank lines and raw dumps.
    void SetMode(int mode);
    void SetVerbosity(int verbosity) { verbosity_ = verbosity; }
    void SetMaxSize(std::uint64_t bytes) { file_.SetMaxSize(bytes); }

    const std::string& FileName() const { return fileName_; }
    int Mode() const { return mode_; }
    int Verbosity() const { return verbosity_; }
    std::uint64_t MaxSize() const { return file_.MaxSize(); }
    const std::string& Directory() const { return directory_; }
    // The file of the last write (empty before the first).
    const std::string& FilePath() const { return filePath_; }

private:
    void addLine(int kind, std::string_view text);
    std::string layOut(int kind, std::string_view text);
    void queueLine(const std::string& line);
    void endRun();
    void append(std::string_view text);
    void batchDone(bool entry);
    void flushAtNextRound();
    void writeBatch();

    std::string fileName_;
    int mode_ = 0;
    std::string pending_;
    std::vector<std::uint32_t> nesting_;   // elapsed ms of each open entry line
    std::uint32_t timeBase_ = 0;
    std::string directory_;
    std::string filePath_;
    int verbosity_ = 4;

    std::string path_;                     // directory_ + "/" + fileName_ + ".log"
    CTraceFile file_;
    std::uint32_t pendingSince_ = 0;       // tick of the batch's first line
    bool pendingStartsRaw_ = false;        // a file the batch creates gets no line feed
    std::string lastLine_;                 // the last line gathered, to count repeats
    std::uint32_t copies_ = 0;             // copies of it written
    std::uint32_t repeats_ = 0;            // copies of it held back
    std::size_t batchDepth_ = 0;           // nesting when the batch began
    int wakeFd_ = -1;                      // watched by the message loop while a batch waits
    bool loopWatching_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    pid_t owner_;                          // a forked child writes nothing it inherited
};

}  // namespace support
