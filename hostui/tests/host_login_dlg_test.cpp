/*
 * Runs the Unix login dialog through scripted key presses and button clicks and checks what it
 * complains about, what it hands back and what it lets others see of the password. A script is set
 * first, then Exchange shows the dialog and returns its result, with the three strings passed by
 * reference as both input and output. Message boxes go to a handler that records them and answers
 * at once, so a complaint cannot stall a test. The picture tests compare renderings of the dialog
 * with different passwords, and one with a stored image.
 */
#include "hostui_golden.h"
#include "hostui/host_login_dlg.h"

#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "platform/paint/png_writer.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace marten {
namespace {

// Eight characters long, as many as the stars that the transcript test looks for.
constexpr const char* kPassword = "Zebra-42";

// Notes where the focus is when the dialog is cancelled: after a complaint,
// the field complained about.
class WatchedLoginDlg : public CHostLoginDlg {
public:
    // Stays 0 if the dialog is not cancelled or no window has the focus at that moment.
    int focusAtCancel = 0;

protected:
    void onCancel() override {
        // The focus is read before the base class handles the cancel, as closing the dialog may
        // move it.
        if (plat::Window* f = plat::focusWindow()) focusAtCancel = f->controlId();
        CHostLoginDlg::onCancel();
    }
};

class HostLoginDlgTest : public plat::testing::ScriptedDesktopTest {
protected:
    // Message boxes are answered at once and remembered.
    void answerBoxes() {
        // The handler is global and holds this fixture's address, so it must not outlive the
        // fixture.
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            boxes.push_back(r);
            return plat::MessageResult::Ok;
        });
    }
    // Clearing the handler here also covers tests that a failed ASSERT ends early.
    ~HostLoginDlgTest() override { plat::setMessageBoxHandler({}); }

    std::vector<plat::MessageBoxRequest> boxes;
};

