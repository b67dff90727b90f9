#include "directory_copy.h"

#include "file_copy.h"
#include "record_line.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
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

// Runs op until it succeeds or the technician gives up on it. The error box
// names the path the step is about; a step on two files sets `about` to the
// one it failed on.
Step attempt(CopySession& session, const std::string& path, const std::function<int(std::string& about)>& op) {
    for (;;) {
        std::string about = path;
        const int err = op(about);
        if (err == 0) return Step::Done;
        switch (session.ReportError(RunTimeErrorOfErrno(err, err == ENOENT), about)) {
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

int testNewer(const std::string& target, const std::string& source, bool& newer, std::string& about) {
    struct stat t {}, s {};
    if (::stat(target.c_str(), &t) != 0) return errno;
    if (::stat(source.c_str(), &s) != 0) {
        about = source;
        return errno;
    }
    newer = t.st_mtim.tv_sec > s.st_mtim.tv_sec ||
            (t.st_mtim.tv_sec == s.st_mtim.tv_sec && t.st_mtim.tv_nsec > s.st_mtim.tv_nsec);
    return 0;
}

// A copy for a step: `about` becomes the file it failed on.
int copyNaming(const std::string& source, const std::string& target, std::string& about) {
    CopySide side = CopySide::Target;
    const int err = CopyFileSafely(source, target, &side);
    if (err != 0) about = side == CopySide::Source ? source : target;
    return err;
}

// A backup directory that is a symbolic link would put the backups wherever
// it points: refused, as is a backup into it.
int refuseLinkedBackupDirectory(const std::string& dir) {
    struct stat st {};
    return ::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? EACCES : 0;
}

int makeBackupDirectory(const std::string& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return EACCES;
        if (S_ISDIR(st.st_mode)) return 0;
    }
    return ::mkdir(dir.c_str(), 0755) == 0 ? 0 : errno;
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Whether both are regular files of the same bytes.
bool sameBytes(const std::string& a, const std::string& b) {
    Fd fa{::open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)}, fb{::open(b.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (fa.fd < 0 || fb.fd < 0) return false;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    for (;;) {
        const ssize_t na = ::read(fa.fd, ba.data(), ba.size());
        if (na < 0) return false;
        std::size_t got = 0;
        while (got < static_cast<std::size_t>(na)) {
            const ssize_t nb = ::read(fb.fd, bb.data() + got, static_cast<std::size_t>(na) - got);
            if (nb <= 0) return false;
            got += static_cast<std::size_t>(nb);
        }
        if (na == 0) {
            char extra;
            return ::read(fb.fd, &extra, 1) == 0;
        }
        if (std::memcmp(ba.data(), bb.data(), got) != 0) return false;
    }
}

// Whether the file in place already is the media's: the same size, the same
// modification time (to the second: the copy keeps the media's time, and a
// server's file system may keep no finer one) and the same bytes. Such a
// file is left alone; backing it up again would replace the backup of the
// file the first run replaced. Anything that cannot be read for the test
// counts as different, and the ordinary steps then report it.
bool alreadyTheMedias(const std::string& target, const std::string& source) {
    struct stat t {}, s {};
    if (::lstat(target.c_str(), &t) != 0 || ::lstat(source.c_str(), &s) != 0) return false;
    if (!S_ISREG(t.st_mode) || !S_ISREG(s.st_mode)) return false;
    if (t.st_size != s.st_size || t.st_mtim.tv_sec != s.st_mtim.tv_sec) return false;
    return sameBytes(target, source);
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
        const Step listed = attempt(session, source, [&](std::string&) { return listFiles(source, files); });
        if (listed == Step::Aborted) return CopyOutcome::Aborted;
        if (static_cast<int>(files.size()) <= kMaxListedFiles) break;
        // The list holds 255 names: the 256th is a program error.
        const ErrorAction answer = session.ReportError(kSubscriptOutOfRange, source);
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
        Step step = attempt(session, to, [&](std::string&) { return testExists(to, exists); });
        if (step == Step::Aborted) return CopyOutcome::Aborted;
        if (step == Step::Ignored) exists = true;
        if (exists && alreadyTheMedias(to, from)) continue;
        if (exists) {
            const std::string backups = trimmed(target + "Dunlin");
            if (attempt(session, backups, [&](std::string&) { return makeBackupDirectory(backups); }) ==
                Step::Aborted)
                return CopyOutcome::Aborted;
            // The backup comes first: even a file the technician keeps has a fresh one.
            const std::string backup = backups + "/" + name;
            step = attempt(session, backup, [&](std::string& about) {
                if (const int err = refuseLinkedBackupDirectory(backups)) return err;
                return copyNaming(to, backup, about);
            });
            if (step == Step::Aborted) return CopyOutcome::Aborted;
            if (step == Step::Done) session.Record("backed up " + RecordText(to) + " to " + RecordText(backup));
            bool newer = false;
            step = attempt(session, to, [&](std::string& about) { return testNewer(to, from, newer, about); });
            if (step == Step::Aborted) return CopyOutcome::Aborted;
            if (step == Step::Ignored) newer = true;
            if (newer && !session.AskCopyAnyway(NewerFileQuestion(name, kind))) {
                session.Record("kept " + RecordText(to) + ", newer than the media's");
                continue;
            }
        }
        session.SetStatus(CopyingStatus(name, kind, i + 1, count));
        step = attempt(session, to, [&](std::string& about) { return copyNaming(from, to, about); });
        if (step == Step::Aborted) return CopyOutcome::Aborted;
        if (step == Step::Done) session.Record("copied " + RecordText(from) + " to " + RecordText(to));
    }
    return CopyOutcome::Done;
}

}  // namespace setup
