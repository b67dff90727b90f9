// Test fixture piece: whether the texts of a window's labels and buttons fit
// the rectangles their controls were given, measured in the fonts they are
// drawn in, and a desktop that checks each window as it opens and closes it.
#pragma once

#include "platform/paint/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/headless/headless_desktop.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace plat::testing {

// "caption: text" for each static text (the platform's own, not a module's
// subclass with its own painting) whose wrapped lines do not fit its
// rectangle, and each button whose text is wider than its face inside the
// edges.
inline std::vector<std::string> cutTexts(const Window& window) {
    std::vector<std::string> cut;
    for (const Window* c : window.children()) {
        const bool label = c->windowClass() == WindowClass::Static && typeid(*c) == typeid(StaticControl);
        const bool button = c->windowClass() == WindowClass::Button;
        if (!label && !button) continue;
        const FontSpec font = c->font();
        const std::string shown = parseMnemonic(c->text()).text;
        const Rect r = c->rect();
        bool fits = true;
        if (button) {
            fits = textExtent(font, shown).cx <= r.width() - 4;
        } else {
            const auto lines = wrapLines(shown, font, r.width());
            fits = static_cast<int>(lines.size()) * lineHeight(font) <= r.height();
            for (const std::string& line : lines) fits = fits && textExtent(font, line).cx <= r.width();
        }
        if (!fits) cut.push_back(window.text() + ": " + c->text());
    }
    return cut;
}

// Checks each window as it opens, then ends it as Cancel would.
class FitCheckingDesktop : public HeadlessDesktop {
public:
    FitCheckingDesktop() : HeadlessDesktop({}, nullptr) {}
    void windowOpened(Window& w) override {
        ++opened;
        for (std::string& c : cutTexts(w)) cut.push_back(std::move(c));
        if (auto* d = dynamic_cast<Dialog*>(&w)) d->endDialog(kIdCancel);
    }
    int opened = 0;
    std::vector<std::string> cut;
};

}  // namespace plat::testing