TEST_F(HostLoginDlgTest, OkAsksForTheFirstEmptyFieldOnTheScreenAndKeepsTheDialogOpen) {
    struct Case {
        const char* user;
        const char* password;
        const char* messages;
        std::optional<std::string> complaint;   // nullopt: OK ends the dialog
        int focus;
    };
    // The fields are checked in the order user ID, password, messages, and the first empty one
    // gets the complaint. An empty password together with empty messages therefore asks for the
    // password alone.
    const std::vector<Case> cases = {
        {"", "", "", "Please enter user ID", CHostLoginDlg::kUserIdEdit},
        {"", kPassword, "", "Please enter user ID", CHostLoginDlg::kUserIdEdit},
        {"", "", "ogin incorrect", "Please enter user ID", CHostLoginDlg::kUserIdEdit},
        {"", kPassword, "ogin incorrect", "Please enter user ID", CHostLoginDlg::kUserIdEdit},
        {"teller7", "", "", "Please enter password", CHostLoginDlg::kPasswordEdit},
        {"teller7", "", "ogin incorrect", "Please enter password", CHostLoginDlg::kPasswordEdit},
        {"teller7", kPassword, "", "Please enter login error message(s)", CHostLoginDlg::kErrorMessagesEdit},
        {"teller7", kPassword, "ogin incorrect", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password + "/" + c.messages);
        boxes.clear();
        // OK is pressed first. If it leads to a complaint the dialog stays open, and Escape is
        // what ends it; with the three fields filled in, OK has already closed the dialog.
        script("on caption \"Unix Login Data\"\n  press \"OK\"\n  key Escape\n");
        answerBoxes();
        std::string user = c.user, password = c.password, messages = c.messages;
        // A new dialog for each case, so that the noted focus starts from 0 again.
        WatchedLoginDlg dlg;
        const int result = dlg.Exchange(user, password, messages);
        if (c.complaint) {
            // The Cancel result comes from the Escape after OK, which shows that OK did not close
            // the dialog.
            EXPECT_EQ(result, plat::kIdCancel);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, *c.complaint);
            EXPECT_EQ(boxes[0].icon, plat::MessageIcon::Stop);
            EXPECT_EQ(boxes[0].buttons, plat::MessageButtons::Ok);
            EXPECT_EQ(dlg.focusAtCancel, c.focus);
        } else {
            EXPECT_EQ(result, plat::kIdOk);
            EXPECT_TRUE(boxes.empty());
        }
        // Nothing was typed, so the strings must be unchanged after OK as well as after Cancel.
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(password, c.password);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(HostLoginDlgTest, OkGivesBackWhatWasTypedAndCancelGivesBackNothing) {
    struct Case {
        const char* finish;
        int result;
    };
    for (const Case& c : {Case{"press \"OK\"", plat::kIdOk}, Case{"press \"Cancel\"", plat::kIdCancel},
                          Case{"key Escape", plat::kIdCancel}}) {
        SCOPED_TRACE(c.finish);
        // End puts the caret behind the existing text, so typing adds to it: "old" becomes
        // "oldnew". The password field starts empty and needs no End.
        script((std::string("on caption \"Unix Login Data\"\n"
                            "  focus 1004\n  key End\n  type \"new\"\n"
                            "  focus 1009\n  type \"") + kPassword + "\"\n"
                "  focus 1006\n  key End\n  type \"^denied\"\n  " + c.finish + "\n").c_str());
        std::string user = "old", password = "", messages = "ogin incorrect";
        CHostLoginDlg dlg;
        EXPECT_EQ(dlg.Exchange(user, password, messages), c.result);
        if (c.result == plat::kIdOk) {
            EXPECT_EQ(user, "oldnew");
            EXPECT_EQ(password, kPassword);
            EXPECT_EQ(messages, "ogin incorrect^denied");
        } else {
            EXPECT_EQ(user, "old");
            EXPECT_EQ(password, "");
            EXPECT_EQ(messages, "ogin incorrect");
        }
    }
}

TEST_F(HostLoginDlgTest, ThePasswordIsNeverInTheTranscript) {
    // Given in, typed, and complained about.
    script("on caption \"Unix Login Data\"\n"
           "  focus 1009\n  type \"-typed\"\n"
           "  focus 1004\n  key End Back Back Back Back Back Back Back\n  press \"OK\"\n");
    // The script's seven Back keys erase the seven characters of this user ID, so OK finds the
    // field empty and complains.
    std::string user = "teller7", password = kPassword, messages = "x";
    CHostLoginDlg dlg;
    // The complaint comes while the dialog is up; Cancel after it.
    plat::setMessageBoxHandler([&](const plat::MessageBoxRequest& r) {
        boxes.push_back(r);
        // Cancel is pressed from inside the box's handler, while the dialog and its controls still
        // exist. The script has no step of its own to close the dialog.
        plat::input::pressButton(*dlg.control(plat::kIdCancel));
        return plat::MessageResult::Ok;
    });
    EXPECT_EQ(dlg.Exchange(user, password, messages), plat::kIdCancel);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please enter user ID");

    const std::string shown = transcriptText();
    // Shows first that the dialog is in the transcript at all; an empty one would pass the
    // searches for absent text below.
    EXPECT_NE(shown.find("\"caption\":\"Unix Login Data\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"id\":1009,\"class\":\"edit\",\"text\":\"********\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find(kPassword), std::string::npos) << shown;
    // The typed addition and the password's first part are looked for separately, because a partly
    // recorded password would not match the whole one.
    EXPECT_EQ(shown.find("typed"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Zebra"), std::string::npos) << shown;
}

// The dialog as it opens with the given password, then cancelled.
plat::Canvas openedPicture(const char* secret) {
    return testing::PictureAsItOpens([secret] {
        // Exchange takes references that it may write to, so the texts need to be named variables.
        std::string user = "teller7", password = secret, messages = "ailed login^ogin incorrect";
        CHostLoginDlg dlg;
        dlg.Exchange(user, password, messages);
    });
}

TEST(HostLoginDlgPicture, ThePasswordShowsAsItsLengthInStarsAlone) {
    const plat::Canvas first = openedPicture("abcdefgh");
    // Two pictures that were never painted would be equal too, so the size is checked before the
    // comparison.
    ASSERT_GT(first.width(), 1) << "the dialog was painted";
    EXPECT_EQ(first.rgb(), openedPicture("ZYXWVUTS").rgb());
    // Three stars against eight: the picture must change with the length, which rules out a field
    // that shows nothing.
    EXPECT_NE(first.rgb(), openedPicture("abc").rgb());
}

// With CORVID_UPDATE_GOLDEN=1 the picture becomes the golden image.
TEST(HostLoginDlgPicture, LooksAsItsGoldenImage) {
    testing::CompareWithGolden(openedPicture("Zebra-42"), "host_login_dialog.png");
}

}  // namespace
}  // namespace marten
