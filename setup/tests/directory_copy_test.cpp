// The directory copy on real media and target trees in a scratch directory.
#include "directory_copy.h"

#include "file_copy.h"
#include "setup_run.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace setup {
namespace {

namespace fs = std::filesystem;

using testing::fileText;

// A session that records what the copy said and answers as the test says.
class RecordingSession : public CopySession {
public:
    // Each vector grows by one entry per call, so comparing a whole vector checks the texts, their
    // number and their order at once.
    std::vector<std::string> statuses, questions, records;
    // ReportError pushes to errors and errorPaths together, so the same index in both belongs to
    // the same report.
    std::vector<int> errors;
    std::vector<std::string> errorPaths;   // the path each error was about
    bool copyAnyway = true;
    std::vector<ErrorAction> answers;   // one per error; the last repeats; none: abort

    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    bool AskCopyAnyway(const std::string& question) override {
        questions.push_back(question);
        return copyAnyway;
    }
    ErrorAction ReportError(int number, const std::string& path) override {
        errors.push_back(number);
        errorPaths.push_back(path);
        // With no answers the first error ends the copy, which is what the tests of fatal errors
        // rely on.
        if (answers.empty()) return ErrorAction::Abort;
        const ErrorAction a = answers.front();
        // The last answer is never erased, so front() stays valid however many errors come. With
        // {Retry, Abort} the first error gets Retry and each later one gets Abort; with {Ignore}
        // they all get Ignore.
        if (answers.size() > 1) answers.erase(answers.begin());
        return a;
    }
    void Record(const std::string& line) override { records.push_back(line); }
};

class DirectoryCopy : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in the buffer it is given, so the pattern has to be a writable
    // array and not a string literal. The assignment to root copies the name before the array goes
    // out of scope.
    void SetUp() override {
        char pattern[] = "/tmp/setup-copy-XXXXXX";
        root = mkdtemp(pattern);
        media = root / "media";
        target = root / "target";
        fs::create_directories(media);
        fs::create_directories(target);
    }
    // The order matters. The hook goes first because a test's lambda refers to locals that no
    // longer exist by now, and the unmount comes before remove_all because a directory with a file
    // system mounted on it cannot be removed.
    void TearDown() override {
        SetBlockCopiedHook({});
        if (mounted) ::umount(target.c_str());
        fs::remove_all(root);
    }
    // Creates the file or replaces its contents. The temporary stream is closed at the end of its
    // statement, before the time is set; a later flush would bring the time back to now. An age of
    // 120 moves the time two minutes back from the one the write gave, and 0 leaves it alone.
    static void write(const fs::path& p, const std::string& text, int ageSeconds = 0) {
        std::ofstream(p, std::ios::binary) << text;
        if (ageSeconds) fs::last_write_time(p, fs::last_write_time(p) - std::chrono::seconds(ageSeconds));
    }
    // The target goes in with a trailing slash and the media directory without one. The session is
    // shared by all calls in a test, so a test that copies more than once has to reset it to see
    // one run's entries alone.
    CopyOutcome copy(CopyTarget kind = CopyTarget::Server) {
        return CopyDirectory(media.string(), target.string() + "/", kind, session);
    }

    fs::path root, media, target;
    RecordingSession session;
    // Set once the mount has succeeded, so that TearDown does not unmount a plain directory.
    bool mounted = false;
};

TEST_F(DirectoryCopy, NewFilesAreCopiedWithoutABackupOrAQuestion) {
    write(media / "a.dll", "A");
    write(media / "b.ini", "B");
    EXPECT_EQ(copy(), CopyOutcome::Done);
    EXPECT_EQ(fileText(target / "a.dll"), "A");
    EXPECT_EQ(fileText(target / "b.ini"), "B");
    // Dunlin is the backup directory below the target. It must not appear when there was nothing
    // to back up.
    EXPECT_FALSE(fs::exists(target / "Dunlin"));
    EXPECT_TRUE(session.questions.empty());
    // The status counts the files in the order of their names, so a.dll is 1 of 2 and b.ini is 2
    // of 2.
    EXPECT_EQ(session.statuses, (std::vector<std::string>{"Copying a.dll to the server (1 of 2)",
                                                          "Copying b.ini to the server (2 of 2)"}));
}

