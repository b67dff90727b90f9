/*
 * Carries out one UI script action on one window and tells the caller whether to retry, go on or
 * wait. Targets are looked up afresh on each call and no state is kept here, so a Blocked action
 * can simply be repeated until its control or list item turns up. The effect itself goes through
 * the input functions, and the recorder receives the line that describes it.
 */
#include "headless/script_actions.h"

#include "platform/ui/input.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace plat {

namespace {

// A non-empty text is compared with captions, mnemonics removed on both sides; only without one
// does the number count, as a control id. The first match in child order is returned even when
// hidden or disabled, so callers must check that themselves.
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
    // The focused window may be null or belong to another top-level window, hence the first two
    // tests. Items must match whole and in the same case: "red" does not find "Red".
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

}  // namespace

ScriptStep performScriptAction(const UiAction& a, Window& w, const ActionRecorder& action) {
    using Step = ScriptStep;
    MessageLoop& loop = messageLoop();
    switch (a.kind) {
    case UiAction::Kind::Press: {
        auto* b = dynamic_cast<ButtonControl*>(findControl(w, a, true));
        if (!b || !b->visible() || !b->enabled()) return Step::Blocked;   // not yet: try again later
        action(w.handle(), "press", withoutMnemonic(b->text()));
        input::pressButton(*b);
        return Step::Yield;
    }
    case UiAction::Kind::Key: {
        std::string names;
        // modifiers runs parallel to keys, so both must have the same length. However many chords
        // there are, they make one action line, their names separated by spaces.
        for (std::size_t i = 0; i < a.keys.size(); ++i) {
            input::pressKey(w, a.keys[i], a.modifiers[i]);
            names += (names.empty() ? "" : " ") + keyChordName(a.keys[i], a.modifiers[i]);
        }
        action(w.handle(), "key", names);
        return Step::Yield;
    }
    case UiAction::Kind::Type: {
        const Window& target = input::keyTarget(w);
        input::typeText(w, a.text);
        // Text for a password field is recorded as one star per byte: "abc" becomes "***".
        action(w.handle(), "type", target.styleBits() & style::EditPassword ? std::string(a.text.size(), '*') : a.text);
        // Nothing typed is nothing to wait for: the script goes on.
        return a.text.empty() ? Step::Done : Step::Yield;
    }
    case UiAction::Kind::Focus: {
        Window* c = findControl(w, a, false);
        if (!c || !c->visible()) return Step::Blocked;
        input::focus(*c);
        action(w.handle(), "focus", a.text.empty() ? std::to_string(a.number) : a.text);
        return Step::Done;
    }
    case UiAction::Kind::Click: {
        Window* c = findControl(w, a, false);
        if (!c || !c->visible() || !c->enabled()) return Step::Blocked;
        action(w.handle(), "click", a.text.empty() ? std::to_string(a.number) : a.text);
        // The click lands in the middle, with halves rounded down: left 10 and width 25 give x =
        // 10 + 12 = 22.
        const Rect& r = c->rect();
        input::click(w, {r.left + r.width() / 2, r.top + r.height() / 2});
        return Step::Yield;
    }
    case UiAction::Kind::Select: {
        Window* list = findList(w, a.text);
        // The item may be added, or its list enabled, later, so a miss means a retry rather than
        // an error.
        if (!list) return Step::Blocked;
        action(w.handle(), "select", a.text);
        input::chooseItem(*list, a.text);
        // The notice has been heard; what its handler posted is waited for.
        return loop.peek(0, 0, false) ? Step::Yield : Step::Done;
    }
    case UiAction::Kind::Close: {
        action(w.handle(), "close", "");
        input::close(w);
        return Step::Yield;
    }
    // If a wait does get here, it has no effect, writes no line and counts as Done.
    case UiAction::Kind::Wait: break;
    }
    return Step::Done;
}

}  // namespace plat
