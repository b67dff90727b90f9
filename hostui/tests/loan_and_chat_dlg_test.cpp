/*
 * Runs the loan inquiry and supervisor chat dialogs from UI scripts and checks what each hands
 * back: its result code, its text and the message boxes it raised. A fixture takes over the
 * message box handler, so a refused entry is recorded and answered with Ok at once. Each scripted
 * test sets its script before it runs the dialog, and the caption in the script must match the
 * dialog under test. The picture test stands outside the fixture and compares both dialogs, as
 * they open, with stored images.
 */
#include "hostui_golden.h"
#include "hostui/loan_inquiry_dlg.h"
#include "hostui/supervisor_chat_dlg.h"

#include "platform/ui/message_box.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marten {
namespace {

class EntryDlgTest : public plat::testing::ScriptedDesktopTest {
protected:
    EntryDlgTest() {
        // The handler runs while the dialog is still up, so the focus read here is the field the
        // user is sent back to. Zero stands for no focus window.
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            focusAtBox = plat::focusWindow() ? plat::focusWindow()->controlId() : 0;
            return plat::MessageResult::Ok;
        });
    }
    // The handler holds a pointer to this fixture, so it has to go before the fixture does; a
    // later message box would otherwise write into a destroyed object.
    ~EntryDlgTest() override { plat::setMessageBoxHandler({}); }

    std::vector<std::string> boxes;
    // Keeps its value from one box to the next, so it means something only in a case that expects
    // a box.
    int focusAtBox = 0;
};

TEST_F(EntryDlgTest, ALoanInquiryWantsAnAccountAndOffersTheLastOneAgain) {
    struct Case {
        const char* offered;   // the account the engine's dialog holds
        const char* script;    // after the rule's caption line
        int result;
        const char* account;   // the dialog's account afterwards
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        // An empty field is refused and the dialog stays up until Cancel.
        {"", "  press \"OK\"\n  key Escape\n", plat::kIdCancel, "", {"An Account Number must be entered"}},
        {"", "  type \"5551234\"\n  press \"OK\"\n", plat::kIdOk, "5551234", {}},
        // The last account is offered selected: typing replaces it.
        {"5551234", "  press \"OK\"\n", plat::kIdOk, "5551234", {}},
        {"5551234", "  type \"77\"\n  press \"OK\"\n", plat::kIdOk, "77", {}},
        // Cancel keeps what the engine had.
        {"5551234", "  type \"77\"\n  press \"Cancel\"\n", plat::kIdCancel, "5551234", {}},
        // The field takes 16 characters and no more.
        {"", "  type \"12345678901234567890\"\n  press \"OK\"\n", plat::kIdOk, "1234567890123456", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offered) + " / " + c.script);
        // One fixture serves all the rows, so a box from the row before would otherwise count
        // against this one.
        boxes.clear();
        script((std::string("on caption \"Loan Inquiry\"\n") + c.script).c_str());
        CLoanInquiryDlg dlg;
        // Has to come before runModal, because the offered account is what the edit shows,
        // selected, when the dialog opens.
        dlg.SetAccountText(c.offered);
        EXPECT_EQ(dlg.runModal(), c.result);
        EXPECT_EQ(dlg.AccountText(), c.account);
        EXPECT_EQ(boxes, c.boxes);
        if (!c.boxes.empty()) {
            EXPECT_EQ(focusAtBox, CLoanInquiryDlg::kAccountEdit);
        }
    }
}

TEST_F(EntryDlgTest, ALoanInquiryShowsOnlyItsAccountOkAndCancel) {
    script("on caption \"Loan Inquiry\"\n  key Escape\n");
    CLoanInquiryDlg dlg;
    dlg.runModal();
    const std::string shown = transcriptText();
    // The comma after the number keeps id 3 from matching 30 or 31.
    for (const char* hidden : {"\"id\":3,", "\"id\":4,", "\"id\":5,"}) {
        const auto at = shown.find(hidden);
        ASSERT_NE(at, std::string::npos) << hidden;
        EXPECT_NE(shown.find("\"visible\":false", at), std::string::npos) << hidden;
        // The flag must come before the closing brace of the same control's record; otherwise a
        // hidden control further on would satisfy the search.
        EXPECT_LT(shown.find("\"visible\":false", at), shown.find('}', at)) << hidden;
    }
}

// The message has a fixed width: "OK?" is filled up with 63 spaces to make 66, and an empty entry
// gives 66 spaces and is still sent. Of 70 typed digits the first 66 stay, so the text ends in 5.
TEST_F(EntryDlgTest, TheChatMessageComesBackAsExactly66Characters) {
    struct Case {
        const char* typed;
        std::string message;
    };
    const Case cases[] = {
        {"OK?", "OK?" + std::string(63, ' ')},
        {"", std::string(66, ' ')},
        // The edit takes no more than the record holds.
        {"0123456789012345678901234567890123456789012345678901234567890123456789",
         "012345678901234567890123456789012345678901234567890123456789012345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        script((std::string("on caption \"Remote Supervisor Chat\"\n  type \"") + c.typed + "\"\n  press \"Send\"\n")
                   .c_str());
        CSupervisorChatDlg dlg;
        EXPECT_EQ(dlg.runModal(), plat::kIdOk);
        EXPECT_EQ(dlg.Message(), c.message);
        // Ties the widths written out in the table to the dialog's own constant.
        EXPECT_EQ(dlg.Message().size(), CSupervisorChatDlg::kMessageLength);
    }
}

TEST_F(EntryDlgTest, TheChatHasNoCloseBoxButEscapeStillCancels) {
    // The close does nothing: the dialog is still up for the Send after it.
    script("on caption \"Remote Supervisor Chat\"\n  close\n  type \"after\"\n  press \"Send\"\n");
    CSupervisorChatDlg closed;
    EXPECT_EQ(closed.runModal(), plat::kIdOk);
    // Only the front is compared, since the rest of the message is padding.
    EXPECT_EQ(closed.Message().substr(0, 5), "after");

    script("on caption \"Remote Supervisor Chat\"\n  key Escape\n");
    CSupervisorChatDlg escaped;
    EXPECT_EQ(escaped.runModal(), plat::kIdCancel);
}

// With CORVID_UPDATE_GOLDEN=1 the pictures become the golden images.
TEST(EntryDlgPicture, TheLoanInquiryAndTheChatLookAsTheirGoldenImages) {
    // The account is set before the dialog runs, so the picture includes the offered text.
    testing::CompareWithGolden(testing::PictureAsItOpens([] {
                                   CLoanInquiryDlg d;
                                   d.SetAccountText("5551234");
                                   d.runModal();
                               }),
                               "loan_inquiry_dialog.png");
    testing::CompareWithGolden(testing::PictureAsItOpens([] { CSupervisorChatDlg().runModal(); }),
                               "supervisor_chat_dialog.png");
}

}  // namespace
}  // namespace marten
