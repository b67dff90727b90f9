// Message boxes: a text, a caption, an icon and a set of buttons; the answer
// is the button pressed.
//
// A message box is a small modal dialog: the message loop keeps running while
// it is up (timers tick, sockets are served) and the desktop shows it. The
// headless desktop answers one by its UI script, else with its default
// button. A handler set with setMessageBoxHandler() answers instead of any
// dialog (for tests that only need an answer).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class MessageIcon { None, Information, Warning, Question, Stop };
enum class MessageButtons { Ok, OkCancel, YesNo, AbortRetryIgnore };
enum class MessageResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 0;   // index into the buttons, 0 = the first
};

using MessageBoxHandler = std::function<MessageResult(const MessageBoxRequest&)>;

MessageResult messageBox(const MessageBoxRequest& request);
void setMessageBoxHandler(MessageBoxHandler handler);   // empty: back to the dialog

// The button texts of a set, in order ("OK", "Cancel"; "&Yes", "&No"; ...).
std::vector<std::string> buttonTexts(MessageButtons buttons);
std::string_view iconName(MessageIcon icon);   // "information", "warning", "question", "stop", "none"

// The answer a message box gives when nobody chooses: its default button.
MessageResult defaultAnswer(const MessageBoxRequest& request);

}  // namespace plat
