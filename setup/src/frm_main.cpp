/*
 * Shows Setup's main window and serves as the session of the copy it starts. A copy button leads
 * to CopyFiles, which passes this window to CopyProductFiles; status lines, questions, errors and
 * records come back through the overridden methods while that call is still running. SetStatus
 * dispatches waiting messages in the middle of a copy, so m_bCopying and the disabled buttons keep
 * a second copy from starting. m_bCopied remembers a finished copy and is what Run answers.
 */
#include "frm_main.h"

#include "form_layout.h"
#include "frm_dir.h"
#include "product_picture.h"

#include "platform/ui/message_box.h"
#include "platform/loop/message_loop.h"
#include "platform/ui/picture_control.h"
#include "platform/ui/window.h"

namespace setup {

namespace {

using plat::ControlTemplate;
using plat::WindowClass;

plat::DialogTemplate mainTemplate() {
    plat::DialogTemplate t;
    t.caption = "Copying Files to Server";
    t.cx = kFormCx;
    t.cy = kFormCy;
    t.controls = {
        ControlTemplate{WindowClass::Picture, frmMain::kPicture1, "product picture", 0, 58, 6, 164, 80},
        ControlTemplate{WindowClass::Static, frmMain::kLabel1, "", plat::style::StaticCenter, 10, 92, 260, 34},
        ControlTemplate{WindowClass::Button, frmMain::kCopyCorvid, "Copy Corvid Files", 0, 10, 134, 80, 16},
        ControlTemplate{WindowClass::Button, frmMain::kDontCopy, "Don't Copy", 0, 100, 134, 80, 16},
        ControlTemplate{WindowClass::Button, frmMain::kCopyAvocet, "Copy Avocet Files", 0, 190, 134, 80, 16},
    };
    return t;
}

}  // namespace

frmMain::frmMain(SetupState state, Options options)
    : plat::Dialog(mainTemplate()), m_state(std::move(state)), m_options(std::move(options)) {}

// True once any copy has finished, even if a later one failed or ended the program; the dialog's
// own end code is not used.
bool frmMain::Run() {
    runModal();
    return m_bCopied;
}

void frmMain::onInitDialog() {
    if (auto* picture = controlAs<plat::PictureControl>(kPicture1)) {
        // The picture is the program's own: it reads, or the box stays empty.
        if (auto image = ProductPicture()) picture->setImage(std::move(image.value()));
    }
    control(kLabel1)->setFont({"Times New Roman", 16, 700});
    // A product that is not on the media has its button hidden, so the focus below goes to the
    // first button that is shown, with Don't Copy as the last resort.
    control(kCopyCorvid)->show(m_state.bCorvidOnMedia);
    control(kCopyAvocet)->show(m_state.bAvocetOnMedia);
    plat::setFocus(control(m_state.bCorvidOnMedia ? kCopyCorvid : m_state.bAvocetOnMedia ? kCopyAvocet : kDontCopy));
}

void frmMain::onCommand(int id) {
    if (m_bCopying) return;   // one copy at a time
    switch (id) {
    case kCopyCorvid: return CopyFiles(Product::Corvid);
    case kCopyAvocet: return CopyFiles(Product::Avocet);
    case kDontCopy: return DontCopy();
    default: return;
    }
}

void frmMain::DontCopy() {
    // The caption doubles as the state: CopyFiles sets it to "Exit" after a successful copy, and
    // the message would then be untrue. The two strings must stay the same.
    if (control(kDontCopy)->text() != "Exit")
        plat::messageBox({"Files have NOT been copied to the server.", kFileCopyTitle, plat::MessageIcon::None,
                          plat::MessageButtons::Ok});
    endDialog(plat::kIdCancel);
}

void frmMain::CopyFiles(Product product) {
    // The buttons wait while the files are copied: the status line repaints
    // in between, and a second press must not start a copy inside this one.
    m_bCopying = true;
    for (int id : {kCopyCorvid, kDontCopy, kCopyAvocet}) control(id)->enable(false);
    const ProcedureOutcome outcome = CopyProductFiles(product, m_state, *this);
    for (int id : {kCopyCorvid, kDontCopy, kCopyAvocet}) control(id)->enable(true);
    m_bCopying = false;
    // m_bCopied is left alone here, so an earlier finished copy still counts. An outcome that is
    // neither this nor Copied keeps the window open with its buttons enabled for another try.
    if (outcome == ProcedureOutcome::EndProgram) return endDialog(plat::kIdCancel);
    if (outcome == ProcedureOutcome::Copied) {
        m_bCopied = true;
        control(kDontCopy)->setText("Exit");
    }
}

void frmMain::SetStatus(const std::string& text) {
    control(kLabel1)->setText(text);
    if (m_options.onStatus) m_options.onStatus(text);
    // Let the window repaint before the next file is copied.
    plat::messageLoop().dispatchPending();
}

bool frmMain::AskCopyAnyway(const std::string& question) {
    // Only Yes copies over the newer file; any other result keeps it.
    return plat::messageBox({question, kFileCopyTitle, plat::MessageIcon::None, plat::MessageButtons::YesNo}) ==
           plat::MessageResult::Yes;
}

void frmMain::Tell(const std::string& text) {
    plat::messageBox({text, kFileCopyTitle, plat::MessageIcon::None, plat::MessageButtons::Ok});
}

ErrorAction frmMain::ReportError(int number, const std::string& path) {
    return ReportRunTimeError(number, kApplicationTitle, path);
}

void frmMain::Record(const std::string& line) {
    if (m_options.onRecord) m_options.onRecord(line);
}

std::optional<std::string> frmMain::AskServerPath() {
    // Made anew for each question, at this window's present place, and given the media's root so
    // that it can refuse a server path there. An empty answer means that the technician gave up
    // and has already been told that nothing was copied.
    frmDir window(rect(), m_options.drives, m_state.strRoot);
    return window.AskServerPath();
}

}  // namespace setup
