#include "platform/ui/window.h"

#include "platform/ui/input.h"
#include "platform/loop/keys.h"
#include "platform/paint/canvas.h"
#include "platform/ui/desktop.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string.h>
#include <unordered_map>

namespace plat {

namespace {

std::unordered_map<WindowHandle, Window*>& registry() {
    static auto* windows = new std::unordered_map<WindowHandle, Window*>;
    return *windows;
}

WindowHandle nextHandle = 0x100;
Window* focused = nullptr;

bool isTopLevelClass(WindowClass cls) {
    return cls == WindowClass::Dialog || cls == WindowClass::MessageBox || cls == WindowClass::Frame;
}

}  // namespace

std::string_view windowClassName(WindowClass cls) {
    switch (cls) {
    case WindowClass::Dialog: return "dialog";
    case WindowClass::MessageBox: return "messagebox";
    case WindowClass::Static: return "static";
    case WindowClass::Button: return "button";
    case WindowClass::Edit: return "edit";
    case WindowClass::ComboBox: return "combobox";
    case WindowClass::ListBox: return "listbox";
    case WindowClass::Icon: return "icon";
    case WindowClass::Picture: return "picture";
    case WindowClass::Frame: return "frame";
    }
    return "window";
}

Window::Window(WindowClass cls, Window* parent, int controlId, std::string text, std::uint32_t styleBits, Rect rect)
    : handle_(nextHandle++), class_(cls), parent_(parent), controlId_(controlId), text_(std::move(text)),
      style_(styleBits), rect_(rect) {
    registry()[handle_] = this;
    if (parent_) parent_->children_.push_back(this);
    messageLoop().setWindowHandler(handle_, [this](const Message& m) { handleMessage(m); });
}

namespace {

// A password edit's text leaves no copy in freed memory when it is replaced
// or the edit goes.
void wipeIfSecret(std::uint32_t styleBits, WindowClass cls, std::string& text) {
    if (cls == WindowClass::Edit && (styleBits & style::EditPassword) && !text.empty())
        ::explicit_bzero(text.data(), text.size());
}

}  // namespace

Window::~Window() {
    wipeIfSecret(style_, class_, text_);
    if (focused == this) focused = nullptr;
    for (Window* c : children_) c->parent_ = nullptr;
    if (parent_) std::erase(parent_->children_, this);
    messageLoop().removeWindowHandler(handle_);
    registry().erase(handle_);
}

Window* Window::topLevel() {
    Window* w = this;
    while (w->parent_ && !isTopLevelClass(w->class_)) w = w->parent_;
    return w;
}

void Window::changed() {
    Window* top = topLevel();
    if (isTopLevelClass(top->class_) && top->visible_) desktop().windowChanged(*top);
}

void Window::setText(std::string text) {
    if (text == text_) return;
    wipeIfSecret(style_, class_, text_);
    text_ = std::move(text);
    ++textRevision_;
    changed();
}

void Window::show(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (!isTopLevelClass(class_)) changed();
}

void Window::enable(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    changed();
}

void Window::move(const Rect& rect) {
    if (rect == rect_) return;
    rect_ = rect;
    changed();
}

Window* Window::child(int controlId) const {
    for (Window* c : children_)
        if (c->controlId_ == controlId) return c;
    return nullptr;
}

Window* Window::childAt(Point point) const {
    for (Window* c : children_)
        if (c->visible_ && c->enabled_ && c->rect_.contains(point)) return c;
    return nullptr;
}

bool Window::clickSwallowed() const {
    if (!parent_) return false;
    const auto id = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(controlId_));
    return parent_->query({parent_->handle_, msg::ClickQuery, id, 0}) != 0;
}

void Window::placeBefore(Window& child, const Window& sibling) {
    if (child.parent_ != this || sibling.parent_ != this || &child == &sibling) return;
    std::erase(children_, &child);
    children_.insert(std::find(children_.begin(), children_.end(), &sibling), &child);
    changed();
}

void Window::handleMessage(const Message&) {}

