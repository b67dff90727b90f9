/*
 * Two routes lead to an approval: onOK takes the fields and asks the engine for a level, while
 * preTranslate catches the R key and runs a request through the file mailbox. Both record their
 * result in m_bVerified and m_lAuthority before they end the dialog, and Run answers from those
 * two members, not from the modal result. The teller ID and password stay in members between runs,
 * and onInitDialog puts them back into the boxes.
 */
#include "override_dlg.h"

#include "remote_override/dialog_teller.h"
#include "remote_override/file_mailbox.h"
#include "remote_override/remote_override_request.h"

#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "support/wipe.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace marten {

namespace {

constexpr const char* kIntegerPrompt = "Please enter an integer.";
constexpr const char* kRangePrompt = "Please enter an integer between 1 and 9999.";
constexpr const char* kLengthPrompt = "Enter no more than 16 characters.";
constexpr const char* kNoMailbox = "Remote Override message path not found!";
constexpr char kRemoteLevel = '4';
// The same level in two forms: the character above goes into the request, this number is what Run
// answers after a grant. They must change together.
constexpr int kRemoteAuthority = 4;
constexpr const char* kNoVerifier =
    "Override cannot be verified: the teller application has registered no verification routine.";

// The message text starts empty because the template is the same for every rejection; onInitDialog
// fills it in.
plat::DialogTemplate overrideTemplate() {
    using plat::WindowClass;
    namespace style = plat::style;
    plat::DialogTemplate t;
    t.caption = "Override Required";
    t.cx = 242;
    t.cy = 101;
    t.controls = {
        {WindowClass::Static, -1, "Teller ID:", 0, 150, 7, 30, 8},
        {WindowClass::Edit, COverrideDlg::kTellerIdEdit, "", 0, 195, 5, 40, 12},
        {WindowClass::Static, -1, "Password:", 0, 150, 22, 34, 8},
        {WindowClass::Edit, COverrideDlg::kPasswordEdit, "", style::EditPassword, 195, 20, 40, 12},
        {WindowClass::Button, plat::kIdOk, "OK", style::DefaultButton, 170, 40, 50, 14},
        {WindowClass::Button, plat::kIdCancel, "Cancel", 0, 170, 60, 50, 14},
        {WindowClass::Static, -1, "Press 'R' for Remote Override", style::StaticCenter, 63, 85, 115, 10},
        {WindowClass::Static, COverrideDlg::kMessageText, "", 0, 5, 5, 135, 70},
    };
    return t;
}

// The class library's reading of an integer field: blanks around an optional
// sign and digits. A number too large for an int reads as the largest, which
// the range check then refuses.
bool ReadInteger(const std::string& text, int& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol stops at the first character it cannot use, and the loop below then lets only blanks
    // follow: "12 " reads as 12, "12a" fails. Text with no digits at all, such as an empty box,
    // reads as 0 and so meets the range prompt, not the integer prompt.
    const long read = std::strtol(begin, &end, 10);
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0') return false;
    // A long can be wider than an int, so the value is clamped before the cast; a bare cast could
    // turn a huge number into one that passes the range check.
    value = read > INT_MAX ? INT_MAX : read < INT_MIN ? INT_MIN : static_cast<int>(read);
    return true;
}

}  // namespace

COverrideDlg::COverrideDlg(CHostDialogEngine& engine, std::string messageText)
    : Dialog(overrideTemplate()), m_engine(engine), m_strMessage(std::move(messageText)) {}

// The password has to outlive the window, since Run may be called again on this object, so the
// last one is wiped only here.
COverrideDlg::~COverrideDlg() { support::WipeString(m_strPassword); }

std::int32_t COverrideDlg::Run() {
    // The object is reused, so without this reset an approval from an earlier pass would still
    // stand after a later one is cancelled.
    m_bVerified = false;
    m_lAuthority = 0;
    runModal();
    // Only an answer of the callback counts: a dialog ended any other way
    // (a Quit of the loop included) approves nothing.
    return m_bVerified ? m_lAuthority : 0;
}

void COverrideDlg::onInitDialog() {
    control(kMessageText)->setText(m_strMessage);
    auto* tellerId = controlAs<plat::EditControl>(kTellerIdEdit);
    tellerId->setText(std::to_string(m_nTellerID));
    auto* password = controlAs<plat::EditControl>(kPasswordEdit);
    password->setLimit(kPasswordLimit);
    password->setText(m_strPassword);
    // The focus starts on the teller ID with its text selected: typing
    // replaces it.
    tellerId->setSelection(0, tellerId->text().size());
    plat::setFocus(tellerId);
}

// The focus moves only after the message box has closed, and the refused text is selected so that
// typing replaces it.
void COverrideDlg::Refuse(const char* prompt, int field) {
    plat::messageBox({prompt, "Marten", plat::MessageIcon::Warning});
    auto* edit = controlAs<plat::EditControl>(field);
    edit->setSelection(0, edit->text().size());
    plat::setFocus(edit);
}

