/*
 * Follows the desktop's settings from environment variables to a working headless desktop. The
 * variables become a DesktopSettings; chooseDesktop picks the kind of desktop from it, and
 * openDesktopResources opens the script, transcript and snapshot directory it names.
 * makeHeadlessDesktop then builds a desktop from those resources, and a message box shown on it
 * proves that they are used. The current desktop and the clock are process-wide, so a test has to
 * put them back before the objects behind them go.
 */
#include "platform/headless/desktop_settings.h"

#include "platform/base/clock.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace plat {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;

// A null entry stands for a variable that is not set and "" for one set to nothing; both have to
// come out as an empty string.
TEST(DesktopSettings, AreReadFromTheEnvironmentWithUnsetAndEmptyAsNone) {
    struct Case {
        const char* ui;
        const char* transcript;
        const char* snapshots;
        const char* desktop = nullptr;
    };
    for (const Case& c : {
             Case{nullptr, nullptr, nullptr},
             Case{"", "", "", ""},
             Case{"/s/answers.ui", nullptr, "", "x11"},
             Case{nullptr, "shown.jsonl", "pictures/run 1", "headless"},
         }) {
        // The four are named locals, so they are still alive when the settings are read below. A
        // temporary would be gone at the end of its own statement.
        ScopedEnv ui("CORVID_UI_SCRIPT", c.ui);
        ScopedEnv transcript("CORVID_TRANSCRIPT", c.transcript);
        ScopedEnv snapshots("CORVID_SNAPSHOT_DIR", c.snapshots);
        ScopedEnv desktop("CORVID_DESKTOP", c.desktop);
        const DesktopSettings s = desktopSettingsFromEnvironment();
        // The null test comes first because comparing a std::string with a null char pointer is
        // undefined.
        EXPECT_EQ(s.uiScript, c.ui ? c.ui : "");
        EXPECT_EQ(s.transcript, c.transcript ? c.transcript : "");
        EXPECT_EQ(s.snapshotDir, c.snapshots ? c.snapshots : "");
        EXPECT_EQ(s.desktop, c.desktop ? c.desktop : "");
    }
}

// Tools and tests stay headless unless told; a program meant for people
// goes on the screen when there is one; the setting wins over both.
TEST(DesktopSettings, TheDesktopIsTheOneNamedElseTheProgramsDefault) {
    constexpr auto Headless = DefaultDesktop::Headless, X11WhenDisplaySet = DefaultDesktop::X11WhenDisplaySet;
    constexpr auto X11 = DesktopKind::X11;
    const struct {
        const char* setting;
        DefaultDesktop byDefault;
        const char* display;
        DesktopKind chosen;
    } cases[] = {
        {"", Headless, ":0", DesktopKind::Headless},
        {"", X11WhenDisplaySet, ":0", X11},
        {"", X11WhenDisplaySet, "", DesktopKind::Headless},
        {"x11", Headless, "", X11},   // named, it is tried even without DISPLAY
        {"headless", X11WhenDisplaySet, ":0", DesktopKind::Headless},
    };
    // A named desktop is taken whatever the default and the display say. With no name, X11 needs
    // both the X11WhenDisplaySet default and a display that is not empty.
    for (const auto& c : cases) {
        DesktopSettings s;
        s.desktop = c.setting;
        auto chosen = chooseDesktop(s, c.byDefault, c.display);
        ASSERT_TRUE(chosen) << c.setting << ": " << chosen.error().message;
        EXPECT_EQ(chosen.value(), c.chosen) << c.setting << " with DISPLAY " << c.display;
    }
    // The name is matched exactly, so capitals and a leading space are refused. Default and
    // display would both allow X11 here, which shows that a wrong name is an error and does not
    // fall back to the default.
    for (const char* wrong : {"X11", "gtk", " x11"}) {
        DesktopSettings s;
        s.desktop = wrong;
        auto chosen = chooseDesktop(s, X11WhenDisplaySet, ":0");
        ASSERT_FALSE(chosen) << wrong;
        EXPECT_EQ(chosen.error().message, std::string("CORVID_DESKTOP is \"") + wrong + "\": it is x11 or headless");
    }
}

// Gives each test a temporary directory for its files and a manual clock in place of the
// process-wide one.
class DesktopResourcesTest : public ::testing::Test {
protected:
    DesktopResourcesTest() { setClock(&clock); }
    // The body runs before the members are destroyed, so the process no longer points at clock
    // when clock goes. The error_code overload of remove_all reports a failure there instead of
    // throwing, and an exception leaving a destructor would end the process.
    ~DesktopResourcesTest() override {
        setDesktop(nullptr);
        setClock(nullptr);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    }
    // A file that cannot be opened also gives an empty string, with no error.
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ManualClock clock;
    std::string dir = testing::makeTempDirectory();
};