Window* Window::fromHandle(WindowHandle handle) {
    auto it = registry().find(handle);
    return it == registry().end() ? nullptr : it->second;
}

void Window::paint(Canvas& canvas) const {
    if (isTopLevelClass(class_)) canvas.fillRect({0, 0, rect_.width(), rect_.height()}, colors::Face);
}

void Window::paintAll(Canvas& canvas) const {
    paint(canvas);
    for (const Window* c : children_) {
        if (!c->visible_) continue;
        ClipScope inChild(canvas, c->rect_);
        c->paintAll(canvas);
    }
    // An open list lies over the controls below it, as a pop-up would.
    for (const Window* c : children_) {
        auto* combo = dynamic_cast<const ComboBoxControl*>(c);
        if (!c->visible_ || !combo || !combo->dropped()) continue;
        ClipScope inChild(canvas, c->rect_);
        c->paintAll(canvas);
    }
}

FontSpec Window::font() const {
    if (font_) return *font_;
    return parent_ ? parent_->font() : FontSpec{"MS Sans Serif", 8};
}

void Window::setFont(FontSpec font) {
    font_ = std::move(font);
    changed();
}

void setFocus(Window* window) {
    if (window == focused) return;
    Window* before = focused;
    focused = window;
    // By handle: a window may go while the other handles its notice.
    const WindowHandle lost = before ? before->handle() : 0;
    const WindowHandle gained = window ? window->handle() : 0;
    // The focus shows (a frame, a caret, a highlight): both windows look different now.
    for (Window* w : {before, window})
        if (w && w->visible()) {
            Window* top = w->topLevel();
            if (isTopLevelClass(top->windowClass()) && top->visible())
                desktop().windowChanged(*top);
        }
    // Sent, as Windows sends them: first to the one losing it, then to the
    // one gaining it, unless the first moved the focus on again.
    if (lost) messageLoop().dispatch({lost, msg::KillFocus, gained, 0});
    if (gained && focused && focused->handle() == gained) messageLoop().dispatch({gained, msg::SetFocus, lost, 0});
}
Window* focusWindow() { return focused; }

// --- Buttons -------------------------------------------------------------------

void ButtonControl::press() {
    if (!enabled() || !visible()) return;
    if (Window* p = parent())
        messageLoop().post({p->handle(), msg::Command, static_cast<std::uintptr_t>(controlId()),
                            static_cast<std::intptr_t>(handle())});
}

void ButtonControl::handleMessage(const Message& m) {
    if (m.id == msg::KeyDown && m.wParam == vk::Space) press();
    if (m.id == msg::LButtonDown) {
        pressedByMouse_ = false;
        if (clickSwallowed()) return;
        pressedByMouse_ = true;
        setFocus(this);
    }
    if (m.id == msg::LButtonUp) {
        // Released elsewhere, the press is taken back, as a person expects.
        const bool inside = Rect{0, 0, rect().width(), rect().height()}.contains(input::pointOf(m.lParam));
        const bool pressed = pressedByMouse_ && inside;
        pressedByMouse_ = false;
        if (pressed) press();
    }
}

// --- Edit boxes ----------------------------------------------------------------

void EditControl::setSelection(std::size_t start, std::size_t end) {
    start = std::min(start, text().size());
    end = std::min(end, text().size());
    selStart_ = std::min(start, end);
    selEnd_ = std::max(start, end);
}

