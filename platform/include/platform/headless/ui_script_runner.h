// The UI script runner: a desktop observer that acts on the windows a display
// shows by the rules of a UI script (ui_script.h), in place of a person.
//
// As a window opens or changes it matches the rules against it; each rule
// that comes to match queues its actions for that window (once per window,
// or each time it matches anew with `repeat`). A message box no rule answers
// takes its default button. The display runs the queued actions from the
// message loop (run(), at idle and at its timers); a window's actions wait
// while a window opened over it is up. Each action taken is told to the
// display's observers (actionTaken), so the transcript records it.
//
// Rules: user-interface thread only. run() is never called from inside the
// call that opened a window; it may be called from inside itself (an action
// whose handler opens a window or waits runs the loop, and the loop the
// runner). The observer list outlives the runner.
#pragma once

#include "platform/headless/ui_script.h"
#include "platform/loop/message_loop.h"
#include "platform/ui/desktop_observer.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace plat {

class Window;

class UiScriptRunner : public DesktopObserver {
public:
    // announce: the observers told of each action taken.
    UiScriptRunner(std::vector<UiRule> rules, DesktopObservers& announce);

    void windowOpened(Window& window) override;
    void windowChanged(Window& window) override;
    void windowClosed(Window& window) override;

    // Takes the queued actions that can be taken now.
    void run();
    // Queues the actions for the top window (the one opened last of those
    // still open), as a matched rule's are; false, and nothing queued, when
    // no window is open.
    bool perform(std::vector<UiAction> actions);

    // Whether a rule of the script matches the window as it looks now.
    bool answers(Window& window) const;
    bool hasRules() const { return !rules.empty(); }

private:
    struct WindowState {
        std::vector<bool> fired;     // per rule
        std::vector<bool> matched;   // per rule, at the last look
    };
    struct Sequence {
        WindowHandle window;
        std::vector<UiAction> actions;
        std::size_t next = 0;
        bool waiting = false;
        std::uint32_t resumeAt = 0;
        std::uint32_t timerId = 0;
        // One of its actions is being taken further up the stack (its handler
        // opened a window whose loop runs the runner again): leave it be.
        bool busy = false;
        bool dead = false;   // its window closed while it was busy
    };
    // One step of a sequence. Actions that post messages yield, so the next
    // action sees their effect (a Tab moves the focus before the next "type").
    enum class Step { Blocked, Done, Yield };

    void look(Window& w, bool opened);
    void action(WindowHandle w, const std::string& what, const std::string& target);
    Step step(Sequence& s, Window& w);

    // Named as the action bodies know them.
    std::vector<UiRule> rules;
    DesktopObservers& announce;
    std::map<WindowHandle, WindowState> windows;
    std::vector<WindowHandle> openOrder;   // the most recently opened last
    std::list<Sequence> sequences;   // a list: a run inside a run must not move them
    std::uint32_t nextTimer = 1;
};

}  // namespace plat
