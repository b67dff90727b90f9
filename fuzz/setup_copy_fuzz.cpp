// Setup's directory copy (setup/src/directory_copy.*, file_copy.*,
// record_line.*) on a small media tree the input describes, into a target
// directory with files of its own, in the target's scratch directory.
//
// The input is a flags byte (the backup directory a link out of the target,
// the answer to the newer-file question, the kind of target), then up to
// eight entries: a kind (a file, a link to a file outside, a directory), a
// name of any bytes but '/' and NUL, permission bits (setuid, setgid and
// sticky included), contents, and what the target holds under that name
// (nothing, an older or a newer file, the media's own file, a link out).
// Every error box is answered Ignore. Checked:
// - each record line is one line of printable ASCII whose escapes read back
//   to a line the copy may write about one of the media's names;
// - a file the record says was copied is a regular file with the media's
//   bytes and permission bits, and no file in the target has a setuid,
//   setgid or sticky bit;
// - nothing outside the target changes: the media and a directory beside it
//   stay as they were, and the target holds only the media's names, its own
//   files and the backup directory, with no temporary file left;
// - with no error reported, the model holds: each file of the media is
//   copied, kept (the technician said No), or left alone (already the
//   media's), and a replaced file's old bytes are its backup.
#include "directory_copy.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::time_t kMediaTime = 1'000'000'000;

enum class Kind : std::uint8_t { File, LinkOut, Directory };
enum class InTarget : std::uint8_t { Nothing, Older, Newer, TheMedias, LinkOut };

struct Entry {
    Kind kind = Kind::File;
    std::string name, contents;
    mode_t mode = 0644;   // as the media's file holds it
    InTarget inTarget = InTarget::Nothing;
    std::string oldContents;   // the target's file, when it has one
};

class AnsweringSession : public setup::CopySession {
public:
    bool copyAnyway = true;
    std::vector<std::string> records;
    int errors = 0;
    void SetStatus(const std::string&) override {}
    bool AskCopyAnyway(const std::string&) override { return copyAnyway; }
    setup::ErrorAction ReportError(int, const std::string&) override {
        ++errors;
        return setup::ErrorAction::Ignore;
    }
    void Record(const std::string& line) override { records.push_back(line); }
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text, std::time_t mtime) {
    std::ofstream(p, std::ios::binary) << text;
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    CHECK(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, p.string());
}

