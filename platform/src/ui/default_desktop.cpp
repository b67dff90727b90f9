// The desktop that stands in until a program installs its own: a program
// with no display of its own (a test, a tool run without settings) still
// gets its message boxes answered and told, as the headless desktop without
// a script would, without the window layer depending on that display.
#include "platform/ui/desktop.h"

#include "platform/ui/message_box_echo.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {

Window* defaultButton(Window& box) {
    for (Window* c : box.children())
        if (c->windowClass() == WindowClass::Button && (c->styleBits() & style::DefaultButton)) return c;
    return nullptr;
}

class DefaultDesktop : public Desktop {
public:
    void windowOpened(Window& window) override {
        std::erase(openOrder_, window.handle());
        openOrder_.push_back(window.handle());
        if (window.windowClass() != WindowClass::MessageBox) return;
        echo_.messageBoxShown(window, messageBoxText(window));
        if (defaultButton(window)) unanswered_.push_back(window.handle());
    }
    void windowChanged(Window&) override {}
    void windowClosed(Window& window) override {
        std::erase(openOrder_, window.handle());
        std::erase(unanswered_, window.handle());
    }
    void beeped() override {}
    void keyPostedToMainWindow(std::uint32_t) override {}
    void idle() override { answerTopMessageBox(); }
    void timer(std::uint32_t) override { answerTopMessageBox(); }

private:
    // From the loop, never from inside the call that opened the box; and
    // only the top window, as a person cannot reach one under a modal one.
    void answerTopMessageBox() {
        if (openOrder_.empty() || std::find(unanswered_.begin(), unanswered_.end(), openOrder_.back()) == unanswered_.end())
            return;
        Window* box = Window::fromHandle(openOrder_.back());
        auto* button = box ? dynamic_cast<ButtonControl*>(defaultButton(*box)) : nullptr;
        if (!button || !button->visible() || !button->enabled()) return;   // not yet: try again later
        std::erase(unanswered_, box->handle());
        button->press();
    }

    std::vector<WindowHandle> openOrder_;    // the most recently opened last
    std::vector<WindowHandle> unanswered_;   // message boxes whose default button is still to be pressed
    MessageBoxEcho echo_;
};

}  // namespace

Desktop& defaultDesktop() {
    static auto* fallback = new DefaultDesktop;   // lives as long as windows may open
    return *fallback;
}

}  // namespace plat
