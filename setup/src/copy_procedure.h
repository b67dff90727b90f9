// What Setup's two copy buttons do: the shared Windows files once per run,
// then the product's own directory to its server directory, every time.
//
// The state lives for the run, as the program's form keeps it. Everything
// the procedure asks of a person (the status line, the newer-file question,
// the error boxes, the Server Path window) goes through the CopyHost, so the
// procedure runs the same under the real windows and under a test's answers.
#pragma once

#include "directory_copy.h"
#include "server_directory.h"

#include <optional>
#include <string>

namespace setup {

struct SetupState {
    std::string strRoot;           // the media root: the start's current directory, no trailing '/'
    std::string strWindowsDir;     // with a trailing '/'
    std::string strSystemDir;      // with a trailing '/'
    bool bCorvidOnMedia = false;   // root + "/Corvid32" exists: "Copy Corvid Files" is offered
    bool bAvocetOnMedia = false;   // root + "/Avocet32" exists: "Copy Avocet Files" is offered
    bool bWinFilesPending = false;
    bool bWinSysFilesPending = false;
    std::string strServerPath;     // the one the Server Path window gave last
};

// The state at start: the media root and what it holds, and the Windows and
// System directories given.
SetupState StartSetup(const std::string& currentDirectory, const std::string& windowsDirectory,
                      const std::string& systemDirectory);

class CopyHost : public CopySession {
public:
    // The Server Path window: the path accepted, or nothing when the
    // technician left it (the program then ends).
    virtual std::optional<std::string> AskServerPath() = 0;
    // A message for the technician (title "File Copy", OK).
    virtual void Tell(const std::string& text) = 0;
};

enum class ProcedureOutcome {
    Copied,       // "Files have been copied": the middle button reads "Exit"
    Aborted,      // a step's error, or a server path on the media, ended it; what was copied so far stays
    EndProgram,   // the Server Path window was left: nothing more is copied
};

ProcedureOutcome CopyProductFiles(Product product, SetupState& state, CopyHost& host);

}  // namespace setup
