#include "headless/script_actions.h"

#include "platform/loop/keys.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace plat {

namespace {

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

ScriptStep performScriptAction(const UiAction& a, Window& w, const ActionRecorder& action) {
    using Step = ScriptStep;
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
    case UiAction::Kind::Wait: break;
    }
    return Step::Done;
}

}  // namespace plat