TEST_F(DesktopResourcesTest, EachFailureNamesWhatTheSettingIsForAndTheFile) {
    const std::string bad = write("bad.ui", "# answers\non caption \"X\"\n  key Foo\n");
    // An ordinary file, used below both as the snapshot directory itself and as a parent of it.
    write("plain", "x");
    struct Case {
        DesktopSettings settings;
        std::string message;
    };
    for (const Case& c : {
             Case{{dir + "/missing.ui", "", ""}, "cannot read UI script " + dir + "/missing.ui: No such file or directory"},
             Case{{dir, "", ""}, "cannot read UI script " + dir + ": Is a directory"},
             Case{{bad, "", ""}, bad + ": UI script line 3: unknown key \"Foo\""},
             Case{{"", dir + "/no/shown.jsonl", ""},
                  "cannot write transcript " + dir + "/no/shown.jsonl: No such file or directory"},
             Case{{"", dir, ""}, "cannot write transcript " + dir + ": Is a directory"},
             Case{{"", "", dir + "/plain/shots"}, "cannot write snapshots to " + dir + "/plain/shots: Not a directory"},
             Case{{"", "", dir + "/plain"}, "cannot write snapshots to " + dir + "/plain: Not a directory"},
             // The script is read first: a bad one leaves the transcript untouched.
             Case{{bad, dir + "/untouched.jsonl", ""}, bad + ": UI script line 3: unknown key \"Foo\""},
         }) {
        // Opening must not throw: the failure comes back in the result, with the path as it was
        // given and, for a file error, the system's own reason.
        auto opened = openDesktopResources(c.settings);
        ASSERT_FALSE(opened) << c.message;
        EXPECT_EQ(opened.error().message, c.message);
    }
    // Opening a transcript creates or empties it, so a missing file proves that the script was
    // refused before the transcript was reached.
    EXPECT_FALSE(fs::exists(dir + "/untouched.jsonl"));
}

TEST_F(DesktopResourcesTest, NoSettingsOpenNothing) {
    auto none = openDesktopResources({});
    ASSERT_TRUE(none) << none.error().message;
    EXPECT_FALSE(none.value().scripted());
    EXPECT_TRUE(none.value().rules.empty());
    EXPECT_FALSE(none.value().transcript);
    EXPECT_EQ(none.value().snapshotDir, "");

    // An empty script is still a script: its program was told what to answer.
    auto empty = openDesktopResources({write("empty.ui", "# nothing to answer\n"), "", ""});
    ASSERT_TRUE(empty) << empty.error().message;
    // scripted() tells whether a script was given, not whether it has rules, so callers must not
    // use rules.empty() in its place.
    EXPECT_TRUE(empty.value().scripted());
    EXPECT_TRUE(empty.value().rules.empty());
}

TEST_F(DesktopResourcesTest, TheDesktopAnswersByTheScriptAndWritesTheTranscriptItTookOver) {
    // The old line is there to show that opening empties the file instead of appending to it.
    const std::string transcript = write("shown.jsonl", "a stale line of an earlier run\n");
    const std::string ui = write("answers.ui", "on caption \"Fee\"\n  press \"Cancel\"\n");
    auto resources = openDesktopResources({ui, transcript, ""});
    ASSERT_TRUE(resources) << resources.error().message;
    ASSERT_EQ(resources.value().rules.size(), 1u);
    {
        // The resources are passed so that they can be changed: the desktop moves the transcript
        // out of them, and the check below finds it gone.
        auto desk = makeHeadlessDesktop(resources.value(), false);
        ASSERT_TRUE(desk) << desk.error().message;
        EXPECT_FALSE(resources.value().transcript);   // the desktop closes it when it goes
        setDesktop(desk.value().get());
        // The default button is number 0, OK, so an answer of Cancel can only have come from the
        // script's rule.
        EXPECT_EQ(messageBox({"Fee due", "Fee", MessageIcon::None, MessageButtons::OkCancel, 0}), MessageResult::Cancel);
        setDesktop(nullptr);
    }
    // Read after the block above has ended, when the desktop is destroyed and has closed the
    // transcript. Earlier, some of the text could still be in a buffer.
    const std::string t = read(transcript);
    EXPECT_EQ(t.find("stale"), std::string::npos) << t;
    EXPECT_NE(t.find("\"event\":\"open\""), std::string::npos) << t;
    EXPECT_NE(t.find("\"action\":\"press\",\"target\":\"Cancel\""), std::string::npos) << t;
    EXPECT_NE(t.find("\"answer\":\"Cancel\""), std::string::npos) << t;
}