TEST_F(DirectoryCopy, AReplacedFileIsBackedUpAndOnlyAStrictlyNewerOneAsks) {
    struct Case {
        const char* what;
        // The value is subtracted from the media's time: 60 makes the target a minute older, and
        // -60 makes it a minute newer.
        int targetAge;   // seconds older than the media's file; negative: newer
        bool copyAnyway;
        bool asked;
        const char* result;
    };
    for (const Case& c : {Case{"older in place", 60, true, false, "new"}, Case{"same time", 0, true, false, "new"},
                          Case{"newer, copied anyway", -60, true, true, "new"},
                          Case{"newer, kept", -60, false, true, "old"}}) {
        SCOPED_TRACE(c.what);
        session = RecordingSession();
        session.copyAnyway = c.copyAnyway;
        // The media's file is put two minutes back, so that even the target that is 60 seconds
        // newer still has a time in the past.
        write(media / "tern.exe", "new", 120);
        write(target / "tern.exe", "old");
        // The time is read back from the file instead of being worked out from the clock, so the
        // "same time" case is exactly equal and tests the border: equal is not newer, and nothing
        // is asked.
        const auto mediaTime = fs::last_write_time(media / "tern.exe");
        fs::last_write_time(target / "tern.exe", mediaTime - std::chrono::seconds(c.targetAge));
        EXPECT_EQ(copy(), CopyOutcome::Done);
        EXPECT_EQ(fileText(target / "tern.exe"), c.result);
        EXPECT_EQ(fileText(target / "Dunlin" / "tern.exe"), "old");   // the backup comes before the question
        EXPECT_EQ(session.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(session.questions[0],
                      "The file tern.exe on the server is newer than the file that we are about to copy.  Do you "
                      "want to copy it anyway?");
        }
        // A target that was kept still has its own later time, so the comparison with the media's
        // time holds just for the replaced ones.
        if (std::string(c.result) == "new") {
            // The copy keeps the media's time, so the next run asks nothing.
            EXPECT_EQ(fs::last_write_time(target / "tern.exe"), mediaTime);
        }
    }
}

// The installer is recognised whatever the case of its letters. A link is left out even though it
// leads to a readable file, and a directory is neither created nor searched.
TEST_F(DirectoryCopy, TheMediasInstallerLinksAndDirectoriesAreNotCopied) {
    write(media / "SeTuP.ExE", "installer");
    write(media / "real.txt", "R");
    fs::create_symlink("/etc/passwd", media / "link.txt");
    fs::create_directories(media / "sub");
    write(media / "sub" / "deep.txt", "D");
    EXPECT_EQ(copy(CopyTarget::Windows), CopyOutcome::Done);
    EXPECT_FALSE(fs::exists(target / "SeTuP.ExE"));
    EXPECT_FALSE(fs::exists(target / "link.txt"));
    EXPECT_FALSE(fs::exists(target / "sub"));
    EXPECT_EQ(fileText(target / "real.txt"), "R");
    // The total is 2 because the installer is counted though it is not copied; the link and the
    // directory are not counted. SeTuP.ExE comes first, since capitals sort before small letters,
    // and it uses up number 1 without a status line. That leaves "2 of 2" for real.txt.
    EXPECT_EQ(session.statuses, std::vector<std::string>{"Copying real.txt to the Windows directory (2 of 2)"});
}

// The names run from f1000 to f1255. 255 files are the most a media directory may hold, and the
// limit has to be found before the first file is copied, or the target would be left half updated.
// With no answers set, error 9 aborts.
TEST_F(DirectoryCopy, The256thFileIsAProgramErrorAndNothingIsCopied) {
    for (int i = 0; i < 256; ++i) write(media / ("f" + std::to_string(1000 + i)), "x");
    EXPECT_EQ(copy(), CopyOutcome::Aborted);
    EXPECT_EQ(session.errors, std::vector<int>{9});
    EXPECT_TRUE(fs::is_empty(target));
}

// The missing directory is reported once as 76, and the session's default answer, Abort, gives the
// outcome.
TEST_F(DirectoryCopy, AMissingMediaDirectoryIsPathNotFound) {
    fs::remove_all(media);
    EXPECT_EQ(copy(), CopyOutcome::Aborted);
    EXPECT_EQ(session.errors, std::vector<int>{76});
}

