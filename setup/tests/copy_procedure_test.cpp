// The copy buttons' procedure, with a host that answers as the test says.
#include "copy_procedure.h"

#include "setup_run.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace setup {
namespace {

namespace fs = std::filesystem;
using testing::fileText;
using testing::writeFile;

// Stands in for the window: it records what the procedure reports and gives prepared answers. With
// the defaults, errors abort and the Server Path question is answered as if the window were left.
class AnsweringHost : public CopyHost {
public:
    std::vector<std::string> statuses, told;
    std::vector<int> errors;
    ErrorAction onError = ErrorAction::Abort;
    std::optional<std::string> serverPath;
    int serverPathAsked = 0;

    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    bool AskCopyAnyway(const std::string&) override { return true; }
    ErrorAction ReportError(int number, const std::string&) override {
        errors.push_back(number);
        return onError;
    }
    std::optional<std::string> AskServerPath() override {
        ++serverPathAsked;
        return serverPath;
    }
    void Tell(const std::string& text) override { told.push_back(text); }
};

class CopyProcedure : public testing::SetupProgram {
protected:
    void SetUp() override {
        SetupProgram::SetUp();
        // The variable belongs to the whole process, so TearDown removes it before the next test
        // can see it.
        setenv("CORVID_WINDOWS_DIR", windows.c_str(), 1);
        writeFile(media / "WinFiles" / "shared.dll", "shared");
        writeFile(media / "Corvid32" / "Tern.EXE", "tern");
    }
    void TearDown() override {
        unsetenv("CORVID_WINDOWS_DIR");
        SetupProgram::TearDown();
    }
    // The media root is passed with a trailing slash and the Windows directory without one; the
    // first test expects the state to hold them the other way round.
    SetupState start() { return StartSetup(media.string() + "/", windows.string(), system.string()); }

    AnsweringHost host;
};

TEST_F(CopyProcedure, TheStartFindsWhatTheMediaCarries) {
    const SetupState s = start();
    EXPECT_EQ(s.strRoot, media.string());
    EXPECT_EQ(s.strWindowsDir, windows.string() + "/");
    EXPECT_TRUE(s.bCorvidOnMedia);
    EXPECT_FALSE(s.bAvocetOnMedia);
    // Follows from shared.dll, which SetUp puts in WinFiles; the system files have no counterpart
    // there, so they are not pending.
    EXPECT_TRUE(s.bWinFilesPending);
    EXPECT_FALSE(s.bWinSysFilesPending);
}

// No Corvid.ini exists here, so no setting can supply the server directory.
TEST_F(CopyProcedure, WithoutASettingTheServerPathWindowAsksEachTimeAndLeavingItEndsTheProgram) {
    SetupState s = start();
    host.serverPath = server.string() + "/";
    EXPECT_EQ(CopyProductFiles(Product::Corvid, s, host), ProcedureOutcome::Copied);
    EXPECT_EQ(fileText(server / "Tern.EXE"), "tern");
    EXPECT_EQ(s.strServerPath, server.string() + "/");
    EXPECT_EQ(host.statuses.back(), "Files have been copied");

    // The state still holds the path of the first press, yet the second press must ask again; the
    // empty answer then ends the program, for two questions in all.
    host.serverPath.reset();
    EXPECT_EQ(CopyProductFiles(Product::Corvid, s, host), ProcedureOutcome::EndProgram);
    EXPECT_EQ(host.serverPathAsked, 2);
}

TEST_F(CopyProcedure, AnAbortedWindowsCopyLeavesTheWindowsFilesPendingForTheNextPress) {
    SetupState s = start();
    // The media's directory goes between the start and the press: its listing fails.
    fs::remove_all(media / "WinFiles");
    // A plain file under the directory's name makes the listing fail while the state from the
    // start still says there are files to copy.
    writeFile(media / "WinFiles", "a file where the directory was");
    EXPECT_EQ(CopyProductFiles(Product::Corvid, s, host), ProcedureOutcome::Aborted);
    EXPECT_TRUE(s.bWinFilesPending);
    EXPECT_FALSE(host.errors.empty());
    // The Windows files come before the server path: once their copy is aborted, nothing is asked
    // and no status is shown.
    EXPECT_EQ(host.serverPathAsked, 0);
    EXPECT_TRUE(host.statuses.empty());
}

// The first two cases meet the media through the setting and go on to ask; the third meets it in
// the window's own answer, which aborts the press without a second question.
TEST_F(CopyProcedure, AServerPathOnTheMediaIsRefusedAndNothingIsCopiedOntoIt) {
    struct Case {
        const char* what;
        std::string setting;                     // Corvid.ini's server directory; empty: none
        std::optional<std::string> serverPath;   // what the Server Path window answers
        ProcedureOutcome outcome;
        int asked;
    };
    const std::string m = media.string(), s = server.string() + "/";
    const std::vector<Case> cases = {
        {"a setting naming the media's product directory, then the server chosen", m + "/Corvid32", s,
         ProcedureOutcome::Copied, 1},
        {"a setting naming the media, then the window left", m, std::nullopt, ProcedureOutcome::EndProgram, 1},
        {"the window answering the media's product directory", "", m + "/Corvid32/", ProcedureOutcome::Aborted, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves a setting, a copied Tern.EXE and recorded calls behind. Clearing
        // them keeps the checks on told, on the number of questions and on the server's file about
        // the current case alone.
        host = AnsweringHost();
        host.serverPath = c.serverPath;
        fs::remove(windows / "Corvid.ini");
        fs::remove(server / "Tern.EXE");
        if (!c.setting.empty()) writeFile(windows / "Corvid.ini", "[Settings]\nFile Server Directory=" + c.setting + "\n");
        SetupState state = start();
        EXPECT_EQ(CopyProductFiles(Product::Corvid, state, host), c.outcome);
        // The refusal is told exactly once in each case, whether the path came from the setting or
        // from the window.
        EXPECT_EQ(host.told, std::vector<std::string>{kServerOnMediaText});
        EXPECT_EQ(host.serverPathAsked, c.asked);
        EXPECT_FALSE(fs::exists(media / "Corvid32" / "Dunlin"));
        EXPECT_FALSE(fs::exists(media / "Dunlin"));
        // The media's own file must keep its content even where the copy goes on to the real
        // server.
        EXPECT_EQ(fileText(media / "Corvid32" / "Tern.EXE"), "tern");
        EXPECT_EQ(fs::exists(server / "Tern.EXE"), c.outcome == ProcedureOutcome::Copied);
    }
}

}  // namespace
}  // namespace setup
