/*
 * Turns key and mouse actions on a top-level window into messages for the window inside it that
 * should get them. Keys go to the focused window if it belongs to that top-level window, clicks to
 * the innermost child under the point, in that child's own coordinates. The functions share the
 * held modifiers and the captured window, so each press should be followed by its release. Key and
 * mouse messages are posted and handled later by the loop, whereas focus and chooseItem act on the
 * control at once.
 */
#include "platform/ui/input.h"

#include "platform/loop/keys.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <array>
#include <vector>

namespace plat::input {

namespace {

// What the source holds now: it stamps the keys it posts.
Modifiers pressed = NoModifier;
// The window that had the last left press: its release goes there too.
WindowHandle captured = 0;

void post(Window& to, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    messageLoop().post({to.handle(), id, wParam, lParam});
}

// A disabled top-level window (the main window under a modal dialog) takes
// no input from a person, as Windows routes none to it.
bool refused(const Window& top) { return !top.enabled(); }

// Where `w`'s client area starts, in the client coordinates of `top`.
Point originIn(const Window& top, const Window& w) {
    Point at;
    // The offset of top itself is left out, as the point is already in its client coordinates: a
    // control at (10, 5) in a child at (20, 30) starts at (30, 35).
    for (const Window* c = &w; c && c != &top; c = c->parent()) {
        at.x += c->rect().left;
        at.y += c->rect().top;
    }
    return at;
}

// The innermost window under the point that a click reaches.
Window& hitWindow(Window& top, Point point) {
    Window* at = &top;
    Point local = point;
    // childAt passes over hidden and disabled children, so a click on a disabled control lands on
    // its parent.
    while (Window* c = at->childAt(local)) {
        local = {local.x - c->rect().left, local.y - c->rect().top};
        at = c;
    }
    return *at;
}

std::uintptr_t mouseKeys() {
    // MK_LBUTTON, MK_SHIFT, MK_CONTROL as Windows packs them.
    return 0x0001 | ((pressed & Shift) ? 0x0004 : 0) | ((pressed & Ctrl) ? 0x0008 : 0);
}

}  // namespace

Window& keyTarget(Window& top) {
    Window* f = focusWindow();
    return f && f->topLevel() == &top ? *f : top;
}

void keyDown(Window& top, std::uint32_t key) {
    // Noted before the refusal, so that the held modifiers stay right even while the window takes
    // no input.
    pressed |= modifierOfKey(key);
    if (refused(top)) return;
    post(keyTarget(top), (pressed & Alt) ? msg::SysKeyDown : msg::KeyDown, key, modifierBits(pressed));
}

void keyUp(Window& top, std::uint32_t key) {
    if (!refused(top)) post(keyTarget(top), (pressed & Alt) ? msg::SysKeyUp : msg::KeyUp, key, modifierBits(pressed));
    // Cleared only after the post, so the release of Alt itself still goes out as SysKeyUp,
    // matching its SysKeyDown.
    pressed &= ~modifierOfKey(key);
}

void pressKey(Window& top, std::uint32_t key, Modifiers modifiers) {
    constexpr std::array<std::pair<Modifier, std::uint32_t>, 3> kKeys{
        {{Ctrl, vk::Control}, {Alt, vk::Menu}, {Shift, vk::Shift}}};
    for (const auto& [bit, k] : kKeys)
        if (modifiers & bit) keyDown(top, k);
    keyDown(top, key);
    keyUp(top, key);
    // Released in reverse: Ctrl and Shift with X go down as Ctrl, Shift, X and come up as X,
    // Shift, Ctrl.
    for (auto it = kKeys.rbegin(); it != kKeys.rend(); ++it)
        if (modifiers & it->first) keyUp(top, it->second);
}

void typeText(Window& top, std::string_view text) {
    if (refused(top)) return;
    Window& to = keyTarget(top);
    for (char c : text) post(to, msg::Char, static_cast<std::uintptr_t>(static_cast<unsigned char>(c)), 0);
}

// The casts to 16 unsigned bits keep a negative x from spilling into y: (-1, 2) packs to 0x2FFFF,
// and the signed casts in pointOf turn that back into (-1, 2).
std::intptr_t pointParam(Point point) {
    return static_cast<std::intptr_t>(static_cast<std::uint16_t>(point.x)) |
           static_cast<std::intptr_t>(static_cast<std::uint16_t>(point.y)) << 16;
}

Point pointOf(std::intptr_t lParam) {
    return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

void mouseDown(Window& top, Point point) {
    if (refused(top)) return;
    Window& to = hitWindow(top, point);
    const Point o = originIn(top, to);
    captured = to.handle();
    post(to, msg::LButtonDown, mouseKeys(), pointParam({point.x - o.x, point.y - o.y}));
}

void mouseUp(Window& top, Point point) {
    if (refused(top)) return;
    Window* to = Window::fromHandle(captured);
    // The window pressed may have gone since, or belong to another top-level window; the release
    // then goes to whatever is under the point.
    if (!to || to->topLevel() != &top) to = &hitWindow(top, point);
    captured = 0;
    const Point o = originIn(top, *to);
    post(*to, msg::LButtonUp, mouseKeys() & ~std::uintptr_t{1}, pointParam({point.x - o.x, point.y - o.y}));
}

void click(Window& top, Point point) {
    mouseDown(top, point);
    mouseUp(top, point);
}

void pressButton(Window& button) {
    if (auto* b = dynamic_cast<ButtonControl*>(&button)) b->press();
}

void focus(Window& control) { setFocus(&control); }

bool chooseItem(Window& list, std::string_view item) {
    auto indexIn = [&](const std::vector<std::string>& items) {
        auto at = std::find(items.begin(), items.end(), item);
        return at == items.end() ? -1 : static_cast<int>(at - items.begin());
    };
    auto* listBox = dynamic_cast<ListBoxControl*>(&list);
    auto* combo = dynamic_cast<ComboBoxControl*>(&list);
    const int index = listBox ? indexIn(listBox->items()) : combo ? indexIn(combo->items()) : -1;
    if (index < 0) return false;
    setFocus(&list);
    if (listBox) listBox->select(index);
    else combo->select(index);
    if (combo) combo->showDropDown(false);
    // select does not tell the parent, so the notice is sent here, as the control does itself
    // after a key.
    notifySelectionChange(list);
    return true;
}

void close(Window& top) {
    if (!refused(top)) post(top, msg::Close, 0, 0);
}

}  // namespace plat::input
