// The Setup program end to end: real media, workstation and server trees,
// the program driven by a UI script through the desktop settings.
#include "setup_run.h"

namespace setup::testing {
namespace {

// Drives whole Setup sessions over scratch trees that each test fills first, then judges them by
// exit status, transcript, record of copies and the files left behind. Most tests use run, where
// the script's "on caption" rules answer the windows; two use runAtTerminal, which returns
// everything shown on the terminal in r.err. In these sessions status 0 goes with files copied, 1
// with none copied, and 2 with a desktop setting that cannot be used.
constexpr const char* kMain = "\"caption\":\"Copying Files to Server\"";

TEST_F(SetupProgram, MediaWithoutAProductOffersOnlyDontCopyWhichEndsWithoutCopying) {
    // The media gets a Windows file but neither Corvid32 nor Avocet32, which is why both copy
    // buttons must be hidden.
    writeFile(media / "WinFiles" / "shared.dll", "shared");
    const SetupRun r = run("on caption \"Copying Files to Server\"\n  press \"Don't Copy\"\n",
                           {"CORVID_SNAPSHOT_DIR=" + (root / "pictures").string()});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // This has to be an ASSERT: the next statement takes element 0, which does not exist when no
    // line matched.
    ASSERT_EQ(r.lines({"\"event\":\"open\"", kMain}).size(), 1u) << r.transcript;
    const std::string opened = r.lines({"\"event\":\"open\"", kMain})[0];
    // Each piece spans the caption and the visible flag next to it, so the flag is known to be
    // that button's and not another control's.
    EXPECT_NE(opened.find("\"text\":\"Copy Corvid Files\",\"visible\":false"), std::string::npos) << opened;
    EXPECT_NE(opened.find("\"text\":\"Don't Copy\",\"visible\":true"), std::string::npos) << opened;
    EXPECT_NE(opened.find("\"text\":\"Copy Avocet Files\",\"visible\":false"), std::string::npos) << opened;
    EXPECT_EQ(r.lines({"\"class\":\"messagebox\"", "\"caption\":\"File Copy\"",
                       "\"text\":\"Files have NOT been copied to the server.\""})
                  .size(),
              1u)
        << r.transcript;
    // Nothing reached the workstation, and the windows were pictured.
    EXPECT_FALSE(fs::exists(windows / "shared.dll"));
    EXPECT_TRUE(r.out.empty()) << r.out;
    // is_empty throws when the directory does not exist, so the test also fails if Setup never
    // made it.
    EXPECT_FALSE(fs::is_empty(root / "pictures"));
}

TEST_F(SetupProgram, CorvidThenAvocetCopiesTheWindowsFilesOnceAndExitEndsSilently) {
    writeFile(media / "WinFiles" / "shared.dll", "shared");
    writeFile(media / "WinSysFiles" / "driver.sys", "driver");
    writeFile(media / "Corvid32" / "Tern.EXE", "tern v2");
    writeFile(media / "Corvid32" / "SETUP.exe", "the installer");
    writeFile(media / "Avocet32" / "Avocet32.mdb", "avocet");
    // The server's copy is dated 3600 seconds back, so it is older than the media's as well as
    // different in text.
    writeFile(server / "corvid" / "Tern.EXE", "tern v1", 3600);
    // The setting without its trailing separator still names the directory.
    writeFile(windows / "Corvid.ini", "[Settings]\nFile Server Directory=" + (server / "corvid").string() + "\n");
    // This value has blanks at both ends and no closing separator, yet the file must land in
    // server/avocet.
    writeFile(windows / "AVOCET32.ini", "[Settings]\nLocationofMainDrive=  " + (server / "avocet").string() + "  \n");
    fs::create_directories(server / "avocet");

    // The third press names "Exit" because a finished copy renames the "Don't Copy" button.
    const SetupRun r = run(
        "on caption \"Copying Files to Server\"\n"
        "  press \"Copy Corvid Files\"\n  press \"Copy Avocet Files\"\n  press \"Exit\"\n");
    EXPECT_EQ(r.exitCode, 0) << r.err << r.transcript;
    EXPECT_EQ(fileText(windows / "shared.dll"), "shared");
    EXPECT_EQ(fileText(system / "driver.sys"), "driver");
    EXPECT_EQ(fileText(server / "corvid" / "Tern.EXE"), "tern v2");
    EXPECT_EQ(fileText(server / "corvid" / "Dunlin" / "Tern.EXE"), "tern v1");
    EXPECT_FALSE(fs::exists(server / "corvid" / "SETUP.exe"));
    EXPECT_EQ(fileText(server / "avocet" / "Avocet32.mdb"), "avocet");
    // Copied a second time, the Windows files would have left a backup.
    EXPECT_FALSE(fs::exists(windows / "Dunlin"));
    EXPECT_FALSE(fs::exists(system / "Dunlin"));
    EXPECT_EQ(r.lines({"\"text\":\"Windows files have been copied\""}).size(), 1u) << r.transcript;
    // The whole record is compared, so its order counts: Windows files, system files, the backup
    // of Tern.EXE before the copy that replaces it, and Avocet last. SETUP.exe must have no line.
    EXPECT_EQ(r.out,
              "copied " + (media / "WinFiles/shared.dll").string() + " to " + (windows / "shared.dll").string() + "\n" +
                  "copied " + (media / "WinSysFiles/driver.sys").string() + " to " + (system / "driver.sys").string() +
                  "\n" + "backed up " + (server / "corvid/Tern.EXE").string() + " to " +
                  (server / "corvid/Dunlin/Tern.EXE").string() + "\n" + "copied " +
                  (media / "Corvid32/Tern.EXE").string() + " to " + (server / "corvid/Tern.EXE").string() + "\n" +
                  "copied " + (media / "Avocet32/Avocet32.mdb").string() + " to " +
                  (server / "avocet/Avocet32.mdb").string() + "\n");
    // The status line counted the files, and "Exit" said nothing more.
    // The media's installer counts in the list, though it is not copied.
    EXPECT_EQ(r.lines({"Copying Tern.EXE to the server (2 of 2)"}).size(), 1u) << r.transcript;
    EXPECT_TRUE(r.lines({"Files have NOT been copied"}).empty());
}

TEST_F(SetupProgram, TheServerPathWindowTakesOnlyADirectoryThatHoldsAServerFile) {
    writeFile(media / "Corvid32" / "Tern.EXE", "tern");
    writeFile(server / "branch.mdb", "branch");
    // There is no Corvid.ini, so the Server Path window asks. The path is first typed without its
    // separator and refused; the "/" typed next is added to the text still in the box, which makes
    // the path end in "server/", where branch.mdb is found.
    const SetupRun r = run(
        "on caption \"Copying Files to Server\"\n  press \"Copy Corvid Files\"\n  press \"Exit\"\n"
        "on caption \"Server Path\"\n  focus 203\n  type \"" + server.string() + "\"\n  press \"OK\"\n"
        "  type \"/\"\n  press \"OK\"\n");
    EXPECT_EQ(r.exitCode, 0) << r.err << r.transcript;
    EXPECT_EQ(r.lines({"\"class\":\"messagebox\"",
                       "\"text\":\"This is not the path to the server.  Either enter the correct path to the server "
                       "or empty the text box.\""})
                  .size(),
              1u)
        << r.transcript;
    EXPECT_EQ(fileText(server / "Tern.EXE"), "tern");
}

TEST_F(SetupProgram, TheMediaIsNeverTakenAsTheServer) {
    struct Case {
        const char* what;
        std::string setting;     // the server directory Corvid.ini names; empty: none
        std::string serverPath;  // what the Server Path window does
        int exitCode;
        std::size_t refusals;    // of the setting, then of the window's choice
    };
    // Picks the media's Corvid32, which must be refused, then climbs with ".." and picks the
    // server. One climb is enough because media and server lie side by side under root.
    const std::string kBrowseToTheMediaThenTheServer =
        "  press \"Browse\"\n  select \"Corvid32\"\n  press \"OK\"\n"
        "  select \"..\"\n  key Enter\n  select \"server\"\n  press \"OK\"\n";
    // The last row counts two refusals: one for the media's root in Corvid.ini, one for Corvid32
    // chosen in the window. The first row has no setting to refuse, and the Cancel rows choose
    // nothing in the window, so each of these counts one.
    const std::vector<Case> cases = {
        {"the media's product directory, chosen by Browse", "", kBrowseToTheMediaThenTheServer, 0, 1},
        {"the media's product directory through a link", (root / "link" / "Corvid32").string(), "  press \"Cancel\"\n",
         1, 1},
        {"a directory that holds the media", root.string(), "  press \"Cancel\"\n", 1, 1},
        {"the media's root", media.string() + "/", kBrowseToTheMediaThenTheServer, 0, 2},
    };
    // Through this link the media has a path that does not begin with the media's own, so
    // comparing the text of the paths would miss it.
    fs::create_directory_symlink(media, root / "link");
    writeFile(media / "Corvid32" / "Tern.EXE", "tern");
    // With branch.mdb the media's directory would pass as a server, so only the check against the
    // media can refuse it.
    writeFile(media / "Corvid32" / "branch.mdb", "a server's file on the media");
    writeFile(server / "branch.mdb", "branch");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture: a Tern.EXE left by an earlier row would spoil the last
        // check, and an old Corvid.ini would stand in for an empty setting. remove_all accepts a
        // file that is not there.
        fs::remove_all(server / "Tern.EXE");
        fs::remove_all(windows / "Corvid.ini");
        if (!c.setting.empty()) writeFile(windows / "Corvid.ini", "[Settings]\nFile Server Directory=" + c.setting + "\n");
        // In the Cancel rows the program ends along with the Server Path window, so "Exit" is not
        // reached.
        const SetupRun r = run("on caption \"Copying Files to Server\"\n  press \"Copy Corvid Files\"\n  press \"Exit\"\n"
                               "on caption \"Server Path\"\n" + c.serverPath);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err << r.transcript;
        EXPECT_EQ(r.lines({"\"class\":\"messagebox\"", "\"caption\":\"File Copy\"",
                           "\"text\":\"This directory is on the installation media, or holds it.  Choose the "
                           "server directory, not a directory of the media.\""})
                      .size(),
                  c.refusals)
            << r.transcript;
        // Nothing of the media was backed up or copied over.
        EXPECT_FALSE(fs::exists(media / "Corvid32" / "Dunlin"));
        EXPECT_FALSE(fs::exists(media / "Dunlin"));
        EXPECT_EQ(fileText(media / "Corvid32" / "Tern.EXE"), "tern");
        EXPECT_EQ(r.out.find(" to " + media.string()), std::string::npos) << r.out;
        // The search for the media's path does not cover root itself, which the third row names,
        // so a copy landing there is looked for separately.
        EXPECT_EQ(r.out.find(" to " + root.string() + "/Tern.EXE"), std::string::npos) << r.out;
        EXPECT_EQ(fs::exists(server / "Tern.EXE"), c.exitCode == 0);
    }
}

TEST_F(SetupProgram, LeavingTheServerPathWindowEndsTheProgramWithNothingCopied) {
    writeFile(media / "Corvid32" / "Tern.EXE", "tern");
    // "OK" counts as leaving here because the text box is still empty.
    for (const char* leave : {"press \"Cancel\"", "close", "press \"OK\""}) {
        SCOPED_TRACE(leave);
        const SetupRun r = run(std::string("on caption \"Copying Files to Server\"\n  press \"Copy Corvid Files\"\n"
                                           "on caption \"Server Path\"\n  ") +
                               leave + "\n");
        EXPECT_EQ(r.exitCode, 1) << r.err << r.transcript;
        // Each pass uses the same transcript path and run does not delete the file, so a count of
        // one also relies on Setup starting it afresh.
        EXPECT_EQ(r.lines({"\"class\":\"messagebox\"", "\"text\":\"The Files have not been copied.\""}).size(), 1u)
            << r.transcript;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(SetupProgram, AnAbortedCopyLeavesTheWindowUpAndDontCopyAsItWas) {
    writeFile(media / "Corvid32" / "Tern.EXE", "tern");
    // A plain file stands where the setting needs a directory, so plain/srv cannot be created and
    // the copy must fail.
    writeFile(root / "plain", "not a directory");
    writeFile(windows / "Corvid.ini", "[Settings]\nFile Server Directory=" + (root / "plain" / "srv").string() + "/\n");
    // "Don't Copy" is pressed after the abort; had the button already become "Exit", the message
    // checked at the end would not appear.
    const SetupRun r = run(
        "on caption \"Copying Files to Server\"\n  press \"Copy Corvid Files\"\n  press \"Don't Copy\"\n"
        "on caption \"System File Error Number 76!\"\n  press \"Abort\"\n");
    EXPECT_EQ(r.exitCode, 1) << r.err << r.transcript;
    // The box names the file it is about on a line of its own.
    EXPECT_EQ(r.lines({"\"class\":\"messagebox\"", "\"caption\":\"System File Error Number 76!\"",
                       "\"text\":\"Path not found\\r" + (root / "plain" / "srv" / "Tern.EXE").string() + "\"",
                       "\"buttons\":[\"Abort\",\"Retry\",\"Ignore\"]"})
                  .size(),
              1u)
        << r.transcript;
    EXPECT_EQ(r.lines({"\"text\":\"Files have NOT been copied to the server.\""}).size(), 1u) << r.transcript;
}

TEST_F(SetupProgram, AtATerminalTheLinesTypedActAndTheStatusLineIsEchoed) {
    writeFile(media / "Corvid32" / "Tern.EXE", "tern");
    writeFile(windows / "Corvid.ini", "[Settings]\nFile Server Directory=" + server.string() + "/\n");
    // The unknown action sits between two good ones, so the session must report it and still take
    // the "Exit" that follows.
    const SetupRun r = runAtTerminal("press \"Copy Corvid Files\"\nfly away\npress \"Exit\"\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(fileText(server / "Tern.EXE"), "tern");
    for (const char* shown : {"Copying Files to Server: \"Copy Corvid Files\", \"Don't Copy\"",
                              "unknown action \"fly\"", "Copying Tern.EXE to the server (1 of 1)",
                              "Files have been copied", "copied ",
                              // the buttons again once "Don't Copy" became "Exit"
                              "Copying Files to Server: \"Copy Corvid Files\", \"Exit\"" })
        EXPECT_NE(r.err.find(shown), std::string::npos) << shown << " in:\n" << r.err;
}

TEST_F(SetupProgram, AtATerminalAFileNameWritesNoControlCharacters) {
    // The name holds a real escape byte and a line feed, both allowed in a Linux file name.
    writeFile(media / "Corvid32" / "a\x1b[2J\nb", "tern");
    writeFile(windows / "Corvid.ini", "[Settings]\nFile Server Directory=" + server.string() + "/\n");
    const SetupRun r = runAtTerminal("press \"Copy Corvid Files\"\npress \"Exit\"\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The copy keeps the name's raw bytes; only what is shown on the terminal is escaped.
    EXPECT_EQ(fileText(server / "a\x1b[2J\nb"), "tern");
    // The status line's echo and the record show the name's escapes.
    for (const char* shown : {"Copying a\\x1b[2J\\nb to the server (1 of 1)", "/Corvid32/a\\x1b[2J\\nb to "})
        EXPECT_NE(r.err.find(shown), std::string::npos) << shown << " in:\n" << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
}

TEST_F(SetupProgram, ADesktopSettingThatCannotBeUsedStopsItBeforeAnyWindow) {
    // run puts the extra settings after its own, and env lets the later assignment win, so
    // missing.ui replaces the session.ui that run has written.
    const SetupRun r = run("", {"CORVID_UI_SCRIPT=" + (root / "missing.ui").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("missing.ui"), std::string::npos) << r.err;
    // fileText gives an empty string for a missing file too, so this holds whether the transcript
    // was never made or has nothing in it.
    EXPECT_TRUE(r.transcript.empty()) << r.transcript;
}

}  // namespace
}  // namespace setup::testing
