/*
 * Recognises an Escape key-down and passes a noted one on to the main window, clearing the note
 * first so that it goes once.
 */
#include "platform/ui/escape_hand_over.h"

#include "platform/loop/keys.h"
#include "platform/ui/desktop.h"

namespace plat {

bool EscapeHandOver::isEscape(const Message& m) { return m.id == msg::KeyDown && m.wParam == vk::Escape; }

void EscapeHandOver::handOver() {
    if (!noted_) return;
    noted_ = false;
    postKeyToMainWindow(vk::Escape);
}

}  // namespace plat
