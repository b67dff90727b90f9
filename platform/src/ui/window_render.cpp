// Rendering a window as a person would see it: a top-level window with its
// modal frame and, when it has a caption, the caption bar and its close box;
// an application's frame window with its menu bar under the caption.
#include "platform/ui/window_render.h"

#include "platform/ui/frame_window.h"
#include "platform/ui/menu.h"

namespace plat {

namespace {

constexpr int kBorder = 3;          // a dialog frame's width
constexpr int kCaptionHeight = 18;  // with the line of face colour under the bar
constexpr int kMenuBarHeight = 19;  // a row of the menu font's height and its margins
constexpr int kMenuItemPadding = 6; // either side of a menu bar item's text

bool topLevel(const Window& w) {
    return w.windowClass() == WindowClass::Dialog || w.windowClass() == WindowClass::MessageBox ||
           w.windowClass() == WindowClass::Frame;
}

const Menu* menuBarOf(const Window& w) {
    const auto* frame = dynamic_cast<const FrameWindow*>(&w);
    return frame ? frame->menuBar() : nullptr;
}

// The bar's items side by side, as the system draws a menu bar: each text
// with its letter underlined, a grayed one in gray; what does not fit the
// width is cut at the window's right edge.
void paintMenuBar(Canvas& canvas, const Menu& menu, const FontSpec& font, const Rect& row) {
    canvas.fillRect(row, colors::Face);
    ClipScope inBar(canvas, row);
    int x = kMenuItemPadding;
    const int y = (row.height() - lineHeight(font)) / 2;
    for (int i = 0; i < menu.itemCount(); ++i) {
        const MenuItem* item = menu.itemAt(i);
        if (!item || (item->flags & menuflag::Separator)) continue;
        const MnemonicText t = parseMnemonic(item->text);
        const Color ink = (item->flags & menuflag::Grayed) ? colors::GrayText : colors::WindowText;
        canvas.drawText(x, y, t.text, font, ink, t.underline);
        x += textExtent(font, t.text).cx + 2 * kMenuItemPadding;
    }
}

void paintFrame(Canvas& canvas, const Window& w) {
    const Rect all{0, 0, canvas.width(), canvas.height()};
    canvas.edge(all, colors::Face, colors::DarkShadow);
    canvas.edge({1, 1, all.right - 1, all.bottom - 1}, colors::Highlight3d, colors::Shadow);
    if (const Menu* menu = menuBarOf(w)) {
        const int top = kBorder + (w.text().empty() ? 0 : kCaptionHeight);
        paintMenuBar(canvas, *menu, w.font(), {kBorder, top, all.right - kBorder, top + kMenuBarHeight});
    }
    if (w.text().empty()) return;
    const Rect bar{kBorder, kBorder, all.right - kBorder, kBorder + kCaptionHeight - 1};
    canvas.fillRect(bar, colors::Caption);
    const FontSpec font = w.font();
    if ((w.styleBits() & style::DialogNoSystemMenu) && w.windowClass() == WindowClass::Dialog) {
        // No system menu, no close box: the caption has the bar to itself.
        ClipScope inTitle(canvas, {bar.left + 2, bar.top, bar.right - 2, bar.bottom});
        canvas.drawText(0, (bar.height() - lineHeight(font)) / 2, w.text(), font, colors::CaptionText);
        return;
    }
    const Rect close{bar.right - 2 - 16, bar.top + 2, bar.right - 2, bar.bottom - 2};
    canvas.fillRect(close, colors::Face);
    canvas.edge(close, colors::Highlight3d, colors::DarkShadow);
    canvas.edge({close.left + 1, close.top + 1, close.right - 1, close.bottom - 1}, colors::Face, colors::Shadow);
    const int cx = close.left + 4, cy = close.top + 3;
    for (int d = 0; d <= 1; ++d) {
        canvas.line(cx + d, cy, cx + d + 5, cy + 5, colors::WindowText);
        canvas.line(cx + d + 5, cy, cx + d, cy + 5, colors::WindowText);
    }
    ClipScope inTitle(canvas, {bar.left + 2, bar.top, close.left - 2, bar.bottom});
    canvas.drawText(0, (bar.height() - lineHeight(font)) / 2, w.text(), font, colors::CaptionText);
}

}  // namespace

FrameInsets frameInsets(const Window& window) {
    if (!topLevel(window)) return {};
    const int menuBar = menuBarOf(window) ? kMenuBarHeight : 0;
    return {kBorder, kBorder + (window.text().empty() ? 0 : kCaptionHeight) + menuBar, kBorder, kBorder};
}

Result<Canvas> renderWindow(const Window& window) {
    const FrameInsets f = frameInsets(window);
    const Rect& r = window.rect();
    Canvas canvas(r.width() + f.left + f.right, r.height() + f.top + f.bottom);
    if (topLevel(window)) paintFrame(canvas, window);
    {
        ClipScope client(canvas, {f.left, f.top, f.left + r.width(), f.top + r.height()});
        window.paintAll(canvas);
    }
    if (canvas.fontError()) return *canvas.fontError();
    return canvas;
}

Result<Canvas> renderClientArea(const Window& window) {
    const Rect& r = window.rect();
    Canvas canvas(r.width(), r.height());
    {
        ClipScope client(canvas, {0, 0, r.width(), r.height()});
        window.paintAll(canvas);
    }
    if (canvas.fontError()) return *canvas.fontError();
    return canvas;
}

}  // namespace plat
