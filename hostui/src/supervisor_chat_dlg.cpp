/*
 * Takes one line for the supervisor and leaves it in m_strMessage as a field of fixed length.
 * onInitDialog limits typing to kMessageLength, and onOK cuts or pads the text to exactly that
 * before closing.
 */
#include "hostui/supervisor_chat_dlg.h"

#include "platform/ui/window.h"

namespace marten {

namespace {

plat::DialogTemplate chatTemplate() {
    using plat::WindowClass;
    namespace style = plat::style;
    plat::DialogTemplate t;
    t.caption = "Remote Supervisor Chat";
    t.cx = 280;
    t.cy = 58;
    t.styleBits = style::DialogNoSystemMenu;
    t.controls = {
        {WindowClass::Static, -1, "Enter a message to the Supervisor:", 0, 7, 7, 200, 8},
        {WindowClass::Edit, CSupervisorChatDlg::kMessageEdit, "", style::EditAutoScroll, 7, 19, 266, 12},
        {WindowClass::Button, CSupervisorChatDlg::kSendButton, "&Send", style::DefaultButton, 170, 37, 50, 14},
        {WindowClass::Button, plat::kIdCancel, "Cancel", 0, 223, 37, 50, 14, false},
    };
    return t;
}

}  // namespace

CSupervisorChatDlg::CSupervisorChatDlg() : Dialog(chatTemplate()) {}

void CSupervisorChatDlg::onInitDialog() {
    auto* message = controlAs<plat::EditControl>(kMessageEdit);
    message->setLimit(kMessageLength);
    plat::setFocus(message);
}

void CSupervisorChatDlg::onOK() {
    m_strMessage = control(kMessageEdit)->text().substr(0, kMessageLength);
    // Accepting an empty edit therefore gives kMessageLength blanks, not an empty string; a
    // shorter text keeps its characters and gets blanks after them.
    m_strMessage.resize(kMessageLength, ' ');
    endDialog(plat::kIdOk);
}

}  // namespace marten
