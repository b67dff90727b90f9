// Message boxes: a text, a caption, an icon and a set of buttons; the answer
// is the button pressed.
//
// Until a desktop is attached (setMessageBoxHandler), a message box prints its
// text to standard error and answers with its default button, so that a
// program without a display never waits for an answer nobody can give.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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
void setMessageBoxHandler(MessageBoxHandler handler);   // empty: back to standard error

// The answer a message box gives when nobody chooses: its default button.
MessageResult defaultAnswer(const MessageBoxRequest& request);

}  // namespace plat
