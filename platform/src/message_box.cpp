#include "platform/message_box.h"

#include <cstdio>
#include <span>

namespace plat {

namespace {

MessageBoxHandler& handler() {
    static MessageBoxHandler h;
    return h;
}

std::string_view iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return "information";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Question: return "question";
    case MessageIcon::Stop: return "stop";
    case MessageIcon::None: break;
    }
    return "message";
}

}  // namespace

MessageResult defaultAnswer(const MessageBoxRequest& request) {
    static constexpr MessageResult kOk[] = {MessageResult::Ok};
    static constexpr MessageResult kOkCancel[] = {MessageResult::Ok, MessageResult::Cancel};
    static constexpr MessageResult kYesNo[] = {MessageResult::Yes, MessageResult::No};
    static constexpr MessageResult kAri[] = {MessageResult::Abort, MessageResult::Retry, MessageResult::Ignore};
    std::span<const MessageResult> buttons;
    switch (request.buttons) {
    case MessageButtons::Ok: buttons = kOk; break;
    case MessageButtons::OkCancel: buttons = kOkCancel; break;
    case MessageButtons::YesNo: buttons = kYesNo; break;
    case MessageButtons::AbortRetryIgnore: buttons = kAri; break;
    }
    std::size_t i = request.defaultButton >= 0 ? static_cast<std::size_t>(request.defaultButton) : 0;
    return buttons[i < buttons.size() ? i : 0];
}

MessageResult messageBox(const MessageBoxRequest& request) {
    if (handler()) return handler()(request);
    std::fprintf(stderr, "[%s] %s: %s\n", std::string(iconName(request.icon)).c_str(),
                 request.caption.c_str(), request.text.c_str());
    return defaultAnswer(request);
}

void setMessageBoxHandler(MessageBoxHandler h) {
    handler() = std::move(h);
}

}  // namespace plat
