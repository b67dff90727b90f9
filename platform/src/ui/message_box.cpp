#include "platform/ui/message_box.h"

#include "platform/paint/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/paint/font_metrics.h"

#include <algorithm>
#include <span>

namespace plat {

namespace {

MessageBoxHandler& handler() {
    static MessageBoxHandler h;
    return h;
}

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
    const std::size_t count = resultsOf(request.buttons).size();
    return request.defaultButton >= 0 && static_cast<std::size_t>(request.defaultButton) < count
               ? static_cast<std::size_t>(request.defaultButton)
               : 0;
}

constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0xFFFE;

// The widest the text may be, in pixels: with the icon and the margins the
// box stays well inside a 640 x 480 screen.
constexpr int kMaxTextWidth = 400;

// The box is laid out like the system's: the text, wrapped at words to at
// most kMaxTextWidth, an icon to its left, the buttons centred under it; the
// box is as large as its text needs, so nothing is cut.
DialogTemplate layout(const MessageBoxRequest& request) {
    DialogTemplate t;
    t.caption = request.caption.empty() ? "Error" : request.caption;
    const Size base = dialogBaseUnits(t.font);
    const int bx = std::max(base.cx, 1), by = std::max(base.cy, 1);
    auto unitsX = [&](int pixels) { return (pixels * 4 + bx - 1) / bx; };   // rounded up: the pixels fit
    auto unitsY = [&](int pixels) { return (pixels * 8 + by - 1) / by; };
    auto pixelsX = [&](int units) { return units * bx / 4; };
    int widest = 0;
    for (const std::string& line : wrapLines(request.text, t.font, kMaxTextWidth))
        widest = std::max(widest, textExtent(t.font, line).cx);
    const int iconSpace = request.icon == MessageIcon::None ? 0 : 32;
    auto results = resultsOf(request.buttons);
    const int buttonsWidth = static_cast<int>(results.size()) * 56;
    const int textLeft = 7 + iconSpace;
    const int textWidth = std::max(unitsX(widest), 60);
    // The caption bar holds the caption and the close box.
    const int captionWidth = unitsX(textExtent(t.font, t.caption).cx + 30);
    t.cx = std::max({textWidth + iconSpace + 14, buttonsWidth + 14, captionWidth});
    // Wrapped again at the control's own width in pixels, as it will paint.
    const int controlWidth = pixelsX(textLeft + textWidth) - pixelsX(textLeft);
    const int lines = static_cast<int>(wrapLines(request.text, t.font, controlWidth).size());
    const int textHeight = unitsY(lines * lineHeight(t.font));
    t.cy = std::max(textHeight, 20) + 40;
    if (request.icon != MessageIcon::None)
        t.controls.push_back({WindowClass::Icon, kIconId, std::string(iconName(request.icon)), 0, 7, 7, 20, 20});
    // The text shows as it is: an '&' in a message is no mnemonic.
    t.controls.push_back(
        {WindowClass::Static, kTextId, request.text, style::StaticNoPrefix, textLeft, 7, textWidth, textHeight});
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
    explicit MessageBoxDialog(const MessageBoxRequest& request)
        : Dialog(layout(request), WindowClass::MessageBox), request_(request) {}

protected:
    void onInitDialog() override {
        if (Window* b = control(static_cast<int>(defaultAnswer(request_)))) setFocus(b);
    }
    void onCommand(int id) override {
        auto results = resultsOf(request_.buttons);
        if (id == kIdCancel && std::find(results.begin(), results.end(), MessageResult::Cancel) == results.end()) {
            // Escape on a box without Cancel: OK when it is the only button.
            if (results.size() == 1) endDialog(static_cast<int>(results[0]));
            return;
        }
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

MessageResult defaultAnswer(const MessageBoxRequest& request) {
    return resultsOf(request.buttons)[defaultIndex(request)];
}

MessageResult messageBox(const MessageBoxRequest& request) {
    if (handler()) return handler()(request);
    MessageBoxDialog box(request);
    int code = box.runModal();
    return code > 0 ? static_cast<MessageResult>(code) : defaultAnswer(request);
}

void setMessageBoxHandler(MessageBoxHandler h) { handler() = std::move(h); }

}  // namespace plat
