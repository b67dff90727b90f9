#include "platform/ui/dialog.h"

#include "platform/ui/desktop.h"
#include "platform/ui/main_window.h"
#include "platform/loop/keys.h"
#include "platform/ui/picture_control.h"
#include "platform/ui/window_placement.h"
#include "platform/ui/window_render.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace plat {

namespace {

// The whole window, frame and caption included.
Rect withFrame(Window& w) {
    const FrameInsets f = frameInsets(w);
    const Rect& r = w.rect();
    return {r.left - f.left, r.top - f.top, r.right + f.right, r.bottom + f.bottom};
}

// Where a person expects it: over the window they were working in (the one
// that had the focus), else over the application's main window, else in the
// middle of the screen.
Window* ownerOf(Window& dialog, WindowHandle focusBefore) {
    Window* focused = Window::fromHandle(focusBefore);
    Window* owner = focused ? focused->topLevel() : nullptr;
    if (owner == &dialog || (owner && !owner->visible())) owner = nullptr;
    if (!owner) owner = mainWindow();
    if (owner == &dialog || (owner && !owner->visible())) owner = nullptr;
    return owner;
}

void placeOnScreen(Window& dialog, Window* owner) {
    const Rect ownerRect = owner ? withFrame(*owner) : Rect{};
    const Rect placed = placedWindow(withFrame(dialog), owner ? &ownerRect : nullptr, desktop().screen());
    const FrameInsets f = frameInsets(dialog);
    dialog.move({placed.left + f.left, placed.top + f.top, placed.right - f.right, placed.bottom - f.bottom});
}

}  // namespace

Dialog::Dialog(DialogTemplate tpl, WindowClass cls)
    : Window(cls, nullptr, 0, tpl.caption, tpl.styleBits, {}), template_(std::move(tpl)) {
    show(false);
    move({0, 0, pixelsX(template_.cx), pixelsY(template_.cy)});
}

Dialog::~Dialog() = default;

int Dialog::pixelsX(int dialogUnits) const { return dialogUnits * dialogBaseUnits(template_.font).cx / 4; }
int Dialog::pixelsY(int dialogUnits) const { return dialogUnits * dialogBaseUnits(template_.font).cy / 8; }

std::unique_ptr<Window> makeStandardControl(Window& parent, const ControlTemplate& c, const Rect& r) {
    switch (c.cls) {
    case WindowClass::Button: return std::make_unique<ButtonControl>(&parent, c.id, c.text, c.styleBits, r);
    case WindowClass::Edit: {
        auto e = std::make_unique<EditControl>(&parent, c.id, c.styleBits, r);
        e->setText(c.text);
        return e;
    }
    case WindowClass::ComboBox: return std::make_unique<ComboBoxControl>(&parent, c.id, r, c.styleBits);
    case WindowClass::ListBox: return std::make_unique<ListBoxControl>(&parent, c.id, r);
    case WindowClass::Picture: {
        auto p = std::make_unique<PictureControl>(&parent, c.id, r);
        p->setText(c.text);
        return p;
    }
    default: return std::make_unique<StaticControl>(&parent, c.id, c.text, r, c.cls, c.styleBits);
    }
}

std::unique_ptr<Window> Dialog::makeControl(const ControlTemplate& c, const Rect& r) {
    std::unique_ptr<Window> w = template_.factory ? template_.factory(*this, c, r) : nullptr;
    if (!w && !c.className.empty())
        throw std::invalid_argument("dialog \"" + template_.caption + "\": no factory makes the control class \"" +
                                    c.className + "\" (id " + std::to_string(c.id) + ")");
    if (!w) w = makeStandardControl(*this, c, r);
    return w;
}

void Dialog::createControls() {
    controls_.clear();
    // Made aside, so that a control nobody can make leaves the dialog without
    // half of its controls.
    std::vector<std::unique_ptr<Window>> made;
    for (ControlTemplate c : template_.controls) {
        Rect r{pixelsX(c.x), pixelsY(c.y), pixelsX(c.x + c.cx), pixelsY(c.y + c.cy)};
        // The dialog's 3D look: its boxes are sunken into the face.
        if (c.cls == WindowClass::Edit || c.cls == WindowClass::ComboBox) c.styleBits |= style::ClientEdge;
        std::unique_ptr<Window> w = makeControl(c, r);
        w->show(c.visible);
        made.push_back(std::move(w));
    }
    controls_ = std::move(made);
}

int Dialog::runModal() {
    createControls();
    ended_ = false;
    running_ = true;
    // By handle: the window that had the focus may be gone by the end.
    const WindowHandle previousFocus = focusWindow() ? focusWindow()->handle() : 0;
    onInitDialog();
    if (!ended_) {
        placeOnScreen(*this, ownerOf(*this, previousFocus));
        // A person cannot work in the main window under a modal dialog, as
        // Windows disables a dialog's owner; the window that disabled it
        // gives it back (a dialog over a dialog finds it disabled already).
        Window* main = mainWindow();
        const WindowHandle disabled = main && main != this && main->enabled() ? main->handle() : 0;
        if (disabled) main->enable(false);
        show(true);
        if (!focusWindow() || focusWindow()->topLevel() != this) {
            for (const auto& c : controls_)
                if (c->takesFocus() && c->visible() && c->enabled()) {
                    setFocus(c.get());
                    break;
                }
        }
        desktop().windowOpened(*this);
        {
            MessageLoop& loop = messageLoop();
            const auto filter = loop.pushFilter([this](const Message& m) { return filterMessage(m); });
            // A Quit ends the dialog with Cancel; it stays queued, so the loops outside end too.
            if (!loop.pumpUntil([this] { return ended_; })) endDialog(kIdCancel);
        }
        desktop().windowClosed(*this);
        show(false);
        if (Window* again = Window::fromHandle(disabled)) again->enable(true);
    }
    running_ = false;
    controls_.clear();
    setFocus(previousFocus ? Window::fromHandle(previousFocus) : nullptr);
    return code_;
}

