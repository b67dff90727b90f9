/*
 * Asks for a host name in a modal box that starts with the text given to the constructor.
 * onInitDialog puts that text in the edit field, and onOK stores what was typed and closes the
 * box. Cancel stores nothing, so HostText then still gives the starting text; callers tell the two
 * apart by the dialog's result.
 */
#include "identify_host_dlg.h"

#include "plover_strings.h"

#include "platform/ui/message_box.h"

namespace plover {

namespace {

constexpr int kHostEdit = 1000;

plat::DialogTemplate hostTemplate() {
    using plat::WindowClass;
    plat::DialogTemplate t;
    t.caption = "Telnet Communications - Identify Host";
    t.cx = 263;
    t.cy = 66;
    t.controls = {
        {WindowClass::Edit, kHostEdit, "", plat::style::EditAutoScroll, 7, 7, 186, 14},
        {WindowClass::Button, plat::kIdOk, "OK", plat::style::DefaultButton, 206, 7, 50, 14},
        {WindowClass::Button, plat::kIdCancel, "Cancel", 0, 206, 43, 50, 14},
        {WindowClass::Static, -1,
         "Enter the name or IP address of the host with which Corvid will communicate. If you don't know what this "
         "means, please see your system administrator.",
         0, 7, 32, 186, 25},
    };
    return t;
}

}  // namespace

CIdentifyHostDlg::CIdentifyHostDlg(std::string hostText) : Dialog(hostTemplate()), m_strHost(std::move(hostText)) {}

void CIdentifyHostDlg::onInitDialog() {
    auto* edit = controlAs<plat::EditControl>(kHostEdit);
    edit->setText(m_strHost);
    edit->setSelection(0, m_strHost.size());   // typing replaces the placeholder
    plat::setFocus(edit);
}

void CIdentifyHostDlg::onOK() {
    const std::string typed = control(kHostEdit)->text();
    // Only a zero-length entry is refused, and the box stays open for another try. A single blank
    // passes and is stored untrimmed.
    if (typed.empty()) {
        plat::messageBox({LoadPloverString(kEnterHostName), "Plover", plat::MessageIcon::Stop, plat::MessageButtons::Ok, 0});
        return;
    }
    m_strHost = typed;
    endDialog(plat::kIdOk);
}

}  // namespace plover
