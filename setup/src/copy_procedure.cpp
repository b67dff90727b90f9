#include "copy_procedure.h"

#include "platform/config/directories.h"

#include <sys/stat.h>

namespace setup {

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withSeparator(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

SetupState StartSetup(const std::string& currentDirectory, const std::string& windowsDirectory,
                      const std::string& systemDirectory) {
    SetupState s;
    s.strRoot = currentDirectory;
    // The root of the file system is the one directory whose name ends in '/':
    // without it, "/" + "/Corvid32" would still name the right place.
    while (s.strRoot.size() > 1 && s.strRoot.back() == '/') s.strRoot.pop_back();
    if (s.strRoot == "/") s.strRoot.clear();
    s.strWindowsDir = withSeparator(windowsDirectory);
    s.strSystemDir = withSeparator(systemDirectory);
    s.bCorvidOnMedia = isDirectory(s.strRoot + "/Corvid32");
    s.bAvocetOnMedia = isDirectory(s.strRoot + "/Avocet32");
    s.bWinFilesPending = isDirectory(s.strRoot + "/WinFiles");
    s.bWinSysFilesPending = isDirectory(s.strRoot + "/WinSysFiles");
    return s;
}

ProcedureOutcome CopyProductFiles(Product product, SetupState& state, CopyHost& host) {
    struct SharedFiles {
        bool SetupState::*pending;
        const char* media;
        std::string SetupState::*target;
        CopyTarget kind;
        const char* copied;
    };
    static constexpr SharedFiles kShared[] = {
        {&SetupState::bWinFilesPending, "/WinFiles", &SetupState::strWindowsDir, CopyTarget::Windows,
         "Windows files have been copied"},
        {&SetupState::bWinSysFilesPending, "/WinSysFiles", &SetupState::strSystemDir, CopyTarget::WindowsSystem,
         "Windows System files have been copied"},
    };
    for (const SharedFiles& f : kShared) {
        if (!(state.*f.pending)) continue;
        // A workstation's Windows directories are made on first use on this
        // platform; one that cannot be made fails at its first copy, where
        // the error box says why.
        (void)plat::ensureDirectory(state.*f.target);
        if (CopyDirectory(state.strRoot + f.media, state.*f.target, f.kind, host) == CopyOutcome::Aborted)
            return ProcedureOutcome::Aborted;
        host.SetStatus(f.copied);
        state.*f.pending = false;
    }
    std::string server = ServerDirectoryFromSettings(product);
    // A setting that names the media (a workstation set up from a copy of
    // it) is refused, and the technician chooses in the Server Path window.
    if (!server.empty() && ServerPathOnMedia(server, state.strRoot)) {
        host.Tell(kServerOnMediaText);
        server.clear();
    }
    if (server.empty()) {
        std::optional<std::string> typed = host.AskServerPath();
        if (!typed) return ProcedureOutcome::EndProgram;
        state.strServerPath = *typed;
        server = state.strServerPath;   // as typed: the window only takes one that ends in '/'
        // The window refuses the media already; nothing is copied onto it
        // whoever answers.
        if (ServerPathOnMedia(server, state.strRoot)) {
            host.Tell(kServerOnMediaText);
            return ProcedureOutcome::Aborted;
        }
    }
    const std::string media = state.strRoot + (product == Product::Corvid ? "/Corvid32" : "/Avocet32");
    if (CopyDirectory(media, server, CopyTarget::Server, host) == CopyOutcome::Aborted)
        return ProcedureOutcome::Aborted;
    host.SetStatus("Files have been copied");
    return ProcedureOutcome::Copied;
}

}  // namespace setup