bool Dialog::filterMessage(const Message& m) {
    // A message of another running dialog's windows is for that dialog's
    // filter, further down the stack; any other message is this one's.
    if (Window* target = Window::fromHandle(m.window))
        if (auto* d = dynamic_cast<Dialog*>(target->topLevel()); d && d != this && d->running_) return false;
    if (preTranslate(m) || dialogKeys(m)) return true;
    messageLoop().dispatch(m);
    // A key nobody took types its character, as the Windows loop translates it.
    input::translate(m);
    return true;
}

Window* Dialog::recreateControl(int id, const ControlTemplate& entry) {
    auto at = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c->controlId() == id; });
    if (at == controls_.end()) return nullptr;
    Window& old = **at;
    ControlTemplate e = entry;
    e.id = id;
    std::unique_ptr<Window> made = makeControl(e, old.rect());
    // Its own font only when the old one had a font of its own: one that
    // followed the dialog's goes on following it.
    const FontSpec oldFont = old.font(), inherited = font();
    if (oldFont.face != inherited.face || oldFont.points != inherited.points || oldFont.weight != inherited.weight)
        made->setFont(oldFont);
    made->show(old.visible());
    made->enable(old.enabled());
    placeBefore(*made, old);
    const bool hadFocus = focusWindow() == &old;
    if (hadFocus) setFocus(nullptr);   // the old one hears that it lost the focus, while it is still there
    Window* now = made.get();
    *at = std::move(made);
    if (hadFocus) setFocus(now);
    return now;
}

void Dialog::endDialog(int code) {
    code_ = code;
    ended_ = true;
}

void Dialog::onCommand(int id) {
    if (id == kIdOk) onOK();
    else if (id == kIdCancel) onCancel();
}

void Dialog::handleMessage(const Message& m) {
    if (m.id == msg::Command) {
        const std::uintptr_t code = (m.wParam >> 16) & 0xFFFF;
        if (code == 0) onCommand(static_cast<int>(m.wParam));
        else if (code == notify::SelectionChange) onSelectionChange(static_cast<int>(m.wParam & 0xFFFF));
        else if (code == notify::EditChange) onEditChange(static_cast<int>(m.wParam & 0xFFFF));
        // Other notices are for no dialog of this layer: a control id with
        // a code above it must not read as a button's.
    } else if (m.id == msg::Timer) {
        onTimer(static_cast<std::uint32_t>(m.wParam));
    } else if (m.id == msg::Close) {
        if (!(styleBits() & style::DialogNoSystemMenu)) onClose();
    }
}

void Dialog::moveFocus(bool backwards) {
    std::vector<Window*> order;
    for (const auto& c : controls_)
        if (c->takesFocus() && c->visible() && c->enabled()) order.push_back(c.get());
    if (order.empty()) return;
    std::size_t at = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == focusWindow()) at = i;
    at = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    setFocus(order[at]);
}

namespace {

// The letter after a single '&' ("&OK" has O), in upper case; 0 for none.
char mnemonicOf(const Window& w) {
    if (w.windowClass() == WindowClass::Static && (w.styleBits() & style::StaticNoPrefix)) return 0;
    const std::string& t = w.text();
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '&') continue;
        if (t[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(t[i + 1])));
        ++i;
    }
    return 0;
}

}  // namespace

bool Dialog::mnemonicKey(const Message& m) {
    const auto key = static_cast<std::uint32_t>(m.wParam);
    if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return false;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Window& c = *controls_[i];
        if (!c.visible() || !c.enabled() || mnemonicOf(c) != static_cast<char>(key)) continue;
        if (c.windowClass() == WindowClass::Button) {
            input::pressButton(c);
            return true;
        }
        if (c.windowClass() != WindowClass::Static) continue;
        // A label names the control after it, as Windows reads a dialog.
        for (std::size_t j = i + 1; j < controls_.size(); ++j)
            if (controls_[j]->takesFocus() && controls_[j]->visible() && controls_[j]->enabled()) {
                input::focus(*controls_[j]);
                return true;
            }
    }
    beep();   // no control has the letter: a person hears so
    return true;
}

bool Dialog::dialogKeys(const Message& m) {
    if (m.id == msg::SysKeyDown) {
        Window* target = Window::fromHandle(m.window);
        return target && target->topLevel() == this && mnemonicKey(m);
    }
    if (m.id != msg::KeyDown) return false;
    Window* target = Window::fromHandle(m.window);
    if (!target || target->topLevel() != this) return false;
    // An open list takes Enter and Escape to close itself.
    if (auto* combo = dynamic_cast<ComboBoxControl*>(focusWindow());
        combo && combo->dropped() && combo->topLevel() == this && (m.wParam == vk::Enter || m.wParam == vk::Escape)) {
        combo->showDropDown(false);
        return true;
    }
    switch (m.wParam) {
    case vk::Enter: {
        if (auto* b = dynamic_cast<ButtonControl*>(focusWindow()); b && b->topLevel() == this) {
            b->press();
            return true;
        }
        for (const auto& c : controls_)
            if (auto* b = dynamic_cast<ButtonControl*>(c.get()); b && (b->styleBits() & style::DefaultButton)) {
                b->press();
                return true;
            }
        onCommand(kIdOk);
        return true;
    }
    case vk::Escape: onCommand(kIdCancel); return true;
    case vk::Tab: moveFocus((m.lParam & kShiftDown) != 0); return true;
    default: return false;
    }
}

}  // namespace plat
