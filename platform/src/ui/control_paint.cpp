// How each control paints its face: the classic look of the system's own
// controls, its text placed by the widths the font metrics measure.
#include "platform/paint/canvas.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace plat {

namespace {

Rect inset(const Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

bool hasFocus(const Window& w) { return focusWindow() == &w; }

// The button Enter would press, which wears the heavy frame: the focused
// button, else the dialog's default one.
bool defaulted(const ButtonControl& b) {
    Window* focus = focusWindow();
    auto* focusButton = dynamic_cast<ButtonControl*>(focus);
    if (focusButton && focusButton->parent() == b.parent()) return focusButton == &b;
    return (b.styleBits() & style::DefaultButton) != 0;
}

void raised(Canvas& canvas, const Rect& r) {
    canvas.edge(r, colors::Highlight3d, colors::DarkShadow);
    canvas.edge(inset(r, 1), colors::Face, colors::Shadow);
}

void sunken(Canvas& canvas, const Rect& r) {
    canvas.edge(r, colors::Shadow, colors::Highlight3d);
    canvas.edge(inset(r, 1), colors::DarkShadow, colors::Face);
}

// Disabled text is etched: a lit copy one pixel down and right, grey on top.
void label(Canvas& canvas, int x, int y, const MnemonicText& t, const FontSpec& font, bool enabled,
           Color ink = colors::WindowText) {
    if (!enabled) {
        canvas.drawText(x + 1, y + 1, t.text, font, colors::Highlight3d, t.underline);
        canvas.drawText(x, y, t.text, font, colors::GrayText, t.underline);
    } else {
        canvas.drawText(x, y, t.text, font, ink, t.underline);
    }
}

// The placeholder pictures of the icons: a shape and a sign for each of the
// message box icons, a small screen for any other (a resource number).
void paintIcon(Canvas& canvas, const std::string& name, const FontSpec& font) {
    const Rect box{0, 0, 32, 32};
    auto sign = [&](const char* text, Color c) {
        const Size extent = textExtent(font, text);
        canvas.drawText((32 - extent.cx) / 2, (32 - extent.cy) / 2, text, font, c);
    };
    if (name == "stop") {
        canvas.fillEllipse(box, {0xFF, 0x00, 0x00});
        for (int d = -1; d <= 1; ++d) {
            canvas.line(10 + d, 10, 21 + d, 21, colors::Window);
            canvas.line(21 + d, 10, 10 + d, 21, colors::Window);
        }
    } else if (name == "information" || name == "question") {
        canvas.fillEllipse(box, colors::Window);
        canvas.fillEllipse(inset(box, 1), {0x00, 0x00, 0xFF});
        sign(name == "information" ? "i" : "?", colors::Window);
    } else if (name == "warning") {
        for (int y = 1; y < 31; ++y) {
            const int half = y / 2;
            canvas.fillRect({16 - half - 1, y, 16 + half + 1, y + 1}, {0xFF, 0xFF, 0x00});
        }
        canvas.line(0, 31, 31, 31, colors::DarkShadow);
        sign("!", colors::DarkShadow);
    } else {
        canvas.fillRect({2, 4, 30, 24}, colors::Shadow);
        canvas.frameRect({2, 4, 30, 24}, colors::DarkShadow);
        canvas.fillRect({5, 7, 27, 21}, colors::Caption);
        canvas.fillRect({10, 24, 22, 27}, colors::Shadow);
        canvas.fillRect({6, 27, 26, 29}, colors::DarkShadow);
    }
}

}  // namespace

std::optional<ControlColors> Window::controlColors(const Window&) const { return std::nullopt; }

void StaticControl::paint(Canvas& canvas) const {
    if (windowClass() == WindowClass::Icon) return paintIcon(canvas, text(), font());
    const std::optional<ControlColors> colours = parent() ? parent()->controlColors(*this) : std::nullopt;
    if (colours) canvas.fillRect({0, 0, rect().width(), rect().height()}, colours->background);
    const Color ink = colours ? colours->text : colors::WindowText;
    const FontSpec face = font();
    const int height = lineHeight(face);
    const MnemonicText t =
        (styleBits() & style::StaticNoPrefix) ? MnemonicText{text(), std::nullopt} : parseMnemonic(text());
    int y = 0;
    std::size_t at = 0;   // where the line starts in the text: each line is a piece of it, in order
    for (const std::string& line : wrapLines(t.text, face, rect().width())) {
        at = t.text.find(line, at);
        std::optional<std::size_t> underline;
        if (t.underline && *t.underline >= at && *t.underline < at + line.size()) underline = *t.underline - at;
        const int room = rect().width() - textExtent(face, line).cx;
        const int x = (styleBits() & style::StaticCenter) ? std::max(room / 2, 0)
                      : (styleBits() & style::StaticRight) ? std::max(room, 0)
                                                            : 0;
        label(canvas, x, y, {line, underline}, face, enabled(), ink);
        at += line.size();
        y += height;
    }
}

void ButtonControl::paint(Canvas& canvas) const {
    Rect r{0, 0, rect().width(), rect().height()};
    canvas.fillRect(r, colors::Face);
    if (defaulted(*this)) {
        canvas.frameRect(r, colors::DarkShadow);
        r = inset(r, 1);
    }
    raised(canvas, r);
    const MnemonicText t = parseMnemonic(text());
    const Size extent = textExtent(font(), t.text);
    const int x = (rect().width() - extent.cx) / 2;
    const int y = (rect().height() - extent.cy) / 2;
    label(canvas, x, y, t, font(), enabled());
    if (hasFocus(*this)) canvas.dottedFrame(inset(r, 3), colors::DarkShadow);
}

Color EditControl::background() const {
    return enabled() && !(styleBits() & style::EditReadOnly) ? colors::Window : colors::Face;
}

void EditControl::paint(Canvas& canvas) const {
    const Rect r{0, 0, rect().width(), rect().height()};
    canvas.fillRect(r, background());
    if (styleBits() & style::ClientEdge) sunken(canvas, r);
    ClipScope inside(canvas, inset(r, 2));
    const FontSpec face = font();
    const int height = lineHeight(face);
    const Color ink = enabled() ? colors::WindowText : colors::GrayText;
    const std::string shown = shownText();
    const int room = std::max(r.width() - 6, 1);
    const bool multiline = styleBits() & style::EditMultiline;
    const bool right = styleBits() & style::EditRight;
    // A right-aligned field (an amount) is multi-line only so that it may
    // align right, as the class library's edits are: its one line of text
    // stands at the right, from the top, with its caret and selection.
    const bool oneRightLine =
        multiline && right && shown.find('\n') == std::string::npos && textExtent(face, shown).cx <= room;
    if (multiline && !oneRightLine) {
        int y = 1;
        for (const std::string& line : wrapLines(shown, face, room)) {
            canvas.drawText(right ? 1 + room - textExtent(face, line).cx : 1, y, line, face, ink);
            y += height;
        }
        return;
    }
    // One line scrolls so that the caret stays in view: the first character
    // shown is the first from which the text up to the caret fits.
    const std::string_view all(shown);
    const std::size_t caretAt = std::min(caret(), shown.size());
    std::size_t first = 0;
    while (first < caretAt && textExtent(face, all.substr(first, caretAt - first)).cx > room) ++first;
    const int y = oneRightLine ? 1 : (r.height() - 4 - height) / 2;
    const std::string_view line = all.substr(first);
    const int left = oneRightLine ? 1 + room - textExtent(face, line).cx : 1;
    auto xOf = [&](std::size_t at) { return left + textExtent(face, all.substr(first, at - first)).cx; };
    canvas.drawText(left, y, line, face, ink);
    if (!hasFocus(*this)) return;
    const std::size_t from = std::clamp(selectionStart(), first, shown.size());
    const std::size_t to = std::clamp(selectionEnd(), first, shown.size());
    if (from < to) {
        const int x = xOf(from);
        canvas.fillRect({x, y, xOf(to), y + height}, colors::Selection);
        canvas.drawText(x, y, line.substr(from - first, to - from), face, colors::SelectionText);
    } else {
        const int x = xOf(caretAt);
        canvas.fillRect({x, y, x + 1, y + height}, colors::WindowText);
    }
}

// The open list hangs under the closed box in a one-pixel black frame, as
// many rows as it has items and its room holds, the selected one white on navy.
void ComboBoxControl::paintOpenList(Canvas& canvas, int top) const {
    const int row = lineHeight(font());
    const int rows = static_cast<int>(items().size());
    const int bottom = std::min(rect().height(), top + rows * row + 2);
    if (bottom - top <= 2) return;
    const Rect list{0, top, rect().width(), bottom};
    canvas.fillRect(list, colors::Window);
    canvas.frameRect(list, colors::WindowText);
    ClipScope inside(canvas, inset(list, 1));
    const int width = list.width() - 2;
    for (int i = 0, y = 0; i < rows && y < list.height() - 2; ++i, y += row) {
        const std::string& item = items()[static_cast<std::size_t>(i)];
        if (i == selection()) {
            canvas.fillRect({0, y, width, y + row}, colors::Selection);
            canvas.drawText(2, y, item, font(), colors::SelectionText);
        } else {
            canvas.drawText(2, y, item, font(), colors::WindowText);
        }
    }
}

void ComboBoxControl::paint(Canvas& canvas) const {
    // Only the closed box shows; the rest of the rectangle is the list's room.
    const int height = lineHeight(font());
    const Rect r{0, 0, rect().width(), std::min(rect().height(), height + 8)};
    canvas.fillRect(r, enabled() ? colors::Window : colors::Face);
    if (styleBits() & style::ClientEdge) sunken(canvas, r);
    const Rect button{r.right - 2 - 16, 2, r.right - 2, r.bottom - 2};
    canvas.fillRect(button, colors::Face);
    raised(canvas, button);
    const int ax = button.left + (button.width() - 7) / 2, ay = button.top + (button.height() - 4) / 2;
    for (int i = 0; i < 4; ++i)
        canvas.fillRect({ax + i, ay + i, ax + 7 - i, ay + i + 1}, enabled() ? colors::WindowText : colors::GrayText);
    if (dropped()) paintOpenList(canvas, r.bottom);
    const Rect field{3, 3, button.left - 1, r.bottom - 3};
    const int y = (r.height() - height) / 2;
    ClipScope inField(canvas, field);
    if (hasFocus(*this)) {
        canvas.fillRect({0, 0, field.width(), field.height()}, colors::Selection);
        canvas.drawText(1, y - field.top, text(), font(), colors::SelectionText);
        canvas.dottedFrame({0, 0, field.width(), field.height()}, colors::Window);
    } else {
        canvas.drawText(1, y - field.top, text(), font(), enabled() ? colors::WindowText : colors::GrayText);
    }
}

void ListBoxControl::paint(Canvas& canvas) const {
    const Rect r{0, 0, rect().width(), rect().height()};
    canvas.fillRect(r, enabled() ? colors::Window : colors::Face);
    sunken(canvas, r);
    ClipScope inside(canvas, inset(r, 2));
    const int row = lineHeight(font());
    const int width = r.width() - 4, height = r.height() - 4;
    const int top = topIndex();
    const Color ink = enabled() ? colors::WindowText : colors::GrayText;
    for (int i = top, y = 0; i < static_cast<int>(items().size()) && y < height; ++i, y += row) {
        const std::string& item = items()[static_cast<std::size_t>(i)];
        if (i == selection() && enabled()) {
            canvas.fillRect({0, y, width, y + row}, colors::Selection);
            canvas.drawText(2, y, item, font(), colors::SelectionText);
        } else {
            canvas.drawText(2, y, item, font(), ink);
        }
    }
    if (!hasFocus(*this)) return;
    // The focus frame sits on the selected row, else on the first row shown.
    const int framed = selection() >= 0 ? selection() - top : 0;
    canvas.dottedFrame({0, framed * row, width, (framed + 1) * row},
                       selection() >= 0 ? colors::Window : colors::WindowText);
}

}  // namespace plat
