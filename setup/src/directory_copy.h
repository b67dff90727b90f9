// Setup's directory copy: every file of one media directory to one target
// directory, each replaced file first saved in the target's "Dunlin" backup
// directory, and a file in place that is newer than the media's copied only
// when the technician says so.
//
// Every file operation that fails is handed to the run-time error reporter
// through the session: abort ends the copy with what was copied so far in
// place, retry runs the operation again, ignore goes on without it; an
// ignored test of a condition runs what the condition guards, as if the test
// had been true.
//
// What it does beyond the original: an entry that is a symbolic link, or not
// a regular file, is not copied; each copy is written to a temporary file in
// the target directory and renamed into place, so a failed copy never leaves
// a truncated target or loses the old file, and a source that changed
// while it was read is a failed step; a copy keeps the source's
// modification time, so that the newer-than question means the same on the
// next run, and its permission bits without setuid, setgid or sticky. A file
// in place that already is the media's (size, time to the second, bytes) is
// neither backed up nor copied again, so a second run keeps the backup of
// what the first one replaced. A "Dunlin" that is a symbolic link is
// refused, never followed. The separator is '/'.
#pragma once

#include "run_time_error.h"

#include <string>

namespace setup {

enum class CopyTarget { Windows, WindowsSystem, Server };

// What the copy asks of the program around it.
class CopySession {
public:
    virtual ~CopySession() = default;
    // The status line, repainted at once.
    virtual void SetStatus(const std::string& text) = 0;
    // The newer-file question (Yes and No): whether to copy anyway.
    virtual bool AskCopyAnyway(const std::string& question) = 0;
    // A failed step's run-time error number and the path of the file or
    // directory it failed on (as it is: the box escapes it); what to do next.
    virtual ErrorAction ReportError(int number, const std::string& path) = 0;
    // One thing done to the disk, for the technician's record: "copied A to
    // B", "backed up A to B", "kept A, newer than the media's"; its paths
    // written by RecordText, so that the line is one line of printable text.
    virtual void Record(const std::string& /*line*/) {}
};

enum class CopyOutcome { Done, Aborted };

// The most files one media directory may hold: the file list's size.
inline constexpr int kMaxListedFiles = 255;

// Copies the regular files of source (no subdirectories) into target.
CopyOutcome CopyDirectory(const std::string& source, const std::string& target, CopyTarget kind,
                          CopySession& session);

// The question and the status line of a target, as the technician sees them.
std::string NewerFileQuestion(const std::string& file, CopyTarget kind);
std::string CopyingStatus(const std::string& file, CopyTarget kind, int index, int count);

}  // namespace setup