TEST_F(DirectoryCopy, AFullDiskIsError61RetryCopiesAgainAndTheOldFileSurvives) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    if (::mount("tmpfs", target.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
    // Set at once, so the tmpfs is unmounted however the test ends.
    mounted = true;
    // Written after the mount, because a file put into the directory earlier would be hidden
    // beneath the tmpfs.
    write(target / "big.bin", "old contents");
    // 1 << 20 is 1048576 bytes against a file system of 65536, so the copy runs out of space part
    // of the way, on the retry as well.
    write(media / "big.bin", std::string(1 << 20, 'N'), 120);
    session.answers = {ErrorAction::Retry, ErrorAction::Abort};
    EXPECT_EQ(copy(), CopyOutcome::Aborted);
    EXPECT_EQ(session.errors, (std::vector<int>{61, 61}));   // tried, retried, given up
    // The old contents can survive a copy that fails halfway only if the new bytes go somewhere
    // else until they are complete.
    EXPECT_EQ(fileText(target / "big.bin"), "old contents");
    // rfind with position 0 finds the prefix at the very start of a name or not at all, so npos
    // means that no unfinished temporary file was left behind to fill the disk.
    for (const auto& e : fs::directory_iterator(target))
        EXPECT_EQ(e.path().filename().string().rfind(".setup-copy-", 0), std::string::npos) << e.path();
}

TEST_F(DirectoryCopy, AnIgnoredFailureGoesOnWithTheNextStep) {
    // The backup directory's name is taken by a file: the backup cannot be
    // made; ignoring it still compares and copies the file.
    write(media / "a.txt", "new", 120);
    write(target / "a.txt", "old");
    write(target / "Dunlin", "not a directory");
    // The single answer repeats, so each later step that fails over the missing backup directory
    // is ignored as well.
    session.answers = {ErrorAction::Ignore};
    EXPECT_EQ(copy(), CopyOutcome::Done);
    EXPECT_FALSE(session.errors.empty());
    EXPECT_EQ(fileText(target / "a.txt"), "new");
}

// If the second run copied the same file again, it would first back up the target, which is now
// "version two", and the only copy of "version one" would be lost. A target that already equals
// the media's file must therefore be passed over before the backup is made.
TEST_F(DirectoryCopy, ASecondRunOfTheSameMediaKeepsTheBackupOfWhatTheFirstReplaced) {
    write(media / "tern.exe", "version two", 120);
    write(target / "tern.exe", "version one", 3600);
    // The first run must have made the backup, or the rest of the test would prove nothing; hence
    // ASSERT.
    ASSERT_EQ(copy(), CopyOutcome::Done);
    ASSERT_EQ(fileText(target / "Dunlin" / "tern.exe"), "version one");
    session = RecordingSession();
    EXPECT_EQ(copy(), CopyOutcome::Done);
    EXPECT_EQ(fileText(target / "Dunlin" / "tern.exe"), "version one");
    EXPECT_EQ(fileText(target / "tern.exe"), "version two");
    EXPECT_EQ(session.records, std::vector<std::string>{});
    // A file that is passed over leaves no trace in the session: no record, no status line and no
    // error.
    EXPECT_TRUE(session.statuses.empty());
    EXPECT_TRUE(session.errors.empty());
}

// The target holds "version two" after each case, replaced or not, so its contents cannot tell the
// two apart. The backup and the number of records do.
TEST_F(DirectoryCopy, OnlyATargetWithTheMediasSizeTimeAndBytesIsLeftAlone) {
    struct Case {
        const char* what;
        // "version TWO" has the same 11 bytes in length as the media's text, so only a comparison
        // of the contents finds the difference. "version 2" has 9 and differs in size already.
        std::string inPlace;
        int timeShift;   // seconds between the target's time and the media's
        bool replaced;
    };
    for (const Case& c : {Case{"the same file", "version two", 0, false},
                          Case{"the same bytes at another time", "version two", -60, true},
                          Case{"the same size and time, other bytes", "version TWO", 0, true},
                          Case{"another size at the same time", "version 2", 0, true}}) {
        SCOPED_TRACE(c.what);
        session = RecordingSession();
        // A backup left by the case before would make a file that was left alone look replaced.
        fs::remove_all(target / "Dunlin");
        write(media / "tern.exe", "version two", 120);
        write(target / "tern.exe", c.inPlace);
        fs::last_write_time(target / "tern.exe",
                            fs::last_write_time(media / "tern.exe") + std::chrono::seconds(c.timeShift));
        EXPECT_EQ(copy(), CopyOutcome::Done);
        EXPECT_EQ(fileText(target / "tern.exe"), "version two");
        EXPECT_EQ(fs::exists(target / "Dunlin" / "tern.exe"), c.replaced);
        // A replaced file gives two records, one for the backup and one for the copy.
        EXPECT_EQ(session.records.size(), c.replaced ? 2u : 0u);
    }
}

TEST_F(DirectoryCopy, AMediaFileThatChangesDuringItsCopyIsAnErrorAndRetryCopiesItAgain) {
    struct Case {
        ErrorAction answer;
        // "vers" is the first four bytes of "version two": the retry copies the file as it is
        // after the truncation. With Abort and Ignore the old target stays untouched.
        const char* result;   // the target afterwards
    };
    for (const Case& c : {Case{ErrorAction::Abort, "version one"}, Case{ErrorAction::Retry, "vers"},
                          Case{ErrorAction::Ignore, "version one"}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        session = RecordingSession();
        session.answers = {c.answer};
        write(media / "tern.exe", "version two", 120);
        write(target / "tern.exe", "version one", 3600);
        // The file is cut once only, so that the retry meets a source that no longer changes and
        // can succeed.
        bool changed = false;
        // The hook is called with the path of the file being read. The comparison limits the
        // damage to the copy from the media and leaves the backup, which reads from the target,
        // undisturbed.
        SetBlockCopiedHook([&](const std::string& source) {
            if (changed || source != (media / "tern.exe").string()) return;
            changed = true;
            ASSERT_EQ(::truncate(source.c_str(), 4), 0);
        });
        EXPECT_EQ(copy(), c.answer == ErrorAction::Abort ? CopyOutcome::Aborted : CopyOutcome::Done);
        EXPECT_TRUE(changed);
        EXPECT_EQ(session.errors, std::vector<int>{75});
        EXPECT_EQ(fileText(target / "tern.exe"), c.result);
        // No "copied" line for the copy that failed.
        const bool copied = c.answer == ErrorAction::Retry;
        // The backup is made before the copy and has its record in each case. Only Retry adds the
        // second one.
        EXPECT_EQ(session.records.size(), copied ? 2u : 1u);
    }
}

TEST_F(DirectoryCopy, EachFailedStepNamesThePathItIsAbout) {
    struct Case {
        const char* what;
        // Runs after the loop has rebuilt the directories, so each case starts from an empty media
        // directory and an empty target and adds just what it needs.
        std::function<void()> arrange;
        fs::path targetDir;
        std::vector<std::pair<int, std::string>> errors;   // number and path, in the order reported
    };
    const std::string from = (media / "tern.exe").string(), to = (target / "tern.exe").string();
    const std::string backups = (target / "Dunlin").string(), backup = (target / "Dunlin" / "tern.exe").string();
    const std::string inPlain = (root / "plain" / "tern.exe").string();
    const std::vector<Case> cases = {
        {"the media directory is missing", [&] { fs::remove_all(media); }, target, {{76, media.string()}}},
        {"the media directory holds 256 files",
         [&] {
             for (int i = 0; i < 256; ++i) write(media / ("f" + std::to_string(1000 + i)), "x");
         },
         target, {{9, media.string()}}},
        // Every step on a target below a plain file fails: each names its own path.
        {"the target directory is a file",
         [&] {
             // A path below a plain file fails as "not a directory", which has the number 76. As
             // each error is ignored, the later steps still run and fail in turn, with the Dunlin
             // path in second place and the file's own path in the other four.
             write(media / "tern.exe", "new");
             write(root / "plain", "not a directory");
         },
         root / "plain",
         {{76, inPlain}, {76, (root / "plain" / "Dunlin").string()}, {76, inPlain}, {76, inPlain}, {76, inPlain}}},
        {"the backup's own place cannot take it",
         [&] {
             write(media / "tern.exe", "new", 120);
             write(target / "tern.exe", "old");
             // A directory that is not empty cannot be replaced by a file. The error has to name
             // the backup and not the file being backed up, and the copy that follows succeeds
             // without another report.
             fs::create_directories(target / "Dunlin" / "tern.exe" / "in the way");
         },
         target, {{75, backup}}},
        {"a backup directory that is a link",
         [&] {
             write(media / "tern.exe", "new", 120);
             write(target / "tern.exe", "old");
             // A linked backup directory is refused twice with 70: once for the directory itself
             // and once for the backup inside it.
             fs::create_directories(root / "elsewhere");
             fs::create_directory_symlink(root / "elsewhere", target / "Dunlin");
         },
         target, {{70, backups}, {70, backup}}},
        {"a media file that changes while it is read",
         [&] {
             write(media / "tern.exe", "version two");
             // No guard against a second call is needed here, since the failed copy is ignored and
             // not tried again. There is no old target either, so no backup error comes first.
             SetBlockCopiedHook([&](const std::string& source) {
                 if (source == from) {
                     ASSERT_EQ(::truncate(source.c_str(), 4), 0);
                 }
             });
         },
         target, {{75, from}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hook set by an earlier case must not disturb this one.
        SetBlockCopiedHook({});
        // remove_all does not mind a path that is missing, and it removes the Dunlin link itself
        // without following it.
        for (const fs::path& d : {media, target, root / "plain", root / "elsewhere"}) fs::remove_all(d);
        fs::create_directories(media);
        fs::create_directories(target);
        c.arrange();
        session = RecordingSession();
        // Ignore lets the run go on past each failure, so one run collects the whole series of
        // errors in order.
        session.answers = {ErrorAction::Ignore};
        CopyDirectory(media.string(), c.targetDir.string() + "/", CopyTarget::Server, session);
        std::vector<std::pair<int, std::string>> reported;
        for (std::size_t i = 0; i < session.errors.size(); ++i)
            reported.emplace_back(session.errors[i], session.errorPaths[i]);
        EXPECT_EQ(reported, c.errors);
    }
}

TEST_F(DirectoryCopy, ABackupDirectoryThatIsALinkIsRefused) {
    struct Case {
        ErrorAction answer;
        CopyOutcome outcome;
        // Abort stops at the first 70, before the file is touched, so "old" stays. Ignore goes on
        // to the backup, which is refused with the second 70, and then to the copy, which puts
        // "new" in place.
        std::vector<int> errors;
        const char* result;
    };
    for (const Case& c : {Case{ErrorAction::Abort, CopyOutcome::Aborted, {70}, "old"},
                          Case{ErrorAction::Ignore, CopyOutcome::Done, {70, 70}, "new"}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        session = RecordingSession();
        session.answers = {c.answer};
        fs::remove_all(root / "elsewhere");
        fs::create_directories(root / "elsewhere");
        // Clears away the previous case's link and copied file. A target that already held "new"
        // would not show whether this case copied.
        fs::remove_all(target);
        fs::create_directories(target);
        fs::create_directory_symlink(root / "elsewhere", target / "Dunlin");
        write(media / "a.txt", "new", 120);
        write(target / "a.txt", "old");
        EXPECT_EQ(copy(), c.outcome);
        EXPECT_EQ(session.errors, c.errors);
        // Nothing may be written through the link, and the link must not be swapped for a real
        // directory, whichever answer was given.
        EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
        EXPECT_TRUE(fs::is_symlink(target / "Dunlin"));
        EXPECT_EQ(fileText(target / "a.txt"), c.result);
    }
}

TEST_F(DirectoryCopy, TheRecordShowsControlCharactersAndTheBackslashAsEscapes) {
    struct Case {
        std::string name, shown;
    };
    // A raw line break in a name would let a file add a false "backed up" line to the record,
    // which the second case tries. Bytes from 0x80 up are shown one by one, so the two-byte é
    // becomes \xc3\xa9. The last literal is split because the c after \x9b would otherwise be read
    // as another hex digit.
    std::vector<Case> cases = {
        {"plain.txt", "plain.txt"},
        {"a\nbacked up x to y", "a\\nbacked up x to y"},
        {"two\nlines\r", "two\\nlines\\r"},
        {"tab\tcr\r", "tab\\tcr\\r"},
        {"back\\slash", "back\\\\slash"},
        {"\x1b[2Jclear", "\\x1b[2Jclear"},
        {"del\x7f", "del\\x7f"},
        {"caf\xc3\xa9", "caf\\xc3\\xa9"},
        {"\x9b" "csi", "\\x9b" "csi"},
    };
    // Each file holds its own name, so reading it back shows that the target has the raw name and
    // that the escapes are used for the record alone.
    for (const Case& c : cases) write(media / c.name, c.name);
    EXPECT_EQ(copy(), CopyOutcome::Done);
    // The files go in the order of their names.
    std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.name < b.name; });
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(fileText(target / c.name), c.name);
        expected.push_back("copied " + media.string() + "/" + c.shown + " to " + target.string() + "/" + c.shown);
    }
    // The target was empty, so the record has the copies and no backups.
    EXPECT_EQ(session.records, expected);
}

}  // namespace
}  // namespace setup
