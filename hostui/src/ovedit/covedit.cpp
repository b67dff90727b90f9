/*
 * Joins an edit window to OVEditEngine: an operation on the value loads the engine with
 * readWindow(), makes its engine call and puts the result back with showEngine(). The window holds
 * the lasting text and selection, so without readWindow() first, showEngine() could bring back
 * text the window no longer has. Messages not dealt with here go on to the base control.
 * SetOVEditKind changes a control's kind in place or replaces its window, and makeOVEditControl
 * builds the controls a dialog's template asks for.
 */
#include "ovedit/covedit.h"

#include "platform/automation/module_app.h"
#include "platform/loop/key_state.h"
#include "platform/loop/keys.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "support/module_app_access.h"

namespace marten {

int OVEditFontWeight() {
    const plat::ModuleApp* app = support::moduleApp();
    return app ? app->getProfileInt("Settings", "Font Weight", 700) : 700;
}

std::uint32_t OVEditStyleFor(int kind) {
    namespace style = plat::style;
    switch (kind) {
    case ovedit::kind::Integer:
    case ovedit::kind::Currency:
    case ovedit::kind::Decimal: return style::EditMultiline | style::EditRight;
    case ovedit::kind::UpperText: return style::EditAutoScroll | style::EditUppercase;
    default: return style::EditAutoScroll;
    }
}

COVEdit::COVEdit(plat::Window* parent, int id, std::uint32_t styleBits, plat::Rect rect, ovedit::EditLocale locale)
    : EditControl(parent, id, styleBits, rect), engine_(std::move(locale)) {
    // The engine already has a formatter at this point, so the window is limited even before the
    // first SetKind.
    setLimit(engine_.format().maximumLength());
}

// Starts from the font in use and changes only its weight. Both tests are needed for the early
// return: a font that has the right weight but is not the control's own is still set, so that it
// becomes its own.
void COVEdit::useOwnFont() {
    plat::FontSpec f = font();
    const int weight = OVEditFontWeight();
    if (ownFont() && f.weight == weight) return;
    f.weight = weight;
    setFont(f);
}

// Asking for the present kind returns before anything is touched, so text already typed stays. The
// limit is read after setKind because it belongs to the new formatter.
void COVEdit::SetKind(int kind) {
    if (kind == engine_.kind() || kind == ovedit::kind::OpenList) return;
    useOwnFont();
    engine_.setKind(kind);
    setLimit(engine_.format().maximumLength());
    showEngine();
}

void COVEdit::readWindow() { engine_.load(text(), {selectionStart(), selectionEnd()}); }

// The text goes first because the selection counts positions in the new text, which may lie past
// the end of the old one.
void COVEdit::showEngine() {
    if (text() != engine_.text()) setText(engine_.text());
    setSelection(engine_.selection().start, engine_.selection().end);
}

void COVEdit::notifyParent(std::uint32_t id, std::intptr_t lParam) {
    if (!parent()) return;
    plat::messageLoop().dispatch(
        {parent()->handle(), id, static_cast<std::uintptr_t>(controlId()), lParam});
}

bool COVEdit::SetValue(const plat::Variant& value) {
    readWindow();
    if (!engine_.setValue(value)) return false;
    showEngine();
    return true;
}

// Reads through a temporary engine, so asking for the value leaves the control's own engine as it
// is. The kind is set before the text is loaded, since setting a kind resets the text.
plat::Variant COVEdit::GetValue() const {
    ovedit::OVEditEngine reader(engine_.locale());
    reader.setKind(engine_.kind());
    reader.load(text(), {});
    return reader.value();
}

// Checks what the window shows now. The message box needs all three: a value out of range, the
// range message switched on and a message that is not empty. The code is returned either way, so
// other failures are left to the caller to report.
int COVEdit::Validate() {
    readWindow();
    const int code = engine_.format().validate();
    const std::string message = engine_.format().rangeMessageText();
    if (code == ovedit::range::OutOfRange && engine_.format().rangeMessage() && !message.empty())
        plat::messageBox({message, "Marten", plat::MessageIcon::Warning});
    return code;
}

void COVEdit::handleMessage(const plat::Message& m) {
    switch (m.id) {
    // The base edit takes the focus first, so the selection of the whole text made afterwards is
    // the one that stands. The parent hears last, when the field is ready for typing.
    case plat::msg::SetFocus:
        EditControl::handleMessage(m);
        readWindow();
        if (formatOnFocus_) engine_.enter();
        engine_.select(0, engine_.text().size());
        showEngine();
        changed();
        notifyParent(kOVFocusGained, 0);
        return;
    // The text is formatted and shown before the parent is told, so a parent that reads the field
    // in answer gets the finished form.
    case plat::msg::KillFocus:
        readWindow();
        if (formatOnFocus_) engine_.leave();
        showEngine();
        notifyParent(kOVFocusLost, static_cast<std::intptr_t>(m.wParam));
        EditControl::handleMessage(m);
        return;
    case plat::msg::KeyUp:
        if (m.wParam == plat::vk::Shift) shift_ = false;
        return EditControl::handleMessage(m);
    case plat::msg::KeyDown: {
        // Asked of the input state at each key rather than followed from Shift's own key press, so
        // a Shift already down when the focus came here counts too.
        shift_ = plat::input::shiftHeld();
        const bool ctrl = (plat::input::heldModifiers() & plat::input::Ctrl) != 0;
        const auto key = static_cast<std::uint32_t>(m.wParam);
        // Shift+Delete and Shift+Insert are the edit's own cut and paste.
        if (ctrl || (shift_ && (key == plat::vk::Delete || key == plat::vk::Insert))) break;
        // Each break in this switch hands the message to the base edit below. With own arrows off,
        // that is how Left and Right reach it.
        if (!ownArrows_ && (key == plat::vk::Left || key == plat::vk::Right)) break;
        readWindow();
        if (!engine_.keyDown(key, shift_)) break;
        showEngine();
        changed();
        return;
    }
    case plat::msg::Paste:
        // One line only, even where the kind's window is multi-line (for
        // its right alignment): a field holds one value.
        if (!enabled() || (styleBits() & plat::style::EditReadOnly)) break;
        readWindow();
        engine_.paste(plat::clipboardText());
        showEngine();
        changed();
        return;
    // The base edit gets no characters: the engine takes or refuses each one, and the window is
    // refreshed in both cases. A refusal can be worth more than one beep, as with the date table's
    // two for February 29 in a year that does not fit.
    case plat::msg::Char: {
        readWindow();
        const ovedit::Outcome outcome = engine_.typeChar(static_cast<char>(m.wParam));
        for (int i = 0; i < ovedit::beepsOf(outcome); ++i) plat::beep();
        showEngine();
        return;
    }
    default: break;
    }
    EditControl::handleMessage(m);
}

// Takes whatever converts to a whole number from -1 up to the last index: with three items, -1 to
// 2 pass and 3 is refused with the selection unchanged.
bool COVEditList::SetValue(const plat::Variant& value) {
    plat::Variant index;
    if (value.dereferenced().changeType(plat::VarType::Long, index) != plat::Status::Ok) return false;
    const std::int32_t i = *index.get<std::int32_t>();
    if (i < -1 || i >= static_cast<std::int32_t>(items().size())) return false;
    select(i);
    changed();
    return true;
}

void COVEditList::handleMessage(const plat::Message& m) {
    if (m.id == plat::msg::SetFocus) {
        if (!items().empty()) select(0);
        if (parent())
            plat::messageLoop().dispatch(
                {parent()->handle(), kOVFocusGained, static_cast<std::uintptr_t>(controlId()), 0});
        return;
    }
    if (m.id == plat::msg::KillFocus && parent())
        plat::messageLoop().dispatch({parent()->handle(), kOVFocusLost, static_cast<std::uintptr_t>(controlId()),
                                      static_cast<std::intptr_t>(m.wParam)});
    // A swallowed click does not open the list, but the base class still gets the press.
    if (m.id == plat::msg::LButtonDown && !clickSwallowed()) openList();
    ComboBoxControl::handleMessage(m);
}

plat::Window* SetOVEditKind(plat::Dialog& dialog, int id, int kind, bool recreate) {
    plat::Window* w = dialog.control(id);
    auto* edit = dynamic_cast<COVEdit*>(w);
    auto* list = dynamic_cast<COVEditList*>(w);
    if (!edit && !list) return nullptr;
    if (list && kind == ovedit::kind::OpenList) {
        list->openList();
        return list;
    }
    const int current = edit ? edit->kind() : list->kind();
    // A control that already has the kind keeps its window and contents even when recreate is set.
    // The pseudo-kind 32 ends here for an edit, which has no list to open.
    if (kind == current || kind == ovedit::kind::OpenList) return w;
    if (!recreate) {
        // A drop-down list cannot change its kind in place, so without recreate it is answered as
        // it stands.
        if (edit) edit->SetKind(kind);
        return w;
    }
    // The font first, so that the new window is made in it.
    if (edit) edit->SetKind(kind);
    plat::ControlTemplate entry;
    entry.cls = kind == ovedit::kind::DropDownList ? plat::WindowClass::ComboBox : plat::WindowClass::Edit;
    entry.styleBits = kind == ovedit::kind::DropDownList ? 0 : OVEditStyleFor(kind);
    entry.className = kOVEditClassName;
    // Read now because recreateControl destroys the old object; neither edit nor list may be used
    // after that call.
    const bool clientEdge = edit ? edit->clientEdge() : list->clientEdge();
    if (clientEdge) entry.styleBits |= plat::style::ClientEdge;
    plat::Window* made = dialog.recreateControl(id, entry);
    if (auto* fresh = dynamic_cast<COVEdit*>(made)) {
        fresh->setClientEdge(clientEdge);
        // The template entry carries styles but no kind, so the new edit has to be given its kind,
        // and with it the text limit, here.
        fresh->SetKind(kind);
    }
    if (auto* fresh = dynamic_cast<COVEditList*>(made)) {
        fresh->setClientEdge(clientEdge);
        if (!fresh->items().empty()) fresh->select(0);
    }
    return made;
}

std::unique_ptr<plat::Window> makeOVEditControl(plat::Window& parent, const plat::ControlTemplate& entry,
                                                const plat::Rect& rect) {
    if (entry.className != kOVEditClassName) return nullptr;
    if (entry.cls == plat::WindowClass::ComboBox)
        return std::make_unique<COVEditList>(&parent, entry.id, rect, entry.styleBits);
    return std::make_unique<COVEdit>(&parent, entry.id, entry.styleBits, rect);
}

}  // namespace marten