// The record's escapes read back; nothing when a backslash starts no escape.
std::optional<std::string> unescaped(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        if (++i >= line.size()) return std::nullopt;
        switch (line[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            if (i + 2 >= line.size()) return std::nullopt;
            const std::string hex = line.substr(i + 1, 2);
            if (!std::isxdigit(static_cast<unsigned char>(hex[0])) ||
                !std::isxdigit(static_cast<unsigned char>(hex[1])))
                return std::nullopt;
            out += static_cast<char>(std::stoi(hex, nullptr, 16));
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The media's files the copy lists: regular, a name not all blanks, and not
// the media's installer.
bool copiedFromMedia(const Entry& e) {
    return e.kind == Kind::File && e.name.find_first_not_of(' ') != std::string::npos &&
           upper(e.name) != "SETUP.EXE";
}

struct Snapshot {
    std::map<std::string, std::pair<std::string, mode_t>> files;   // relative path -> bytes, mode
};

Snapshot snapshotOf(const fs::path& dir) {
    Snapshot s;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        struct stat st {};
        CHECK(::lstat(it->path().c_str(), &st) == 0);
        const std::string rel = fs::relative(it->path(), dir).string();
        std::string bytes = S_ISREG(st.st_mode) ? readFile(it->path()) : S_ISLNK(st.st_mode) ? fs::read_symlink(it->path()).string() : "";
        s.files[rel] = {std::move(bytes), st.st_mode};
    }
    return s;
}

std::vector<Entry> entriesOf(FuzzedDataProvider& in) {
    std::vector<Entry> entries;
    std::set<std::string> names;
    const int count = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        Entry e;
        e.kind = static_cast<Kind>(in.ConsumeIntegralInRange(0, 2));
        std::string name = in.ConsumeRandomLengthString(16);
        std::erase(name, '/');
        std::erase(name, '\0');
        e.mode = (in.ConsumeIntegral<std::uint16_t>() & 07777) | 0400;   // the copy must be able to read it
        e.contents = in.ConsumeRandomLengthString(64);
        e.inTarget = static_cast<InTarget>(in.ConsumeIntegralInRange(0, 4));
        if (e.kind != Kind::File && e.inTarget != InTarget::Nothing) e.inTarget = InTarget::Older;
        e.oldContents = "old " + e.contents + "!";
        if (name.empty() || name == "." || name == ".." || !names.insert(name).second) continue;
        e.name = std::move(name);
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
    const bool backupsLinkOut = flags & 1;
    AnsweringSession session;
    session.copyAnyway = flags & 2;
    const setup::CopyTarget kind = static_cast<setup::CopyTarget>((flags >> 2) % 3);
    std::vector<Entry> entries = entriesOf(in);

    const fs::path run = fs::path(fuzzcheck::scratchDirectory()) / "run";
    fs::remove_all(run);
    const fs::path media = run / "media", target = run / "target", outside = run / "outside";
    for (const fs::path& d : {media, target, outside / "backups"}) fs::create_directories(d);
    writeFile(outside / "secret", "outside", kMediaTime);
    if (backupsLinkOut) fs::create_directory_symlink(outside / "backups", target / "Dunlin");

    for (Entry& e : entries) {
        // The backup directory that links out is already the target's "Dunlin".
        if (backupsLinkOut && e.name == "Dunlin") e.inTarget = InTarget::Nothing;
        const fs::path m = media / e.name, t = target / e.name;
        switch (e.kind) {
        case Kind::File:
            writeFile(m, e.contents, kMediaTime);
            CHECK(::chmod(m.c_str(), e.mode) == 0);
            {
                struct stat st {};
                CHECK(::stat(m.c_str(), &st) == 0);
                e.mode = st.st_mode & 07777;   // without the bits the system would not give
            }
            break;
        case Kind::LinkOut: fs::create_symlink(outside / "secret", m); break;
        case Kind::Directory:
            fs::create_directory(m);
            writeFile(m / "inner", e.contents, kMediaTime);
            break;
        }
        switch (e.inTarget) {
        case InTarget::Nothing: break;
        case InTarget::Older: writeFile(t, e.oldContents, kMediaTime - 1000); break;
        case InTarget::Newer: writeFile(t, e.oldContents, kMediaTime + 1000); break;
        case InTarget::TheMedias:
            writeFile(t, e.contents, kMediaTime);
            CHECK(::chmod(t.c_str(), e.mode & 0777) == 0);
            break;
        case InTarget::LinkOut: fs::create_symlink(outside / "secret", t); break;
        }
    }
    const Snapshot mediaBefore = snapshotOf(media), outsideBefore = snapshotOf(outside);

    const std::string targetDir = target.string() + "/";
    const setup::CopyOutcome outcome = setup::CopyDirectory(media.string(), targetDir, kind, session);
    CHECK(outcome == setup::CopyOutcome::Done, "every error was ignored");

    // The lines the copy may write, each about one of the media's names.
    std::set<std::string> possible;
    std::set<std::string> copied, backedUp, kept;
    std::map<std::string, std::string> lineFor;
    for (const Entry& e : entries) {
        const std::string from = media.string() + "/" + e.name, to = targetDir + e.name;
        possible.insert("copied " + from + " to " + to);
        possible.insert("backed up " + to + " to " + targetDir + "Dunlin/" + e.name);
        possible.insert("kept " + to + ", newer than the media's");
        lineFor["copied " + from + " to " + to] = "c" + e.name;
        lineFor["backed up " + to + " to " + targetDir + "Dunlin/" + e.name] = "b" + e.name;
        lineFor["kept " + to + ", newer than the media's"] = "k" + e.name;
    }
    for (const std::string& line : session.records) {
        for (const char c : line)
            CHECK(c >= 0x20 && c < 0x7f, fuzzcheck::escaped(line));
        const std::optional<std::string> text = unescaped(line);
        CHECK(text.has_value(), fuzzcheck::escaped(line));
        CHECK(possible.count(*text) == 1, fuzzcheck::escaped(line));
        const std::string& tag = lineFor[*text];
        (tag[0] == 'c' ? copied : tag[0] == 'b' ? backedUp : kept).insert(tag.substr(1));
    }

    // What was copied is the media's file, with its permission bits only.
    std::map<std::string, const Entry*> byName;
    for (const Entry& e : entries) byName[e.name] = &e;
    for (const std::string& name : copied) {
        const Entry& e = *byName[name];
        CHECK(copiedFromMedia(e), fuzzcheck::escaped(name));
        struct stat st {};
        CHECK(::lstat((target / name).c_str(), &st) == 0 && S_ISREG(st.st_mode), fuzzcheck::escaped(name));
        CHECK((st.st_mode & 07777) == (e.mode & 0777), fuzzcheck::escaped(name));
        CHECK(readFile(target / name) == e.contents, fuzzcheck::escaped(name));
    }
    for (auto it = fs::recursive_directory_iterator(target); it != fs::recursive_directory_iterator(); ++it) {
        struct stat st {};
        CHECK(::lstat(it->path().c_str(), &st) == 0);
        if (!S_ISLNK(st.st_mode)) CHECK((st.st_mode & 07000) == 0, it->path().string());
    }

    // Nothing outside the target changed, and the target holds nothing else.
    const Snapshot mediaAfter = snapshotOf(media), outsideAfter = snapshotOf(outside);
    CHECK(mediaAfter.files == mediaBefore.files, "the media changed");
    CHECK(outsideAfter.files == outsideBefore.files, "a directory beside the target changed");
    std::set<std::string> inRun;
    for (const auto& e : fs::directory_iterator(run)) inRun.insert(e.path().filename().string());
    CHECK((inRun == std::set<std::string>{"media", "outside", "target"}), "a file beside the target");
    for (const auto& e : fs::directory_iterator(target)) {
        const std::string name = e.path().filename().string();
        CHECK(name == "Dunlin" || byName.count(name) == 1, fuzzcheck::escaped(name));
    }
    if (!backupsLinkOut && fs::is_directory(target / "Dunlin") && !fs::is_symlink(target / "Dunlin"))
        for (const auto& e : fs::directory_iterator(target / "Dunlin"))
            CHECK(byName.count(e.path().filename().string()) == 1, fuzzcheck::escaped(e.path().string()));

    // Without an error, the model: each file of the media copied, kept or
    // left alone, and each replaced file backed up.
    if (session.errors == 0) {
        for (const Entry& e : entries) {
            const fs::path t = target / e.name;
            if (!copiedFromMedia(e)) {
                CHECK(copied.count(e.name) == 0 && backedUp.count(e.name) == 0, fuzzcheck::escaped(e.name));
                if (e.inTarget == InTarget::Older) CHECK(readFile(t) == e.oldContents, fuzzcheck::escaped(e.name));
                continue;
            }
            switch (e.inTarget) {
            case InTarget::Nothing:
                CHECK(copied.count(e.name) == 1 && backedUp.count(e.name) == 0, fuzzcheck::escaped(e.name));
                break;
            case InTarget::TheMedias:
                CHECK(copied.count(e.name) == 0 && backedUp.count(e.name) == 0, fuzzcheck::escaped(e.name));
                CHECK(readFile(t) == e.contents, fuzzcheck::escaped(e.name));
                break;
            case InTarget::Older:
            case InTarget::Newer: {
                const bool keep = e.inTarget == InTarget::Newer && !session.copyAnyway;
                CHECK(backedUp.count(e.name) == 1, fuzzcheck::escaped(e.name));
                CHECK(readFile(target / "Dunlin" / e.name) == e.oldContents, fuzzcheck::escaped(e.name));
                CHECK(copied.count(e.name) == (keep ? 0u : 1u), fuzzcheck::escaped(e.name));
                CHECK(kept.count(e.name) == (keep ? 1u : 0u), fuzzcheck::escaped(e.name));
                if (keep) CHECK(readFile(t) == e.oldContents, fuzzcheck::escaped(e.name));
                break;
            }
            case InTarget::LinkOut:
                CHECK(false, "a link in the target's place cannot be backed up: an error");
            }
        }
    }
    fs::remove_all(run);
    return 0;
}
