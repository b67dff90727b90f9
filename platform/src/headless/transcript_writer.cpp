/*
 * Writes what the user interface does as one JSON object per line, stamped with the ticks since
 * the writer was built. The event methods build the inside of an object and write() adds the time,
 * the braces and the newline. For windows, shown_ holds the last description by handle: opening
 * stores it, a change is written when the description differs, and closing removes it.
 */
#include "platform/headless/transcript_writer.h"

#include "base/json_text.h"
#include "platform/base/clock.h"
#include "platform/headless/ui_script.h"
#include "platform/loop/keys.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

namespace plat {

namespace {

using detail::jsonString;

// Gives object members without the outer braces, so that write() can put the time and event before
// them. The same string is what windowChanged compares, so a property left out here can never
// cause a change line.
std::string describe(Window& w) {
    std::string s = "\"window\":" + std::to_string(w.handle()) + ",\"class\":" +
                    jsonString(windowClassName(w.windowClass())) + ",\"caption\":" + jsonString(w.text());
    if (w.windowClass() == WindowClass::MessageBox) {
        // A message box is summed up by its parts: with several Static or Icon children the last
        // one counts, while buttons gather in child order. Buttons "&Yes" and "&No" give
        // "buttons":["Yes","No"].
        std::string text, icon = "none", buttons;
        for (Window* c : w.children()) {
            if (c->windowClass() == WindowClass::Static) text = c->text();
            else if (c->windowClass() == WindowClass::Icon) icon = c->text();
            else if (c->windowClass() == WindowClass::Button)
                buttons += (buttons.empty() ? "" : ",") + jsonString(withoutMnemonic(c->text()));
        }
        return s + ",\"text\":" + jsonString(text) + ",\"icon\":" + jsonString(icon) + ",\"buttons\":[" + buttons + "]";
    }
    // An application's own window is named, not listed: what it shows is
    // the application's, and the dialogs over it are what a reader follows.
    if (w.windowClass() == WindowClass::Frame) return s;
    std::string controls;
    for (Window* c : w.children()) {
        controls += controls.empty() ? "{" : ",{";
        controls += "\"id\":" + std::to_string(c->controlId()) + ",\"class\":" +
                    jsonString(windowClassName(c->windowClass())) + ",\"text\":" + jsonString(c->shownText()) +
                    ",\"visible\":" + (c->visible() ? "true" : "false") +
                    ",\"enabled\":" + (c->enabled() ? "true" : "false") + "}";
    }
    return s + ",\"controls\":[" + controls + "]";
}

const char* menuEvent(MenuStructureChange::Kind kind) {
    switch (kind) {
    case MenuStructureChange::Kind::Inserted: return "menu-insert";
    case MenuStructureChange::Kind::Replaced: return "menu-replace";
    case MenuStructureChange::Kind::Removed: return "menu-remove";
    }
    // Reached for a value outside the enumerators; menuStructureChanged appends the result to a
    // string, so a null must not come back.
    return "menu-insert";
}

const char* menuItemKind(std::uint32_t flags) {
    // Separator is tested first, so an item with both flags counts as a separator.
    if (flags & menuflag::Separator) return "separator";
    if (flags & menuflag::Popup) return "popup";
    return "command";
}

}  // namespace

TranscriptWriter::TranscriptWriter(std::FILE* out) : out_(out), start_(clock().tickCount()) {}

void TranscriptWriter::write(const std::string& body) {
    // With a null stream the writer stays usable and drops its lines.
    if (!out_) return;
    std::fprintf(out_, "{\"t\":%u,%s}\n", clock().tickCount() - start_, body.c_str());
    // Flushed line by line, so the record is in the file up to the last event even if the process
    // ends abruptly.
    std::fflush(out_);
}

void TranscriptWriter::windowOpened(Window& window) {
    std::string shown = describe(window);
    write("\"event\":\"open\"," + shown);
    shown_[window.handle()] = std::move(shown);
}

void TranscriptWriter::windowChanged(Window& window) {
    auto known = shown_.find(window.handle());
    // Changes before windowOpened or after windowClosed have no entry to compare with and are
    // passed over.
    if (known == shown_.end()) return;
    std::string now = describe(window);
    if (now == known->second) return;
    known->second = now;
    write("\"event\":\"change\"," + now);
}

void TranscriptWriter::windowClosed(Window& window) {
    // The caption is read at closing time, so it may differ from the one in the last open or
    // change line.
    std::string body = "\"event\":\"close\",\"window\":" + std::to_string(window.handle()) +
                       ",\"caption\":" + jsonString(window.text());
    if (auto* d = dynamic_cast<Dialog*>(&window)) {
        if (window.windowClass() == WindowClass::MessageBox) {
            std::string answer;
            // The end code is looked up as a control id: the button with that id gives the answer,
            // without its mnemonic mark. If no control has it, the answer is an empty string.
            // Other dialogs record the bare number, and windows that are not dialogs get neither
            // member.
            if (Window* b = d->control(d->endCode())) answer = withoutMnemonic(b->text());
            body += ",\"answer\":" + jsonString(answer);
        } else {
            body += ",\"result\":" + std::to_string(d->endCode());
        }
    }
    write(body);
    shown_.erase(window.handle());
}

void TranscriptWriter::menuItemChanged(int commandId, const std::string& text, bool checked) {
    write("\"event\":\"menu-item\",\"item\":" + std::to_string(commandId) + ",\"text\":" + jsonString(text) +
          ",\"checked\":" + (checked ? "true" : "false"));
}

void TranscriptWriter::menuStructureChanged(const MenuStructureChange& change) {
    write(std::string("\"event\":\"") + menuEvent(change.kind) + "\",\"position\":" + std::to_string(change.position) +
          ",\"kind\":\"" + menuItemKind(change.flags) + "\",\"item\":" + std::to_string(change.commandId) +
          ",\"text\":" + jsonString(change.text));
}

void TranscriptWriter::beeped() { write("\"event\":\"beep\""); }

void TranscriptWriter::note(std::string_view text) { write("\"event\":\"note\",\"text\":" + jsonString(text)); }

void TranscriptWriter::keyPostedToMainWindow(std::uint32_t key) {
    write("\"event\":\"key-to-main-window\",\"key\":" + jsonString(vk::nameOf(key)));
}

void TranscriptWriter::actionTaken(WindowHandle window, std::string_view what, std::string_view target) {
    write("\"event\":\"action\",\"window\":" + std::to_string(window) + ",\"action\":" + jsonString(what) +
          ",\"target\":" + jsonString(target));
}

}  // namespace plat
