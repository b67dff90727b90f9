// What a UI script's actions do to a window: each action a person would take
// (a key, typing, a press, a click, a choice, the close box) performed on one
// window and written to the transcript as an action line.
//
// Rule: the action line is written before the action takes effect, so that
// the transcript reads as cause, then what it changed. An action that cannot
// be done yet (no such button, the item not in any list) is Blocked and
// writes nothing: the desktop tries it again later. `wait` is the desktop's
// own (it needs the desktop's timers) and is not performed here.
#pragma once

#include "platform/headless/ui_script.h"
#include "platform/loop/message_loop.h"

#include <functional>
#include <string>

namespace plat {

class Window;

enum class ScriptStep {
    Blocked,   // not yet: try again later
    Done,      // done, and nothing to wait for: the next action may follow at once
    Yield,     // done; the next action waits until its effect has been delivered
};

// Writes one action line: the window acted on, the action's name, its target.
using ActionRecorder = std::function<void(WindowHandle window, const std::string& action, const std::string& target)>;

ScriptStep performScriptAction(const UiAction& action, Window& window, const ActionRecorder& record);

}  // namespace plat
