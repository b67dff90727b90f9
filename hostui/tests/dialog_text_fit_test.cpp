/*
 * Opens each listed dialog once on a desktop that checks how texts fit, and expects none to be
 * reported as cut. Each table row pairs a name for the failure messages with a function that opens
 * the dialog, and a fake engine and a sample refusal serve the dialogs that need them.
 */
#include "fake_dialog_engine.h"
#include "hostui/host_login_dlg.h"
#include "hostui/host_message_dlg.h"
#include "hostui/host_reject_dlg.h"
#include "hostui/loan_inquiry_dlg.h"
#include "hostui/supervisor_chat_dlg.h"
#include "override_dlg.h"
#include "text_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace marten {
namespace {

// Every label and button of the host presentation's dialogs shows its whole
// text in the place its template gives it.
TEST(DialogTextFit, EveryLabelAndButtonOfTheDialogsFitsItsControl) {
    const std::string refusal = "~CINSUFFICIENT FUNDS~CAVAILABLE BALANCE 12.00";
    const struct {
        const char* name;
        std::function<void(testing::FakeDialogEngine&)> open;
    } dialogs[] = {
        {"login", [](testing::FakeDialogEngine&) { CHostLoginDlg().runModal(); }},
        {"message", [&](testing::FakeDialogEngine& e) { CHostMessageDlg(e, ShownReply{'A', false, refusal}).Show(); }},
        {"rejection", [&](testing::FakeDialogEngine& e) { CHostRejectDlg(e, ShownReply{'S', true, refusal}).runModal(); }},
        {"loan inquiry", [](testing::FakeDialogEngine&) { CLoanInquiryDlg().runModal(); }},
        {"supervisor chat", [](testing::FakeDialogEngine&) { CSupervisorChatDlg().runModal(); }},
        {"override",
         [](testing::FakeDialogEngine& e) {
             COverrideDlg(e, "\n\nSupervisor approval required to override host rejection.").Run();
         }},
    };
    for (const auto& d : dialogs) {
        plat::testing::FitCheckingDesktop desk;
        // The desktop is set as a pointer to a local object, so it is taken back before desk goes
        // out of scope at the end of the pass.
        plat::setDesktop(&desk);
        testing::FakeDialogEngine engine;
        d.open(engine);
        plat::setDesktop(nullptr);
        // Without this count a dialog that never opened would pass, as its list of cut texts is
        // empty too.
        EXPECT_EQ(desk.opened, 1) << d.name;
        EXPECT_EQ(desk.cut, std::vector<std::string>{}) << d.name;
    }
}

}  // namespace
}  // namespace marten
