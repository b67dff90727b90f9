/*
 * Lets the user edit the host user ID, the password and the messages by which a failed login is
 * known. Exchange is the way in and out: it copies the caller's strings to members, runs the
 * dialog and copies them back unless it was cancelled. In between, onInitDialog moves the members
 * to the fields and onOK moves the fields back, ending the dialog only when all three are filled.
 * The password member is wiped after each exchange and again on destruction.
 */
#include "hostui/host_login_dlg.h"

#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "support/wipe.h"

namespace marten {

namespace {

plat::DialogTemplate loginTemplate() {
    using plat::WindowClass;
    namespace style = plat::style;
    plat::DialogTemplate t;
    t.caption = "Unix Login Data";
    t.cx = 220;
    t.cy = 106;
    t.controls = {
        {WindowClass::Static, -1, "Host User ID", 0, 7, 9, 58, 8},
        {WindowClass::Edit, CHostLoginDlg::kUserIdEdit, "", style::EditAutoScroll, 68, 7, 88, 12},
        {WindowClass::Static, -1, "Host Password", 0, 7, 26, 58, 8},
        {WindowClass::Edit, CHostLoginDlg::kPasswordEdit, "", style::EditPassword | style::EditAutoScroll, 68, 24, 88,
         12},
        {WindowClass::Static, -1,
         "Host Login Error Message(s). These are messages the host may display if the login fails (e.g., due to "
         "incorrect password). Separate multiple messages with '^'.",
         0, 7, 44, 206, 34},
        {WindowClass::Edit, CHostLoginDlg::kErrorMessagesEdit, "", style::EditAutoScroll, 7, 84, 206, 12},
        {WindowClass::Button, plat::kIdOk, "OK", style::DefaultButton, 163, 7, 50, 14},
        {WindowClass::Button, plat::kIdCancel, "Cancel", 0, 163, 24, 50, 14},
    };
    return t;
}

}  // namespace

CHostLoginDlg::CHostLoginDlg() : Dialog(loginTemplate()) {}

// Covers a password left in the member by a path other than a completed Exchange.
CHostLoginDlg::~CHostLoginDlg() { support::WipeString(m_strPassword); }

int CHostLoginDlg::Exchange(std::string& userId, std::string& password, std::string& errorMessages) {
    m_strUserID = userId;
    m_strPassword = password;
    m_strErrorMessages = errorMessages;
    const int result = runModal();
    // On Cancel the caller's three strings stay as they were, even if an earlier OK was refused
    // after onOK had already stored the fields in the members.
    if (result != plat::kIdCancel) {
        userId = m_strUserID;
        password = m_strPassword;
        errorMessages = m_strErrorMessages;
    }
    // Has to follow the copy above, or the caller would get the wiped password. The caller's own
    // copy isn't wiped here.
    support::WipeString(m_strPassword);
    return result;
}

void CHostLoginDlg::onInitDialog() {
    control(kUserIdEdit)->setText(m_strUserID);
    control(kPasswordEdit)->setText(m_strPassword);
    control(kErrorMessagesEdit)->setText(m_strErrorMessages);
    // As the focus starts on the user ID, its text is selected: typing
    // replaces it.
    auto* user = controlAs<plat::EditControl>(kUserIdEdit);
    // The selection length comes from the member, so the field's text has to be set first.
    user->setSelection(0, m_strUserID.size());
    plat::setFocus(user);
}

void CHostLoginDlg::onOK() {
    m_strUserID = control(kUserIdEdit)->text();
    // The old password is wiped before the assignment, which could otherwise release or partly
    // overwrite its buffer and leave characters behind in memory.
    support::WipeString(m_strPassword);
    m_strPassword = control(kPasswordEdit)->text();
    m_strErrorMessages = control(kErrorMessagesEdit)->text();

    // The later check wins, so the field asked for is the first one on the
    // screen that is empty.
    const char* missing = nullptr;
    int field = 0;
    // With both password and user ID empty, the last test overrides the one before it: the message
    // names the user ID and the focus goes there.
    if (m_strErrorMessages.empty()) missing = "login error message(s)", field = kErrorMessagesEdit;
    if (m_strPassword.empty()) missing = "password", field = kPasswordEdit;
    if (m_strUserID.empty()) missing = "user ID", field = kUserIdEdit;
    if (missing) {
        plat::messageBox({std::string("Please enter ") + missing, "Marten", plat::MessageIcon::Stop});
        plat::setFocus(control(field));
        return;
    }
    endDialog(plat::kIdOk);
}

}  // namespace marten
