// The Server Path window on a scratch "drive": browsing, and what OK takes.
#include "frm_dir.h"
#include "server_directory.h"

#include "platform/ui/message_box.h"
#include "scripted_desktop.h"
#include "setup_run.h"

#include <optional>
#include <string>
#include <vector>

namespace setup {
namespace {

namespace fs = std::filesystem;
using testing::writeFile;

class ServerPathWindow : public plat::testing::ScriptedDesktopTest {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/setup-dir-XXXXXX";
        drive = mkdtemp(pattern);
        writeFile(drive / "srv" / "branch.mdb", "branch");
        // This directory has no server file, so it can be browsed but not accepted.
        fs::create_directories(drive / "srv" / "old");
        // The text box is joined to the file's name without a separator being added. This file
        // makes the typed path "/srv" valid, since "/srv" and "branch.mdb" give "/srvbranch.mdb".
        writeFile(drive / "srvbranch.mdb", "a file beside the directory");
        writeFile(drive / "media" / "Corvid32" / "branch.mdb", "a server's file on the media");
        // Stands in for the user: each box is noted by its text, a yes/no question gets the test's
        // answer, and other boxes get OK.
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return r.buttons == plat::MessageButtons::YesNo ? answer : plat::MessageResult::Ok;
        });
    }
    void TearDown() override {
        // The handler uses this fixture, so it must be gone before the fixture is.
        plat::setMessageBoxHandler({});
        fs::remove_all(drive);
    }

    // The actions are queued before the window opens, because AskServerPath returns only once they
    // have closed it. The window is given the scratch drive as its one drive, which keeps the
    // machine's own mounts out of the test.
    std::optional<std::string> ask(const std::string& actions) {
        script(("on caption \"Server Path\"\n" + actions).c_str());
        frmDir window({0, 0, 420, 260}, {drive.string()}, (drive / "media").string());
        return window.AskServerPath();
    }

    fs::path drive;
    std::vector<std::string> boxes;
    plat::MessageResult answer = plat::MessageResult::No;
};

constexpr const char* kNotCopied = "The Files have not been copied.";
constexpr const char* kNotTheServer =
    "This is not the path to the server.  Either enter the correct path to the server or empty the text box.";
constexpr const char* kLocalDisk =
    "This is not usually the server directory.  It is usually not on drive C.   Are you sure that this is the right "
    "path to your server?";

TEST_F(ServerPathWindow, OkTakesThePathAsTypedOnlyWhenAServerFileIsThere) {
    struct Case {
        std::string typed;
        // No is also given where no question is expected; there it has no effect, and the list of
        // boxes shows that nothing was asked.
        plat::MessageResult answer;            // to the local-disk question
        std::optional<std::string> result;     // nullopt: refused, then Cancel
        std::vector<std::string> boxes;
    };
    const std::string d = drive.string();
    // "/srv/old" is refused because "/srv/oldbranch.mdb" does not exist. The local-disk name is
    // matched in either case; No stops there, while Yes goes on to the check for the server file,
    // which fails. A path on the media is refused at its top directory as well as in Corvid32,
    // even though a server file lies there.
    const std::vector<Case> cases = {
        {"", plat::MessageResult::No, std::nullopt, {kNotCopied}},
        {"   ", plat::MessageResult::No, std::nullopt, {kNotCopied}},
        {d + "/srv/", plat::MessageResult::No, d + "/srv/", {}},
        // Without its separator the name joins the file's: refused, unless
        // such a file is there.
        {d + "/srv/old", plat::MessageResult::No, std::nullopt, {kNotTheServer, kNotCopied}},
        {d + "/srv", plat::MessageResult::No, d + "/srv", {}},
        {"/corvid32/", plat::MessageResult::No, std::nullopt, {kLocalDisk, kNotCopied}},
        {"/CORVID32/", plat::MessageResult::Yes, std::nullopt, {kLocalDisk, kNotTheServer, kNotCopied}},
        {d + "/media/Corvid32/", plat::MessageResult::No, std::nullopt, {kServerOnMediaText, kNotCopied}},
        {d + "/media/", plat::MessageResult::No, std::nullopt, {kServerOnMediaText, kNotCopied}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        boxes.clear();
        answer = c.answer;
        // After a refusal the window is still open, so Cancel closes it and adds the "not copied"
        // notice as the last box. A path that OK accepts leaves no such notice.
        const std::optional<std::string> result =
            ask("  type \"" + c.typed + "\"\n  press \"OK\"\n  press \"Cancel\"\n");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_F(ServerPathWindow, ClosingItByItsFrameIsCancel) {
    // The typed path is one that OK would accept, so the empty result comes from the closing
    // alone.
    EXPECT_EQ(ask("  type \"" + drive.string() + "/srv/\"\n  close\n"), std::nullopt);
    EXPECT_EQ(boxes, std::vector<std::string>{kNotCopied});
}

TEST_F(ServerPathWindow, BrowsingPutsTheChosenDirectoryIntoTheTextBox) {
    const std::string d = drive.string();
    // The script goes down through srv to old, and ".." then leads back up. It is selected but not
    // opened with Enter, and OK still takes the parent, d + "/srv/".
    const std::optional<std::string> result = ask("  press \"Browse\"\n  select \"" + d +
                                                  "\"\n  select \"srv\"\n  key Enter\n  select \"old\"\n"
                                                  "  key Enter\n  select \"..\"\n  press \"OK\"\n");
    EXPECT_EQ(result, d + "/srv/");
    const std::string t = transcriptText();
    // The lists show up on Browse, and each choice shows in the text box.
    EXPECT_NE(t.find("\"id\":204,\"class\":\"combobox\",\"text\":\"" + d + "\",\"visible\":true"), std::string::npos)
        << t;
    // Each directory on the way must have stood in the text box with its trailing slash, since the
    // server file's name is joined directly to it.
    for (const std::string& shown : {d + "/", d + "/srv/", d + "/srv/old/"})
        EXPECT_NE(t.find("\"id\":203,\"class\":\"edit\",\"text\":\"" + shown + "\""), std::string::npos) << shown;
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace setup
