/*
 * Asks the user a question in a modal box and returns the chosen answer, or hands the request to
 * an installed handler instead. One list of results per button set drives everything: the layout,
 * the button captions, the default answer and the check of incoming commands. A button's control
 * id is its result value, so the id that ends the dialog converts straight back into the answer.
 */
#include "platform/message_box.h"

#include "platform/dialog.h"
#include "platform/font_metrics.h"

#include <algorithm>
#include <span>

namespace plat {

namespace {

// Built on first use and returned by reference, so setMessageBoxHandler can assign through it.
MessageBoxHandler& handler() {
    static MessageBoxHandler h;
    return h;
}

// The spans refer to static arrays and so outlive the call. Their order is both the left-to-right
// order of the buttons and what defaultButton counts in; no set is empty, so index 0 is always
// valid.
std::span<const MessageResult> resultsOf(MessageButtons buttons) {
    static constexpr MessageResult kOk[] = {MessageResult::Ok};
    static constexpr MessageResult kOkCancel[] = {MessageResult::Ok, MessageResult::Cancel};
    static constexpr MessageResult kYesNo[] = {MessageResult::Yes, MessageResult::No};
    static constexpr MessageResult kAri[] = {MessageResult::Abort, MessageResult::Retry, MessageResult::Ignore};
    switch (buttons) {
    case MessageButtons::OkCancel: return kOkCancel;
    case MessageButtons::YesNo: return kYesNo;
    case MessageButtons::AbortRetryIgnore: return kAri;
    case MessageButtons::Ok: break;
    }
    return kOk;
}

std::string_view textOf(MessageResult r) {
    switch (r) {
    case MessageResult::Ok: return "OK";
    case MessageResult::Cancel: return "Cancel";
    case MessageResult::Abort: return "&Abort";
    case MessageResult::Retry: return "&Retry";
    case MessageResult::Ignore: return "&Ignore";
    case MessageResult::Yes: return "&Yes";
    case MessageResult::No: return "&No";
    }
    return "OK";
}

// The default button's place in the set; one outside it means the first.
std::size_t defaultIndex(const MessageBoxRequest& request) {
    // The sign is tested before the cast, which would turn -1 into a huge number. With Yes and No,
    // 1 means No, while 2 or -1 falls back to Yes.
    const std::size_t count = resultsOf(request.buttons).size();
    return request.defaultButton >= 0 && static_cast<std::size_t>(request.defaultButton) < count
               ? static_cast<std::size_t>(request.defaultButton)
               : 0;
}

// Ids for the controls that give no answer; they must stay different from the MessageResult values
// used as button ids.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0xFFFE;

// The box is laid out like the system's: the text, an icon to its left, the
// buttons centred under it.
DialogTemplate layout(const MessageBoxRequest& request) {
    DialogTemplate t;
    t.caption = request.caption.empty() ? "Error" : request.caption;
    int lines = 1, widest = 0, current = 0;
    for (char c : request.text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else {
            widest = std::max(widest, ++current);
        }
    }
    const int iconSpace = request.icon == MessageIcon::None ? 0 : 32;
    auto results = resultsOf(request.buttons);
    const int buttonsWidth = static_cast<int>(results.size()) * 56;
    // Estimates 4 units a character, held between 60 and 320: a widest line of 10 characters gives
    // 60, one of 30 gives 120, one of 100 gives 320.
    const int textWidth = std::min(std::max(widest * 4, 60), 320);
    t.cx = std::max(textWidth + iconSpace + 14, buttonsWidth + 14);
    const int textHeight = lines * 8;
    // The minimum of 20 is the icon's height. One line of text gives a box 60 high, with buttons
    // from 39 to 53.
    t.cy = std::max(textHeight, 20) + 40;
    if (request.icon != MessageIcon::None)
        t.controls.push_back({WindowClass::Icon, kIconId, std::string(iconName(request.icon)), 0, 7, 7, 20, 20});
    t.controls.push_back({WindowClass::Static, kTextId, request.text, 0, 7 + iconSpace, 7, textWidth, textHeight});
    // A button takes 56 units, 50 for itself and 6 for the gap; the 3 puts half a gap on either
    // side. In a box 166 wide, OK and Cancel start at 30 and 86.
    int x = (t.cx - buttonsWidth) / 2 + 3;
    const std::size_t defaultButton = defaultIndex(request);
    for (std::size_t i = 0; i < results.size(); ++i, x += 56) {
        std::uint32_t bits = i == defaultButton ? style::DefaultButton : 0;
        t.controls.push_back({WindowClass::Button, static_cast<int>(results[i]), std::string(textOf(results[i])), bits,
                              x, t.cy - 21, 50, 14});
    }
    return t;
}

class MessageBoxDialog : public Dialog {
public:
    // The base class is built before request_, so the layout must use the parameter, not the
    // member.
    explicit MessageBoxDialog(const MessageBoxRequest& request)
        : Dialog(layout(request), WindowClass::MessageBox), request_(request) {}

protected:
    void onInitDialog() override {
        if (Window* b = control(static_cast<int>(defaultAnswer(request_)))) setFocus(b);
    }
    void onCommand(int id) override {
        auto results = resultsOf(request_.buttons);
        // With Yes and No, or Abort, Retry and Ignore, a cancel is ignored and the box stays open.
        if (id == kIdCancel && std::find(results.begin(), results.end(), MessageResult::Cancel) == results.end()) {
            // Escape on a box without Cancel: OK when it is the only button.
            if (results.size() == 1) endDialog(static_cast<int>(results[0]));
            return;
        }
        // Commands from ids outside this box's own buttons have no effect.
        if (std::find(results.begin(), results.end(), static_cast<MessageResult>(id)) != results.end()) endDialog(id);
    }
    // The close box answers as Escape does: Cancel, or OK on a box with only
    // OK; a box that asks Yes or No without Cancel cannot be closed.
    void onClose() override { onCommand(kIdCancel); }

private:
    MessageBoxRequest request_;
};

}  // namespace

std::vector<std::string> buttonTexts(MessageButtons buttons) {
    std::vector<std::string> texts;
    for (MessageResult r : resultsOf(buttons)) texts.emplace_back(textOf(r));
    return texts;
}

std::string_view iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return "information";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Question: return "question";
    case MessageIcon::Stop: return "stop";
    case MessageIcon::None: break;
    }
    return "none";
}

// Gives the focused button at the start, and also the answer when the dialog ends without a usable
// code.
MessageResult defaultAnswer(const MessageBoxRequest& request) {
    return resultsOf(request.buttons)[defaultIndex(request)];
}

MessageResult messageBox(const MessageBoxRequest& request) {
    if (handler()) return handler()(request);
    MessageBoxDialog box(request);
    int code = box.runModal();
    // Zero or a negative code is no button's answer, so the default stands in for it.
    return code > 0 ? static_cast<MessageResult>(code) : defaultAnswer(request);
}

// Passing an empty handler brings the dialog back.
void setMessageBoxHandler(MessageBoxHandler h) { handler() = std::move(h); }

}  // namespace plat
