// Rendering a window as a person would see it: a top-level window with its
// modal frame and, when it has a caption, the caption bar and its close box.
#include "platform/ui/window_render.h"

namespace plat {

namespace {

constexpr int kBorder = 3;          // a dialog frame's width
constexpr int kCaptionHeight = 18;  // with the line of face colour under the bar

bool topLevel(const Window& w) {
    return w.windowClass() == WindowClass::Dialog || w.windowClass() == WindowClass::MessageBox;
}

void paintFrame(Canvas& canvas, const Window& w) {
    const Rect all{0, 0, canvas.width(), canvas.height()};
    canvas.edge(all, colors::Face, colors::DarkShadow);
    canvas.edge({1, 1, all.right - 1, all.bottom - 1}, colors::Highlight3d, colors::Shadow);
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
    return {kBorder, kBorder + (window.text().empty() ? 0 : kCaptionHeight), kBorder, kBorder};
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