// Both fields are checked before either member changes, so a refusal leaves the teller ID and
// password last taken as they were. The first field that fails is the only one reported.
bool COverrideDlg::TakeFields() {
    int tellerId = 0;
    if (!ReadInteger(control(kTellerIdEdit)->text(), tellerId)) {
        Refuse(kIntegerPrompt, kTellerIdEdit);
        return false;
    }
    if (tellerId < 1 || tellerId > 9999) {
        Refuse(kRangePrompt, kTellerIdEdit);
        return false;
    }
    const std::string& typed = control(kPasswordEdit)->text();
    if (typed.size() > static_cast<std::size_t>(kPasswordLimit)) {
        Refuse(kLengthPrompt, kPasswordEdit);
        return false;
    }
    m_nTellerID = tellerId;
    // The old password is wiped before the assignment, which may free its buffer with the
    // characters still in it.
    support::WipeString(m_strPassword);
    m_strPassword = typed;
    return true;
}

void COverrideDlg::onOK() {
    if (!TakeFields()) return;
    char tellerId[16];
    // The callback gets the ID padded to four digits: 42 goes out as "0042". The range check in
    // TakeFields keeps it from growing longer.
    std::snprintf(tellerId, sizeof tellerId, "%04d", m_nTellerID);
    const std::optional<std::int32_t> level = m_engine.VerifyOverride(tellerId, m_strPassword);
    // No level at all means no routine answered, which is different from a refused pair. The
    // dialog stays open, unapproved, and the teller can still cancel or use the remote route.
    if (!level) {
        plat::messageBox({kNoVerifier, "Marten", plat::MessageIcon::Stop});
        return;
    }
    // The pair was not accepted: the supervisor may type again.
    if (*level == -1 || *level == -2) return;
    // Both members must be set before endDialog, because Run reads them as soon as the modal loop
    // is over.
    m_bVerified = true;
    m_lAuthority = *level;
    endDialog(static_cast<int>(*level));
}

// m_bVerified is left false, and that is what makes Run answer 0.
void COverrideDlg::onCancel() { endDialog(0); }

// Runs the whole request before it returns. The mailbox and the teller are locals, and the teller
// refers back to this dialog for its message area and its waits. `buffer` is written only on a
// grant.
bool COverrideDlg::RemoteOverride(char level, char* buffer) {
    std::optional<remote::MailboxNames> names = remote::ReadMailboxNames();
    if (!names) {
        plat::messageBox({kNoMailbox, "Marten", plat::MessageIcon::None, plat::MessageButtons::Ok});
        return false;
    }
    remote::FileMailbox mailbox(std::move(*names));
    remote::DialogTeller teller(*this, kMessageText);
    const remote::OverrideResult result =
        remote::RemoteOverrideRequest(mailbox, teller, level, m_engine.TellerID()).run();
    switch (result.outcome) {
    case remote::OverrideOutcome::Granted: {
        // All five bytes are cleared and at most four copied, so the result is terminated whatever
        // the number's length: "0042" fills bytes 0 to 3 and byte 4 stays zero.
        std::memset(buffer, 0, 5);
        std::memcpy(buffer, result.number.data(), std::min<std::size_t>(result.number.size(), 4));
        control(kTellerIdEdit)->setText(std::to_string(remote::TellerNumberValue(result.number)));
        return true;
    }
    case remote::OverrideOutcome::Refused: control(kTellerIdEdit)->setText("0"); break;
    // Cancelling the remote request cancels the override dialog as well, while giving up or being
    // refused leaves it open for a supervisor to type at this station.
    case remote::OverrideOutcome::Cancelled: onCancel(); break;
    case remote::OverrideOutcome::GaveUp: break;
    }
    return false;
}

bool COverrideDlg::preTranslate(const plat::Message& m) {
    // Only a character typed into the Teller ID box starts a request. In the password box an R is
    // an ordinary character and must pass through.
    if (m.id != plat::msg::Char || (m.wParam != 'R' && m.wParam != 'r')) return false;
    const plat::Window* tellerId = control(kTellerIdEdit);
    if (!tellerId || m.window != tellerId->handle()) return false;
    char supervisor[5] = {};
    if (RemoteOverride(kRemoteLevel, supervisor)) {
        // The supervisor's grant stands for the verification callback's
        // answer: the rejection dialog resends under the supervisor's number.
        m_nTellerID = remote::TellerNumberValue(supervisor);
        m_bVerified = true;
        m_lAuthority = kRemoteAuthority;
        endDialog(kRemoteAuthority);
    } else {
        // The request shows its progress in this same text area, so the rejection message is put
        // back.
        control(kMessageText)->setText(m_strMessage);
    }
    // The key counts as handled whatever the outcome, so the letter itself does not end up in the
    // ID box.
    return true;
}

}  // namespace marten