// A transcript shows the amounts a customer's dialogs showed: whatever the
// umask, a new one is for its owner alone. One that was there is emptied but
// keeps the mode its owner gave it.
TEST_F(DesktopResourcesTest, ANewTranscriptIsForItsOwnerAloneAndAnEarlierOneKeepsItsMode) {
    const std::string earlier = write("earlier.jsonl", "a stale line\n");
    fs::permissions(earlier, fs::perms(0640));
    // With the umask at 0 nothing is masked out, so a mode of 0600 has to come from the call that
    // creates the file. The destructor puts the old mask back even when an ASSERT leaves the test
    // early.
    struct NoUmask {
        mode_t old = ::umask(0);
        ~NoUmask() { ::umask(old); }
    } noUmask;
    struct Case {
        std::string path;
        const char* mode;   // as ls shows it in octal
    };
    for (const Case& c : {Case{dir + "/new.jsonl", "0600"}, Case{earlier, "0640"}}) {
        auto resources = openDesktopResources({"", c.path, ""});
        ASSERT_TRUE(resources) << resources.error().message;
        char mode[8];
        // The mask keeps the twelve mode bits, at most four octal digits, which fit the buffer
        // with their terminator.
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(fs::status(c.path).permissions() & fs::perms::mask));
        EXPECT_EQ(std::string(mode), c.mode) << c.path;
        EXPECT_EQ(read(c.path), "") << c.path;
    }
}

// A stream passed as the third argument replaces the transcript file for output, but neither takes
// the file out of the resources nor hands the stream over: the test still rewinds and closes it
// after the desktop has gone.
TEST_F(DesktopResourcesTest, AStreamGivenTakesTheTranscriptAndTheFileStaysWithTheCaller) {
    auto resources = openDesktopResources({"", dir + "/shown.jsonl", ""});
    ASSERT_TRUE(resources) << resources.error().message;
    std::FILE* stream = std::tmpfile();
    {
        auto desk = makeHeadlessDesktop(resources.value(), false, stream);
        ASSERT_TRUE(desk) << desk.error().message;
        ASSERT_TRUE(resources.value().transcript);
        setDesktop(desk.value().get());
        messageBox({"Fee due", "Fee", MessageIcon::None, MessageButtons::Ok, 0});
        setDesktop(nullptr);
    }
    // The position is at the end of what was written, and C requires a repositioning between
    // writing and reading the same stream.
    std::rewind(stream);
    char buf[512] = {};
    // One byte less than the buffer is read, so the zero it was filled with still ends the string.
    EXPECT_GT(std::fread(buf, 1, sizeof buf - 1, stream), 0u);
    std::fclose(stream);
    EXPECT_NE(std::string(buf).find("\"caption\":\"Fee\""), std::string::npos) << buf;
    EXPECT_EQ(read(dir + "/shown.jsonl"), "");
}

TEST_F(DesktopResourcesTest, TheSnapshotDirectoryIsMadeWithItsParentsAndPicturesEachWindow) {
    // Neither "pictures" nor "run 1" exists yet, so two levels have to be made, and the space must
    // survive.
    const std::string shots = dir + "/pictures/run 1";
    auto resources = openDesktopResources({"", "", shots});
    ASSERT_TRUE(resources) << resources.error().message;
    ASSERT_TRUE(fs::is_directory(shots));
    EXPECT_EQ(resources.value().snapshotDir, shots);
    auto desk = makeHeadlessDesktop(resources.value(), false);
    ASSERT_TRUE(desk) << desk.error().message;
    setDesktop(desk.value().get());
    messageBox({"Fee due", "Fee", MessageIcon::None, MessageButtons::Ok, 0});
    setDesktop(nullptr);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(shots)) files.push_back(e.path().filename().string());
    // A directory is listed in no particular order; sorted, the leading number puts the first
    // picture first.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    // rfind from position 0 can match only at the start, which makes this a test of the prefix.
    EXPECT_EQ(files[0].rfind("0001-w", 0), 0u) << files[0];
    EXPECT_NE(files[0].find("-open.png"), std::string::npos) << files[0];
}

}  // namespace
}  // namespace plat
