#include "platform/headless/ui_script_runner.h"

#include "platform/base/clock.h"
#include "platform/loop/keys.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace plat {

namespace {

constexpr WindowHandle kDesktopHandle = kDesktopWindow;

bool reached(std::uint32_t t, std::uint32_t due) { return static_cast<std::int32_t>(t - due) >= 0; }

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// Every text a person reads in the window: its controls' texts.
bool showsText(Window& w, const std::string& text) {
    for (Window* c : w.children())
        if (c->visible() && (contains(c->shownText(), text) || contains(withoutMnemonic(c->shownText()), text)))
            return true;
    return false;
}

bool matches(const UiRule& rule, Window& w) {
    if (rule.caption && !contains(w.text(), *rule.caption)) return false;
    if (rule.windowClass && *rule.windowClass != windowClassName(w.windowClass())) return false;
    if (rule.text && !showsText(w, *rule.text)) return false;
    return true;
}

Window* findControl(Window& w, const UiAction& a, bool wantButton) {
    for (Window* c : w.children()) {
        if (wantButton && c->windowClass() != WindowClass::Button) continue;
        if (!a.text.empty() ? withoutMnemonic(c->text()) == withoutMnemonic(a.text) : c->controlId() == a.number)
            return c;
    }
    return nullptr;
}

// The list a select chooses from: the focused one first, else the first in
// child order, that a person could choose the item in now.
Window* findList(Window& w, const std::string& item) {
    auto has = [&](Window* c) {
        if (!c || c->topLevel() != &w || !c->visible() || !c->enabled()) return false;
        const std::vector<std::string>* items = nullptr;
        if (auto* list = dynamic_cast<ListBoxControl*>(c)) items = &list->items();
        else if (auto* combo = dynamic_cast<ComboBoxControl*>(c)) items = &combo->items();
        return items && std::find(items->begin(), items->end(), item) != items->end();
    };
    if (has(focusWindow())) return focusWindow();
    for (Window* c : w.children())
        if (has(c)) return c;
    return nullptr;
}

// Chooses the item as a person would: the list takes the focus, the item is
// selected, and the list's parent hears of it.
void chooseItem(Window& list, const std::string& item) {
    setFocus(&list);
    auto indexIn = [&](const std::vector<std::string>& items) {
        return static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
    };
    if (auto* l = dynamic_cast<ListBoxControl*>(&list)) l->select(indexIn(l->items()));
    else if (auto* combo = dynamic_cast<ComboBoxControl*>(&list)) combo->select(indexIn(combo->items()));
    notifySelectionChange(list);
}

}  // namespace

UiScriptRunner::UiScriptRunner(std::vector<UiRule> scriptRules, DesktopObservers& observers)
    : rules(std::move(scriptRules)), announce(observers) {}

void UiScriptRunner::windowOpened(Window& window) {
    std::erase(openOrder, window.handle());
    openOrder.push_back(window.handle());
    look(window, true);
}

// A look at a window that looks as it did matches as it did: nothing fires.
void UiScriptRunner::windowChanged(Window& window) {
    if (windows.contains(window.handle())) look(window, false);
}

void UiScriptRunner::windowClosed(Window& window) {
    windows.erase(window.handle());
    std::erase(openOrder, window.handle());
    std::erase_if(sequences, [&](const Sequence& s) { return s.window == window.handle(); });
}

bool UiScriptRunner::perform(std::vector<UiAction> actions) {
    if (openOrder.empty()) return false;
    sequences.push_back({openOrder.back(), std::move(actions)});
    return true;
}

bool UiScriptRunner::answers(Window& window) const {
    return std::any_of(rules.begin(), rules.end(), [&](const UiRule& rule) { return matches(rule, window); });
}

void UiScriptRunner::look(Window& w, bool opened) {
    WindowState& state = windows[w.handle()];
    if (state.fired.empty()) {
        state.fired.assign(rules.size(), false);
        state.matched.assign(rules.size(), false);
    }
    bool any = false;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        bool now = matches(rules[i], w);
        bool fire = now && (!state.fired[i] || (rules[i].repeat && !state.matched[i]));
        state.matched[i] = now;
        if (!fire) continue;
        state.fired[i] = true;
        any = true;
        sequences.push_back({w.handle(), rules[i].actions});
    }
    if (opened && !any && w.windowClass() == WindowClass::MessageBox) {
        // Nobody answers: the default button does.
        for (Window* c : w.children())
            if (c->windowClass() == WindowClass::Button && (c->styleBits() & style::DefaultButton)) {
                UiAction press;
                press.kind = UiAction::Kind::Press;
                press.text = c->text();
                sequences.push_back({w.handle(), {press}});
                break;
            }
    }
}

