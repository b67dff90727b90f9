/*
 * Turns environment settings into a headless desktop in steps. The variables are read as plain
 * strings, a desktop kind is chosen from them, the script, transcript and snapshot directory are
 * read, opened or checked, and a desktop is built from what came of that. A step that cannot go on
 * returns an error instead of a partial result. The opened transcript file belongs to
 * DesktopResources until a desktop that writes to it has been fully set up, and to that desktop
 * from then on.
 */
#include "platform/headless/desktop_settings.h"

#include "platform/config/directories.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// An unset variable and one set to nothing both come back empty, which the functions below take as
// not asked for.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

Result<std::string> readWholeFile(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rbe");
    if (!in) {
        const int err = errno;
        return Error::ofErrno(err, std::strerror(err));
    }
    std::string text;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, in)) text.append(buf, n);
    // fread returns 0 both at the end of the file and on a failure, so ferror has to tell the two
    // apart.
    const bool failed = std::ferror(in) != 0;
    // Saved before fclose, which may itself change errno.
    const int error = errno;
    std::fclose(in);
    if (failed) return Error::ofErrno(error, std::strerror(error));
    return text;
}

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The transcript file, once the desktop that writes to it takes it over: a
// base before HeadlessDesktop, so that it is closed only after the desktop
// is gone.
struct TranscriptFile {
    FileHandle file{nullptr, &std::fclose};
};

class TranscribingDesktop : private TranscriptFile, public HeadlessDesktop {
public:
    TranscribingDesktop(std::vector<UiRule> rules, std::FILE* transcript, bool echoMessageBoxes)
        : HeadlessDesktop(std::move(rules), transcript, echoMessageBoxes) {}
    // The base class has held the raw pointer since construction; this moves only the duty to
    // close the file.
    void adopt(FileHandle transcript) { file = std::move(transcript); }
};

Error errnoError(const std::string& what) {
    const int err = errno;
    return Error::ofErrno(err, what + ": " + std::strerror(err));
}

}  // namespace

DesktopSettings desktopSettingsFromEnvironment() {
    return {environment("CORVID_UI_SCRIPT"), environment("CORVID_TRANSCRIPT"), environment("CORVID_SNAPSHOT_DIR"),
            environment("CORVID_DESKTOP")};
}

// An explicit setting wins over the default, and an unknown one is an error rather than a
// fallback. With no setting, X11 needs both a caller that prefers it and a display:
// X11WhenDisplaySet with ":0" gives X11, with an empty display it gives Headless.
Result<DesktopKind> chooseDesktop(const DesktopSettings& settings, DefaultDesktop byDefault,
                                  const std::string& display) {
    if (settings.desktop == "x11") return DesktopKind::X11;
    if (settings.desktop == "headless") return DesktopKind::Headless;
    if (!settings.desktop.empty())
        return Error::plain("CORVID_DESKTOP is \"" + settings.desktop + "\": it is x11 or headless");
    return byDefault == DefaultDesktop::X11WhenDisplaySet && !display.empty() ? DesktopKind::X11
                                                                             : DesktopKind::Headless;
}

Result<DesktopResources> openDesktopResources(const DesktopSettings& settings) {
    DesktopResources resources;
    if (!settings.uiScript.empty()) {
        auto text = readWholeFile(settings.uiScript);
        if (!text) return text.error().within("cannot read UI script " + settings.uiScript);
        auto rules = parseUiScript(text.value());
        if (!rules) return rules.error().within(settings.uiScript);
        resources.rules = std::move(rules.value());
        // Set whenever a script was read and parsed, even if it yielded no rules.
        resources.scripted_ = true;
    }
    if (!settings.transcript.empty()) {
        // A transcript shows what the customer's dialogs showed, amounts
        // among it: a new one is for its owner alone, whatever the umask. A
        // file that is there keeps the mode its owner gave it.
        const int fd = open(settings.transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return errnoError("cannot write transcript " + settings.transcript);
        resources.transcript.reset(fdopen(fd, "w"));
        if (!resources.transcript) {
            // A failed fdopen leaves the descriptor open, so it is closed here; the error is built
            // first because close may change errno.
            const Error failed = errnoError("cannot write transcript " + settings.transcript);
            close(fd);
            return failed;
        }
    }
    if (!settings.snapshotDir.empty()) {
        const std::string& dir = settings.snapshotDir;
        if (auto made = ensureDirectory(dir); !made)
            return Error::ofErrno(made.error().code, "cannot write snapshots to " + dir + ": " +
                                                         std::strerror(made.error().code));
        // Creating files in a directory takes search permission as well as write permission.
        // Testing both now reports an unusable directory before any desktop is built.
        if (access(dir.c_str(), W_OK | X_OK) != 0)
            return errnoError("cannot write snapshots to " + dir);
        resources.snapshotDir = dir;
    }
    return resources;
}

// The rules are copied, so the resources keep theirs. With a stream given, the desktop writes
// there, the caller keeps ownership of it, and resources.transcript is left alone. Otherwise the
// desktop writes to resources.transcript, which may be null when no transcript was asked for.
Result<std::unique_ptr<HeadlessDesktop>> makeHeadlessDesktop(DesktopResources& resources, bool echoMessageBoxes,
                                                             std::FILE* transcriptStream) {
    if (transcriptStream) {
        auto desktop = std::make_unique<HeadlessDesktop>(resources.rules, transcriptStream, echoMessageBoxes);
        if (!resources.snapshotDir.empty()) PLAT_TRY(desktop->setSnapshotDirectory(resources.snapshotDir));
        return std::unique_ptr<HeadlessDesktop>(std::move(desktop));
    }
    auto desktop = std::make_unique<TranscribingDesktop>(resources.rules, resources.transcript.get(), echoMessageBoxes);
    if (!resources.snapshotDir.empty()) PLAT_TRY(desktop->setSnapshotDirectory(resources.snapshotDir));
    // Only now: a desktop that could not be set up leaves the file with the caller.
    desktop->adopt(std::move(resources.transcript));
    return std::unique_ptr<HeadlessDesktop>(std::move(desktop));
}

}  // namespace plat