void EditControl::typeChar(char c) {
    setSelection(selStart_, selEnd_);   // the text may have been set shorter since
    if (styleBits() & style::EditReadOnly) return beep();
    std::string t = text();
    std::size_t keep = t.size() - (selEnd_ - selStart_);
    if (keep >= limit_) return beep();
    if (styleBits() & style::EditUppercase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    t.replace(selStart_, selEnd_ - selStart_, 1, c);
    selStart_ = selEnd_ = selStart_ + 1;
    setText(std::move(t));
}

std::size_t EditControl::positionAt(Point point) const {
    // Where the text is painted: inside the 2-pixel edge, one pixel in, the
    // line scrolled as it is shown with the caret where it is now.
    const FontSpec face = font();
    const std::string shown = shownText();
    const std::string_view all(shown);
    if (styleBits() & style::EditMultiline) return shown.size();
    const int room = std::max(rect().width() - 6, 1);
    const std::size_t caretAt = std::min(caret(), shown.size());
    std::size_t first = 0;
    while (first < caretAt && textExtent(face, all.substr(first, caretAt - first)).cx > room) ++first;
    const int x = point.x - 3;
    std::size_t best = first;
    for (std::size_t at = first; at <= shown.size(); ++at) {
        const int w = textExtent(face, all.substr(first, at - first)).cx;
        const int bestW = textExtent(face, all.substr(first, best - first)).cx;
        if (std::abs(w - x) < std::abs(bestW - x)) best = at;
        if (w > x) break;
    }
    return best;
}

std::string EditControl::shownText() const {
    if (styleBits() & style::EditPassword) return std::string(text().size(), '*');
    return text();
}

void EditControl::handleMessage(const Message& m) {
    const std::uint64_t before = textRevision();
    ++handling_;
    handleInput(m);
    --handling_;
    // The clipboard keys come back here as Cut and Paste: the outermost call
    // tells once.
    if (handling_ > 0 || textRevision() == before) return;
    Window* p = parent();
    if (!p) return;
    const auto id = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(controlId()));
    messageLoop().dispatch({p->handle(), msg::Command, id | (std::uintptr_t{notify::EditChange} << 16),
                            static_cast<std::intptr_t>(handle())});
}

void EditControl::handleInput(const Message& m) {
    switch (m.id) {
    case msg::Cut: return cut();
    case msg::Copy: return copy();
    case msg::Paste: return paste();
    case msg::LButtonDown: {
        if (clickSwallowed()) return;
        const std::size_t at = positionAt(input::pointOf(m.lParam));
        setFocus(this);
        setSelection(at, at);
        changed();   // the caret moved even when the focus did not
        return;
    }
    default: break;
    }
    if (m.id == msg::KeyDown) {
        // The clipboard's keys, as the Windows edit control has them.
        const input::Modifiers held = input::heldModifiers();
        const bool ctrl = held & input::Ctrl, shift = held & input::Shift;
        std::uint32_t clip = 0;
        if (ctrl && m.wParam == 'X') clip = msg::Cut;
        if (ctrl && m.wParam == 'C') clip = msg::Copy;
        if (ctrl && m.wParam == 'V') clip = msg::Paste;
        if (shift && !ctrl && m.wParam == vk::Delete) clip = msg::Cut;
        if (ctrl && !shift && m.wParam == vk::Insert) clip = msg::Copy;
        if (shift && !ctrl && m.wParam == vk::Insert) clip = msg::Paste;
        if (clip) return messageLoop().dispatch({handle(), clip, 0, 0});
    }
    if (m.id == msg::Char) {
        char c = static_cast<char>(m.wParam);
        if (static_cast<unsigned char>(c) >= 0x20) typeChar(c);
        return;
    }
    if (m.id != msg::KeyDown) return;
    setSelection(selStart_, selEnd_);
    std::string t = text();
    switch (m.wParam) {
    case vk::Left:
        setSelection(selStart_ > 0 ? selStart_ - 1 : 0, selStart_ > 0 ? selStart_ - 1 : 0);
        break;
    case vk::Right:
        setSelection(selEnd_ + 1, selEnd_ + 1);
        break;
    case vk::Home: setSelection(0, 0); break;
    case vk::End: setSelection(t.size(), t.size()); break;
    case vk::Back:
        if (styleBits() & style::EditReadOnly) return beep();
        if (selStart_ == selEnd_ && selStart_ > 0) --selStart_;
        t.erase(selStart_, selEnd_ - selStart_);
        selEnd_ = selStart_;
        setText(std::move(t));
        break;
    case vk::Delete:
        if (styleBits() & style::EditReadOnly) return beep();
        if (selStart_ == selEnd_ && selEnd_ < t.size()) ++selEnd_;
        t.erase(selStart_, selEnd_ - selStart_);
        selEnd_ = selStart_;
        setText(std::move(t));
        break;
    default: break;
    }
}