void UiScriptRunner::action(WindowHandle w, const std::string& what, const std::string& target) {
    announce.tell([&](DesktopObserver& o) { o.actionTaken(w, what, target); });
}

UiScriptRunner::Step UiScriptRunner::step(Sequence& s, Window& w) {
    const UiAction& a = s.actions[s.next];
    MessageLoop& loop = messageLoop();
    switch (a.kind) {
    case UiAction::Kind::Press: {
        auto* b = dynamic_cast<ButtonControl*>(findControl(w, a, true));
        if (!b || !b->visible() || !b->enabled()) return Step::Blocked;   // not yet: try again later
        action(w.handle(), "press", withoutMnemonic(b->text()));
        b->press();
        return Step::Yield;
    }
    case UiAction::Kind::Key: {
        Window* target = focusWindow() && focusWindow()->topLevel() == &w ? focusWindow() : &w;
        std::string names;
        for (std::size_t i = 0; i < a.keys.size(); ++i) {
            loop.post({target->handle(), msg::KeyDown, a.keys[i], a.shifted[i] ? kShiftDown : 0});
            names += (names.empty() ? "" : " ") + std::string(a.shifted[i] ? "Shift+" : "") +
                     std::string(vk::nameOf(a.keys[i]));
        }
        action(w.handle(), "key", names);
        return Step::Yield;
    }
    case UiAction::Kind::Type: {
        Window* target = focusWindow() && focusWindow()->topLevel() == &w ? focusWindow() : &w;
        for (char c : a.text)
            loop.post({target->handle(), msg::Char, static_cast<std::uintptr_t>(static_cast<unsigned char>(c)), 0});
        action(w.handle(), "type", target->styleBits() & style::EditPassword ? std::string(a.text.size(), '*') : a.text);
        // Nothing typed is nothing to wait for: the script goes on.
        return a.text.empty() ? Step::Done : Step::Yield;
    }
    case UiAction::Kind::Focus: {
        Window* c = findControl(w, a, false);
        if (!c || !c->visible()) return Step::Blocked;
        setFocus(c);
        action(w.handle(), "focus", a.text.empty() ? std::to_string(a.number) : a.text);
        return Step::Done;
    }
    case UiAction::Kind::Select: {
        Window* list = findList(w, a.text);
        if (!list) return Step::Blocked;
        action(w.handle(), "select", a.text);
        chooseItem(*list, a.text);
        // The notice has been heard; what its handler posted is waited for.
        return loop.peek(0, 0, false) ? Step::Yield : Step::Done;
    }
    case UiAction::Kind::Close: {
        action(w.handle(), "close", "");
        loop.post({w.handle(), msg::Close, 0, 0});
        return Step::Yield;
    }
    case UiAction::Kind::Wait: {
        std::uint32_t now = clock().tickCount();
        if (!s.waiting) {
            s.waiting = true;
            s.resumeAt = now + static_cast<std::uint32_t>(a.number);
            s.timerId = nextTimer++;
            loop.setTimer(kDesktopHandle, s.timerId, static_cast<std::uint32_t>(a.number));
            return Step::Blocked;
        }
        if (!reached(now, s.resumeAt)) return Step::Blocked;
        s.waiting = false;
        loop.killTimer(kDesktopHandle, s.timerId);
        return Step::Done;
    }
    }
    return Step::Done;
}

void UiScriptRunner::run() {
    for (std::size_t i = 0; i < sequences.size();) {
        Sequence& s = sequences[i];
        Window* w = Window::fromHandle(s.window);
        if (!w) {
            sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A person cannot reach a window under a modal one: its actions
        // wait until the windows opened over it have closed.
        if (!openOrder.empty() && openOrder.back() != s.window) {
            ++i;
            continue;
        }
        while (s.next < s.actions.size()) {
            Step result = step(s, *w);
            if (result == Step::Blocked) break;
            ++s.next;
            if (result == Step::Yield) break;
        }
        if (s.next >= s.actions.size()) sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
}

}  // namespace plat
