/*
 * Plays UI script rules against windows as they open and change. A rule that matches queues its
 * actions as a sequence bound to the window's handle, and run() carries the sequences out, one
 * action at a time, for the window opened last. openOrder says which window that is, and windows
 * remembers per handle which rules have fired. A wait or a blocked action leaves its sequence in
 * the queue, so run() must be called again to go on.
 */
#include "platform/headless/ui_script_runner.h"

#include "headless/script_actions.h"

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

// The signed difference keeps the test right when the tick count wraps: with due 0xFFFFFFF0 and t
// 0x10 it is 32, so the time has come. It holds for spans below 2^31 ticks.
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

// Conditions that are set must all hold, and unset ones are skipped. Caption and text match as
// case-sensitive parts; the class must be equal.
bool matches(const UiRule& rule, Window& w) {
    if (rule.caption && !contains(w.text(), *rule.caption)) return false;
    if (rule.windowClass && *rule.windowClass != windowClassName(w.windowClass())) return false;
    if (rule.text && !showsText(w, *rule.text)) return false;
    return true;
}

}  // namespace

UiScriptRunner::UiScriptRunner(std::vector<UiRule> scriptRules, DesktopObservers& observers)
    : rules(std::move(scriptRules)), announce(observers) {}

void UiScriptRunner::windowOpened(Window& window) {
    // Removed before being added, so a window reported open again moves to the top and is not
    // listed twice.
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
    for (auto it = sequences.begin(); it != sequences.end();) {
        if (it->window != window.handle()) ++it;
        else if (it->busy) (it++)->dead = true;   // the run taking its action ends it
        else it = sequences.erase(it);
    }
}

// The actions go to the window opened last and are queued here, to be taken by run(). False means
// there was no open window and nothing was queued.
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
    // Fresh state gets one flag per rule. It is erased when the window closes, so a later window
    // with the same handle can fire the rules anew.
    if (state.fired.empty()) {
        state.fired.assign(rules.size(), false);
        state.matched.assign(rules.size(), false);
    }
    bool any = false;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        bool now = matches(rules[i], w);
        // A plain rule fires once for a window. A repeat rule fires each time it goes from not
        // matching to matching: for looks that match yes, yes, no, yes it fires at the first and
        // the fourth.
        bool fire = now && (!state.fired[i] || (rules[i].repeat && !state.matched[i]));
        state.matched[i] = now;
        if (!fire) continue;
        state.fired[i] = true;
        any = true;
        sequences.push_back({w.handle(), rules[i].actions});
    }
    // Tried at opening only, so a rule that fits a message box later does not prevent this press.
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
    // Callers must ensure s.next is within the actions, as run() does.
    const UiAction& a = s.actions[s.next];
    if (a.kind != UiAction::Kind::Wait) {
        const ScriptStep done = performScriptAction(
            a, w, [this](WindowHandle window, const std::string& what, const std::string& target) {
                action(window, what, target);
            });
        return done == ScriptStep::Blocked ? Step::Blocked : done == ScriptStep::Done ? Step::Done : Step::Yield;
    }
    // The wait is the runner's own: it runs on the desktop's timers.
    MessageLoop& loop = messageLoop();
    std::uint32_t now = clock().tickCount();
    // The first visit sets the timer and the due time; later visits come back here and compare the
    // clock, so an early call to run() does not shorten the wait.
    if (!s.waiting) {
        s.waiting = true;
        s.resumeAt = now + static_cast<std::uint32_t>(a.number);
        s.timerId = nextTimer++;
        loop.setTimer(kDesktopHandle, s.timerId, static_cast<std::uint32_t>(a.number));
        return Step::Blocked;
    }
    if (!reached(now, s.resumeAt)) return Step::Blocked;
    s.waiting = false;
    // The timer is stopped once the wait is over, or it could go on firing for a finished wait.
    loop.killTimer(kDesktopHandle, s.timerId);
    return Step::Done;
}

void UiScriptRunner::run() {
    for (auto it = sequences.begin(); it != sequences.end();) {
        Sequence& s = *it;
        // An action may lead back into run() while its sequence is still being stepped. The busy
        // mark keeps the inner call from taking the same action again or erasing the sequence
        // under the outer one.
        if (s.busy) {
            ++it;
            continue;
        }
        if (s.dead || !Window::fromHandle(s.window)) {
            it = sequences.erase(it);
            continue;
        }
        // A person cannot reach a window under a modal one: its actions
        // wait until the windows opened over it have closed.
        if (!openOrder.empty() && openOrder.back() != s.window) {
            ++it;
            continue;
        }
        s.busy = true;
        while (s.next < s.actions.size() && !s.dead) {
            // Looked up anew for each action, since the one before may have closed the window.
            Window* w = Window::fromHandle(s.window);
            if (!w) break;
            Step result = step(s, *w);
            if (result == Step::Blocked) break;
            // A yielding action is finished too, so next moves on before the loop stops; a blocked
            // one stays and is tried again.
            ++s.next;
            if (result == Step::Yield) break;
        }
        s.busy = false;
        if (s.dead || s.next >= s.actions.size()) it = sequences.erase(it);
        else ++it;
    }
}

}  // namespace plat
