// The dialogs through which the engine settles a reply with the teller: the
// host message page for an accept, the rejection dialog (with the override
// dialog behind its Override button) for a refusal.
#include "native_host.h"

#include "hostui/account_display.h"
#include "dialog_bridge.h"
#include "host_message_display.h"
#include "hostui/host_message_dlg.h"
#include "hostui/host_reject_dlg.h"

namespace marten {

namespace {

// The record's account as the message page's account box shows it.
std::string AccountShown(const TranRecord& rec) { return AccountDisplayForm(std::string_view(rec.szAccount, 16)); }

}  // namespace

RejectionAnswer CNativeHost::RunRejection(CHostDialogEngine& bridge, const CHostReply& reply,
                                                       bool overrideAllowed, bool modifyAllowed, bool informationOnly) {
    CHostRejectDlg dialog(bridge, ShownReplyOf(reply));
    dialog.SetOverrideEnabled(overrideAllowed);
    dialog.SetModifyEnabled(modifyAllowed);
    dialog.SetInformationOnly(informationOnly);
    const int endCode = dialog.runModal();
    return RejectionAnswer{endCode, dialog.OverrideID()};
}

RejectionAnswer CNativeHost::AskAboutRejection(const CHostReply& reply, bool overrideAllowed) {
    CEngineDialogBridge bridge(*this, pRequest.get(), pCallbacks);
    return RunRejection(bridge, reply, overrideAllowed, !rec_.nReentry && !rec_.nReversal, false);
}

void CNativeHost::ShowAccept(const CHostReply& reply) {
    CEngineDialogBridge bridge(*this, pRequest.get(), pCallbacks);
    CHostMessageDlg dialog(bridge, ShownReplyOf(reply));
    dialog.SetAccountText(AccountShown(rec_));
    dialog.SetInTransaction(true);
    (void)dialog.Show();
}

std::int32_t CNativeHost::ShowHostMsg(CHostReply* reply) {
    if (!reply) reply = pLastResponse.get();
    if (!reply) return kHostNoCode;
    CEngineDialogBridge bridge(*this, pRequest.get(), pCallbacks);
    switch (reply->ReplyStatus()) {
    case 'A': {
        CHostMessageDlg dialog(bridge, ShownReplyOf(*reply));
        dialog.SetAccountText(AccountShown(rec_));
        dialog.SetHideInquiry(true);
        return dialog.Show();
    }
    case 'N':
    case 'R':
    case 'S':
    case 'T': return RunRejection(bridge, *reply, false, false, true).nEndCode;
    default: return ShowInvalidReply(*reply);
    }
}

}  // namespace marten
