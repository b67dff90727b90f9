#include "directory_copy.h"

#include "file_copy.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>
#include <vector>

namespace setup {

namespace {

constexpr int kSubscriptOutOfRange = 9;   // the file list is full

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

enum class Step { Done, Ignored, Aborted };

// Runs op until it succeeds or the technician gives up on it.
Step attempt(CopySession& session, const std::function<int()>& op) {
    for (;;) {
        const int err = op();
        if (err == 0) return Step::Done;
        switch (session.ReportError(RunTimeErrorOfErrno(err, err == ENOENT))) {
        case ErrorAction::Retry: continue;
        case ErrorAction::Ignore: return Step::Ignored;
        default: return Step::Aborted;
        }
    }
}

// The regular files of a directory, by name; symbolic links and anything
// else are left out.
int listFiles(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    DIR* d = ::opendir(dir.c_str());
    if (!d) return errno;
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        struct stat st {};
        if (::lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode) && !trimmed(name).empty())
            names.push_back(name);
    }
    const int err = errno;
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return err;
}

// 0 with exists set, or the errno of a test that failed.
int testExists(const std::string& path, bool& exists) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        exists = true;
        return 0;
    }
    exists = false;
    return errno == ENOENT ? 0 : errno;
}

int testNewer(const std::string& target, const std::string& source, bool& newer) {
    struct stat t {}, s {};
    if (::stat(target.c_str(), &t) != 0 || ::stat(source.c_str(), &s) != 0) return errno;
    newer = t.st_mtim.tv_sec > s.st_mtim.tv_sec ||
            (t.st_mtim.tv_sec == s.st_mtim.tv_sec && t.st_mtim.tv_nsec > s.st_mtim.tv_nsec);
    return 0;
}

int makeBackupDirectory(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
    return ::mkdir(dir.c_str(), 0755) == 0 ? 0 : errno;
}

const char* placeOf(CopyTarget kind) {
    switch (kind) {
    case CopyTarget::Windows: return "in the Windows directory";
    case CopyTarget::WindowsSystem: return "in the Windows System directory";
    default: return "on the server";
    }
}

const char* destinationOf(CopyTarget kind) {
    switch (kind) {
    case CopyTarget::Windows: return "to the Windows directory";
    case CopyTarget::WindowsSystem: return "to the Windows System directory";
    default: return "to the server";
    }
}

}  // namespace

std::string NewerFileQuestion(const std::string& file, CopyTarget kind) {
    return "The file " + file + " " + placeOf(kind) +
           " is newer than the file that we are about to copy.  Do you want to copy it anyway?";
}

std::string CopyingStatus(const std::string& file, CopyTarget kind, int index, int count) {
    return "Copying " + file + " " + destinationOf(kind) + " (" + std::to_string(index) + " of " +
           std::to_string(count) + ")";
}

CopyOutcome CopyDirectory(const std::string& source, const std::string& targetDir, CopyTarget kind,
                          CopySession& session) {
    std::string target = targetDir;
    if (kind != CopyTarget::Server) {
        target = trimmed(target);
        if (target.empty() || target.back() != '/') target += '/';
    }
    std::vector<std::string> files;
    for (;;) {
        const Step listed = attempt(session, [&] { return listFiles(source, files); });
        if (listed == Step::Aborted) return CopyOutcome::Aborted;
        if (static_cast<int>(files.size()) <= kMaxListedFiles) break;
        // The list holds 255 names: the 256th is a program error.
        const ErrorAction answer = session.ReportError(kSubscriptOutOfRange);
        if (answer == ErrorAction::Retry) continue;
        if (answer != ErrorAction::Ignore) return CopyOutcome::Aborted;
        files.resize(kMaxListedFiles);
        break;
    }
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count; ++i) {
        const std::string& name = files[static_cast<std::size_t>(i)];
        if (upper(name) == "SETUP.EXE") continue;   // the media's own installer stays on the media
        const std::string from = source + "/" + name, to = target + name;
        bool exists = false;
        Step step = attempt(session, [&] { return testExists(to, exists); });
        if (step == Step::Aborted) return CopyOutcome::Aborted;
        if (step == Step::Ignored) exists = true;
        if (exists) {
            const std::string backups = trimmed(target + "Dunlin");
            if (attempt(session, [&] { return makeBackupDirectory(backups); }) == Step::Aborted)
                return CopyOutcome::Aborted;
            // The backup comes first: even a file the technician keeps has a fresh one.
            const std::string backup = backups + "/" + name;
            step = attempt(session, [&] { return CopyFileSafely(to, backup); });
            if (step == Step::Aborted) return CopyOutcome::Aborted;
            if (step == Step::Done) session.Record("backed up " + to + " to " + backup);
            bool newer = false;
            step = attempt(session, [&] { return testNewer(to, from, newer); });
            if (step == Step::Aborted) return CopyOutcome::Aborted;
            if (step == Step::Ignored) newer = true;
            if (newer && !session.AskCopyAnyway(NewerFileQuestion(name, kind))) {
                session.Record("kept " + to + ", newer than the media's");
                continue;
            }
        }
        session.SetStatus(CopyingStatus(name, kind, i + 1, count));
        step = attempt(session, [&] { return CopyFileSafely(from, to); });
        if (step == Step::Aborted) return CopyOutcome::Aborted;
        if (step == Step::Done) session.Record("copied " + from + " to " + to);
    }
    return CopyOutcome::Done;
}

}  // namespace setup
