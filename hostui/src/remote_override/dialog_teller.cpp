/*
 * Turns what a remote override request needs from the teller into windows. Messages, questions and
 * chat run modally and hold the request up until they are answered, while status text goes into
 * the override dialog without stopping anything. The object keeps no state of the request, only
 * the dialog and the ID of its message area.
 */
#include "remote_override/dialog_teller.h"

#include "hostui/supervisor_chat_dlg.h"
#include "remote_override/remote_override_request.h"

#include "platform/ui/main_window.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_render.h"
#include "support/wait_cancellable.h"

namespace marten::remote {

namespace {

constexpr const char* kCaption = "Marten";

}  // namespace

DialogTeller::DialogTeller(plat::Dialog& dialog, int messageArea) : m_dialog(dialog), m_nMessageArea(messageArea) {}

void DialogTeller::tell(const std::string& text) {
    plat::messageBox({text, kCaption, plat::MessageIcon::None, plat::MessageButtons::Ok});
}

// A new dialog for each message means no earlier text is carried over. The message is read however
// the chat was ended.
std::string DialogTeller::chatMessage() {
    CSupervisorChatDlg chat;
    chat.runModal();
    return chat.Message();
}

void DialogTeller::showStatus(const std::string& text) {
    // The area is looked up at each call, and the status is dropped if the dialog has no such
    // control.
    if (plat::Window* area = m_dialog.control(m_nMessageArea)) area->setText(text);
}

bool DialogTeller::keepTrying() {
    // Only an explicit Yes continues; any other result counts as no.
    return plat::messageBox({kKeepTrying, kCaption, plat::MessageIcon::Question, plat::MessageButtons::YesNo}) ==
           plat::MessageResult::Yes;
}

plat::Canvas DialogTeller::picture() {
    const plat::Window& shown = PictureWindow(m_dialog);
    if (auto canvas = plat::renderClientArea(shown)) return std::move(canvas.value());
    // Without its font the window cannot be drawn; a blank picture of its
    // size still tells the supervisor a request is there.
    const plat::Rect& r = shown.rect();
    // Each side is at least one pixel, so a window of 0 by 300 gives a picture of 1 by 300 and not
    // an empty canvas.
    return plat::Canvas(r.width() > 0 ? r.width() : 1, r.height() > 0 ? r.height() : 1);
}

bool DialogTeller::wait() { return support::WaitCancellable(&m_dialog, kPollMilliseconds, true); }

const plat::Window& PictureWindow(const plat::Window& fallback) {
    const plat::Window* main = plat::mainWindow();
    return main ? *main : fallback;
}

}  // namespace marten::remote
