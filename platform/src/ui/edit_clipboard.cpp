// The edit control's part in the clipboard: cut, copy and paste of its
// selection (window.h).
#include "platform/ui/window.h"

#include "platform/ui/clipboard.h"

#include <algorithm>
#include <cctype>

namespace plat {

bool EditControl::writable() const { return enabled() && !(styleBits() & style::EditReadOnly); }

std::string EditControl::selectedText() const {
    // Both ends are clamped because the text may have been set shorter since the selection was
    // made; selStart_ is at most selEnd_, so the length cannot wrap.
    const std::size_t start = std::min(selStart_, text().size());
    const std::size_t end = std::min(selEnd_, text().size());
    return text().substr(start, end - start);
}

void EditControl::replaceSelection(std::string_view with) {
    setSelection(selStart_, selEnd_);
    std::string t = text();
    t.replace(selStart_, selEnd_ - selStart_, with);
    // The selection collapses behind the new text even if setText finds the text unchanged and
    // returns early.
    selStart_ = selEnd_ = selStart_ + with.size();
    setText(std::move(t));
}

void EditControl::copy() const {
    // A secret never leaves its edit, not even to the clipboard.
    if (styleBits() & style::EditPassword) return;
    if (selStart_ == selEnd_) return;
    setClipboardText(selectedText());
}

void EditControl::cut() {
    if (styleBits() & style::EditPassword) return;
    setSelection(selStart_, selEnd_);
    if (selStart_ == selEnd_) return;
    if (!writable()) return beep();
    setClipboardText(selectedText());
    replaceSelection("");
}

void EditControl::paste() {
    if (!writable()) return beep();
    std::string with = clipboardText();
    // Without a line break find_first_of gives npos, and substr keeps the whole text.
    if (!(styleBits() & style::EditMultiline)) with = with.substr(0, with.find_first_of("\r\n"));
    if (with.empty()) return;
    setSelection(selStart_, selEnd_);
    // The selected characters make room too: with a limit of 10, 8 characters and 3 of them
    // selected, keep is 5 and room is 5, so a paste of 7 is cut to 5 and beeps.
    const std::size_t keep = text().size() - (selEnd_ - selStart_);
    const std::size_t room = keep < limit_ ? limit_ - keep : 0;
    const bool cutShort = with.size() > room;
    with.resize(std::min(with.size(), room));
    if (styleBits() & style::EditUppercase)
        for (char& c : with) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // With no room at all the selection stays, instead of being deleted with nothing put in its
    // place.
    if (!with.empty()) replaceSelection(with);
    if (cutShort) beep();
}

}  // namespace plat