// --- Combo boxes (drop-down lists) ------------------------------------------------

void ComboBoxControl::addItem(std::string item) {
    items_.push_back(std::move(item));
    changed();
}

void ComboBoxControl::select(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) return;
    selection_ = index;
    setText(index < 0 ? std::string() : items_[static_cast<std::size_t>(index)]);
}

void ComboBoxControl::showDropDown(bool open) {
    if (open == dropped_) return;
    dropped_ = open;
    changed();
}

void ComboBoxControl::handleMessage(const Message& m) {
    if (m.id == msg::KillFocus) showDropDown(false);
    if (m.id == msg::LButtonDown && !clickSwallowed()) setFocus(this);
    if (m.id != msg::KeyDown) return;
    const int before = selection_;
    if (m.wParam == vk::Down && selection_ + 1 < static_cast<int>(items_.size())) select(selection_ + 1);
    if (m.wParam == vk::Up && selection_ > 0) select(selection_ - 1);
    if (selection_ != before) notifySelectionChange(*this);
}

// --- List boxes ------------------------------------------------------------------

void notifySelectionChange(const Window& control) {
    Window* p = control.parent();
    if (!p) return;
    // The id's low word only: a notice code above it, as Windows packs them.
    const auto id = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(control.controlId()));
    // Sent, not posted: the parent reads the selection that caused the
    // notice, not one that a later key already moved on.
    messageLoop().dispatch({p->handle(), msg::Command, id | (std::uintptr_t{notify::SelectionChange} << 16),
                            static_cast<std::intptr_t>(control.handle())});
}

void ListBoxControl::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    selection_ = -1;
    top_ = 0;
    setText("");
    changed();   // the lines shown changed even when the text did not
}

int ListBoxControl::visibleRows() const {
    // Inside the 2-pixel sunken edge; a row cut at the bottom does not count.
    return std::max((rect().height() - 4) / std::max(lineHeight(font()), 1), 1);
}

int ListBoxControl::topIndex() const {
    // The rows may have changed since the last selection (a move, a font).
    const int rows = visibleRows();
    int top = std::clamp(top_, 0, std::max(static_cast<int>(items_.size()) - rows, 0));
    if (selection_ >= 0) top = std::clamp(top, selection_ - rows + 1, selection_);
    return top;
}

void ListBoxControl::select(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) return;
    selection_ = index;
    top_ = topIndex();
    setText(index < 0 ? std::string() : items_[static_cast<std::size_t>(index)]);
    changed();   // the highlight moved even when two items read the same
}

void ListBoxControl::handleMessage(const Message& m) {
    if (m.id == msg::LButtonDown) {
        if (clickSwallowed()) return;
        setFocus(this);
        // The rows start inside the 2-pixel sunken edge, the first shown at the top.
        const int y = input::pointOf(m.lParam).y - 2;
        const int row = y < 0 ? -1 : topIndex() + y / std::max(lineHeight(font()), 1);
        if (row < 0 || row >= static_cast<int>(items_.size())) return;
        // A click on the item already selected is a choice too, and heard as one.
        if (row != selection_) select(row);
        notifySelectionChange(*this);
        return;
    }
    if (m.id != msg::KeyDown || items_.empty()) return;
    const int last = static_cast<int>(items_.size()) - 1;
    int to = selection_;
    switch (m.wParam) {
    case vk::Up: to = std::max(selection_ - 1, 0); break;
    case vk::Down: to = std::min(selection_ + 1, last); break;
    case vk::Home: to = 0; break;
    case vk::End: to = last; break;
    default: return;
    }
    if (to == selection_) return;
    select(to);
    notifySelectionChange(*this);
}

}  // namespace plat
