/*
 * Paints shapes, images and text into an array of RGB bytes, and breaks text into lines. Drawing
 * coordinates are relative to an origin, and what falls outside the clip is dropped. Of the
 * drawing methods here, setPixel, fillRect and drawImage write the bytes themselves and the others
 * go through them. A ClipScope moves the origin and narrows the clip while it lives and then puts
 * both back, so nested scopes must end in reverse order. Glyphs come from rasterFont, both for
 * drawing and for wrapping by pixel width.
 */
#include "platform/paint/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace plat {

namespace {

// Rectangles that do not meet give an empty one, not a negative size: 0..10 and 20..30 give left
// 20 and right 20.
Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

}  // namespace

// Negative sides become 0. The sides must be declared ahead of rgb_ and clip_ in the class, since
// members are initialised in declaration order and these two are computed from them.
Canvas::Canvas(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      rgb_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3), clip_{0, 0, width_, height_} {
    for (std::size_t i = 0; i < rgb_.size(); i += 3) {
        rgb_[i] = fill.r;
        rgb_[i + 1] = fill.g;
        rgb_[i + 2] = fill.b;
    }
}

// Takes canvas coordinates: neither the origin nor the clip applies. Outside the canvas the answer
// is a default Color.
Color Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
}

bool Canvas::inClip(int x, int y) const { return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom; }

void Canvas::setPixel(int x, int y, Color c) {
    x += originX_;
    y += originY_;
    // This is also the bounds check for the write below. It holds because the clip starts as the
    // whole canvas and ClipScope can only shrink it.
    if (!inClip(x, y)) return;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    rgb_[at] = c.r;
    rgb_[at + 1] = c.g;
    rgb_[at + 2] = c.b;
}

void Canvas::fillRect(const Rect& r, Color c) {
    const Rect on = intersect(intersect({r.left + originX_, r.top + originY_, r.right + originX_, r.bottom + originY_}, clip_),
                              {0, 0, width_, height_});
    if (on.right <= on.left || on.bottom <= on.top) return;
    // Row by row: a window's background is most of what a picture paints.
    const std::size_t span = static_cast<std::size_t>(on.right - on.left) * 3;
    auto rowAt = [&](int y) {
        return rgb_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(on.left)) * 3;
    };
    // Only the top row is coloured pixel by pixel; the rest are copies of it. The span is never
    // wider than a row, so source and target cannot overlap.
    std::uint8_t* first = rowAt(on.top);
    for (std::size_t i = 0; i < span; i += 3) {
        first[i] = c.r;
        first[i + 1] = c.g;
        first[i + 2] = c.b;
    }
    for (int y = on.top + 1; y < on.bottom; ++y) std::memcpy(rowAt(y), first, span);
}

void Canvas::frameRect(const Rect& r, Color c) { edge(r, c, c); }

