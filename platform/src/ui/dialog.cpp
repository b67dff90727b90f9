#include "platform/ui/dialog.h"

#include "platform/ui/desktop.h"
#include "platform/loop/keys.h"
#include "platform/ui/picture_control.h"
#include "platform/ui/window_placement.h"
#include "platform/ui/window_render.h"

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
// that had the focus), else in the middle of the screen.
void placeOnScreen(Window& dialog, WindowHandle focusBefore) {
    Window* focused = Window::fromHandle(focusBefore);
    Window* owner = focused ? focused->topLevel() : nullptr;
    if (owner == &dialog || (owner && !owner->visible())) owner = nullptr;
    const Rect ownerRect = owner ? withFrame(*owner) : Rect{};
    const Rect placed = placedWindow(withFrame(dialog), owner ? &ownerRect : nullptr, desktop().screen());
    const FrameInsets f = frameInsets(dialog);
    dialog.move({placed.left + f.left, placed.top + f.top, placed.right - f.right, placed.bottom - f.bottom});
}

}  // namespace

Dialog::Dialog(DialogTemplate tpl, WindowClass cls)
    : Window(cls, nullptr, 0, tpl.caption, 0, {}), template_(std::move(tpl)) {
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
    case WindowClass::ComboBox: return std::make_unique<ComboBoxControl>(&parent, c.id, r);
    case WindowClass::ListBox: return std::make_unique<ListBoxControl>(&parent, c.id, r);
    case WindowClass::Picture: {
        auto p = std::make_unique<PictureControl>(&parent, c.id, r);
        p->setText(c.text);
        return p;
    }
    default: return std::make_unique<StaticControl>(&parent, c.id, c.text, r, c.cls, c.styleBits);
    }
}

void Dialog::createControls() {
    controls_.clear();
    // Made aside, so that a control nobody can make leaves the dialog without
    // half of its controls.
    std::vector<std::unique_ptr<Window>> made;
    for (const ControlTemplate& c : template_.controls) {
        Rect r{pixelsX(c.x), pixelsY(c.y), pixelsX(c.x + c.cx), pixelsY(c.y + c.cy)};
        std::unique_ptr<Window> w = template_.factory ? template_.factory(*this, c, r) : nullptr;
        if (!w && !c.className.empty())
            throw std::invalid_argument("dialog \"" + template_.caption + "\": no factory makes the control class \"" +
                                        c.className + "\" (id " + std::to_string(c.id) + ")");
        if (!w) w = makeStandardControl(*this, c, r);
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
        placeOnScreen(*this, previousFocus);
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
    translateKey(m);
    return true;
}

void Dialog::translateKey(const Message& m) {
    // A character key also types its character, as the loop's translation does.
    if (m.id != msg::KeyDown) return;
    char c = 0;
    if (m.wParam >= 'A' && m.wParam <= 'Z')
        c = static_cast<char>((m.lParam & kShiftDown) ? m.wParam : std::tolower(static_cast<int>(m.wParam)));
    else if ((m.wParam >= '0' && m.wParam <= '9') || m.wParam == vk::Space)
        c = static_cast<char>(m.wParam);
    if (c) messageLoop().post({m.window, msg::Char, static_cast<std::uintptr_t>(static_cast<unsigned char>(c)), 0});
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
        // Other notices are for no dialog of this layer: a control id with
        // a code above it must not read as a button's.
    } else if (m.id == msg::Timer) {
        onTimer(static_cast<std::uint32_t>(m.wParam));
    } else if (m.id == msg::Close) {
        onClose();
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

bool Dialog::dialogKeys(const Message& m) {
    if (m.id != msg::KeyDown) return false;
    Window* target = Window::fromHandle(m.window);
    if (!target || target->topLevel() != this) return false;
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