// The later fills win where sides meet, so the top right and bottom left corners take the
// bottomRight colour, as does the whole of a frame one pixel wide.
void Canvas::edge(const Rect& r, Color topLeft, Color bottomRight) {
    if (r.width() <= 0 || r.height() <= 0) return;
    fillRect({r.left, r.top, r.right, r.top + 1}, topLeft);
    fillRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
    fillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    fillRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void Canvas::dottedFrame(const Rect& r, Color c) {
    // The dots run round the frame, so they meet evenly at the corners.
    for (int x = r.left; x < r.right; ++x) {
        // A pixel gets a dot when its distances from the left and from the top add up to an even
        // number. Both sides that share a corner therefore agree on it: in a 5 by 4 frame the top
        // right (4 + 0) is dotted, the bottom right (4 + 3) is not.
        if ((x - r.left) % 2 == 0) setPixel(x, r.top, c);
        if ((x - r.left + r.height() - 1) % 2 == 0) setPixel(x, r.bottom - 1, c);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        if ((y - r.top) % 2 == 0) setPixel(r.left, y, c);
        if ((y - r.top + r.width() - 1) % 2 == 0) setPixel(r.right - 1, y, c);
    }
}

void Canvas::fillEllipse(const Rect& r, Color c) {
    // Integer test at each pixel's centre: ((2x+1-w)/w)^2 + ((2y+1-h)/h)^2 <= 1.
    const long long w = r.width(), h = r.height();
    if (w <= 0 || h <= 0) return;
    for (long long y = 0; y < h; ++y)
        for (long long x = 0; x < w; ++x) {
            const long long dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
            // The test multiplied through by w²h², which avoids division. In a 4 by 4 box the
            // corner has dx = dy = -3, and 144 + 144 exceeds 256, so it stays empty; in a 3 by 3
            // box 36 + 36 is within 81 and the corner is filled.
            if (dx * dx * h * h + dy * dy * w * w <= w * w * h * h)
                setPixel(r.left + static_cast<int>(x), r.top + static_cast<int>(y), c);
        }
}

void Canvas::line(int x0, int y0, int x1, int y1, Color c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // The error term steers the steps, with dy held negative; both tests below may pass in one
    // turn, which makes a diagonal step. From (0,0) to (2,1) the error starts at 1, and the pixels
    // are (0,0), (1,1), (2,1). Both ends are drawn.
    int err = dx + dy;
    for (;;) {
        setPixel(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::drawImage(int x, int y, const Image& image) {
    if (!image.wellFormed()) return;
    // In 64 bits: a far-off position plus the image's size must not wrap round into view.
    const long long left = static_cast<long long>(x) + originX_, top = static_cast<long long>(y) + originY_;
    const long long fromX = std::max<long long>(left, clip_.left), toX = std::min<long long>(left + image.width, clip_.right);
    const long long fromY = std::max<long long>(top, clip_.top), toY = std::min<long long>(top + image.height, clip_.bottom);
    if (fromX >= toX || fromY >= toY) return;
    const std::size_t run = static_cast<std::size_t>(toX - fromX) * 3;
    for (long long cy = fromY; cy < toY; ++cy) {
        // Skips the part of the image cut off by the clip: with left at -3 and the clip at 0, each
        // row starts at the image's fourth pixel.
        const std::size_t from = (static_cast<std::size_t>(cy - top) * static_cast<std::size_t>(image.width) +
                                  static_cast<std::size_t>(fromX - left)) * 3;
        const std::size_t to = (static_cast<std::size_t>(cy) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(fromX)) * 3;
        std::copy_n(image.rgb.begin() + static_cast<std::ptrdiff_t>(from), run, rgb_.begin() + static_cast<std::ptrdiff_t>(to));
    }
}

void Canvas::drawText(int x, int y, std::string_view text, const FontSpec& font, Color c,
                      std::optional<std::size_t> underline) {
    auto glyphs = rasterFont(font);
    if (!glyphs) {
        // The first failure is kept and later ones do not replace it; the text is simply not
        // drawn.
        if (!fontError_) fontError_ = glyphs.error();
        return;
    }
    drawText(x, y, text, *glyphs.value(), c, underline);
}

void Canvas::drawText(int x, int y, std::string_view text, const RasterFont& glyphs, Color c,
                      std::optional<std::size_t> underline) {
    const int baseline = y + glyphs.ascent;
    // The pen counts in 64ths of a pixel and is rounded afresh for each character, so rounding
    // errors do not add up along the line.
    long long pen64 = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const RasterGlyph& g = glyphs.glyph(text[i]);
        const int pen = x + wholePixels(pen64);
        for (int gy = 0; gy < g.rows; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                if (g.pixel(gx, gy)) setPixel(pen + g.left + gx, baseline - g.top + gy, c);
        if (underline && *underline == i) {
            // One pixel under the baseline, kept inside the line for a face without descent.
            const int at = std::min(baseline + 1, y + std::max(glyphs.lineHeight(), 1) - 1);
            fillRect({pen, at, x + wholePixels(pen64 + g.advance64), at + 1}, c);
        }
        pen64 += g.advance64;
    }
}

ClipScope::ClipScope(Canvas& canvas, const Rect& r)
    : canvas_(canvas), originX_(canvas.originX_), originY_(canvas.originY_), clip_(canvas.clip_) {
    // In this body originX_ and originY_ are the scope's saved copies. The rectangle is relative
    // to the old origin: with an origin of 10, a left of 5 gives 15.
    const Rect onCanvas{r.left + originX_, r.top + originY_, r.right + originX_, r.bottom + originY_};
    canvas.clip_ = intersect(canvas.clip_, onCanvas);
    // The origin takes the rectangle's own corner, even where the clip cuts it off, so the
    // contents keep their place.
    canvas.originX_ = onCanvas.left;
    canvas.originY_ = onCanvas.top;
}

ClipScope::~ClipScope() {
    canvas_.originX_ = originX_;
    canvas_.originY_ = originY_;
    canvas_.clip_ = clip_;
}

// Drops the marks and records where the marked character lands in the shown text, which is the
// index drawText underlines. "Save &As" gives "Save As" and 5; "A&&B" gives "A&B" and no
// underline. The first mark wins.
MnemonicText parseMnemonic(std::string_view text) {
    MnemonicText out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && !out.underline) out.underline = out.text.size();
        } else if (text[i] == '&') {
            continue;   // a trailing mark shows nothing
        }
        out.text += text[i];
    }
    return out;
}

namespace {

// fitting(line): how many of the line's leading characters fit (at least one counts).
std::vector<std::string> wrapBy(std::string_view text, const std::function<std::size_t(std::string_view)>& fitting) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", start);
        std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (para.empty()) lines.emplace_back();
        while (!para.empty()) {
            // At least one character is taken each time, or a width too narrow for any would loop
            // forever.
            const std::size_t width = std::max<std::size_t>(fitting(para), 1);
            if (para.size() <= width) {
                lines.emplace_back(para);
                break;
            }
            // The search includes position width itself, so a space just after a full line counts:
            // "ab cd" at width 2 gives "ab" and "cd".
            std::size_t cut = para.rfind(' ', width);
            std::size_t next;
            // Leading spaces are no place to break, as they would leave an empty line: "  abcdef"
            // at width 4 is cut to "  ab".
            if (cut == std::string_view::npos || para.find_first_not_of(' ') >= cut) {
                cut = width;   // one word wider than the line: broken where the line is full
                next = width;
            } else {
                next = cut;
                while (cut > 0 && para[cut - 1] == ' ') --cut;
            }
            lines.emplace_back(para.substr(0, cut));
            // The spaces at the break belong to neither line; if nothing else is left, the
            // paragraph ends.
            next = para.find_first_not_of(' ', next);
            para = next == std::string_view::npos ? std::string_view() : para.substr(next);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;   // "\r\n" is one break
    }
    return lines;
}

}  // namespace

std::vector<std::string> wrapLines(std::string_view text, int columns) {
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    return wrapBy(text, [width](std::string_view line) { return std::min(line.size(), width); });
}

std::vector<std::string> wrapLines(std::string_view text, const FontSpec& font, int width) {
    auto face = rasterFont(font);
    return wrapBy(text, [&](std::string_view line) {
        long long used64 = 0;
        std::size_t n = 0;
        for (; n < line.size(); ++n) {
            // Without the font, the fallback cell of textExtent is used, scaled from whole pixels
            // to 64ths.
            used64 += face ? face.value()->glyph(line[n]).advance64 : 64LL * textExtent(font, line.substr(n, 1)).cx;
            if (wholePixels(used64) > width) break;
        }
        return n;
    });
}

}  // namespace plat
