// Drawing a CDIB on a canvas: once, or tiled over a rectangle with frames.
#include "hostui/dib.h"

#include "dib/dib_layout.h"

namespace hostui {

plat::Color CDIB::PixelColor(int x, int yFromTop) const {
    // Rows are stored bottom-up: in an image 16 high, yFromTop 0 reads stored row 15. Both
    // coordinates must lie inside the image.
    const std::uint8_t* row =
        bits_ + static_cast<std::size_t>(Height() - 1 - yFromTop) * RowBytes();
    const auto ux = static_cast<std::size_t>(x);
    switch (BitCount()) {
    // The leftmost pixel is the highest bit: x = 10 is byte 1, shifted right by 5.
    case 1: return ColorAt((row[ux / 8] >> (7 - ux % 8)) & 1);
    // Even columns use the high half of the byte, odd ones the low half.
    case 4: return ColorAt((row[ux / 2] >> (ux % 2 ? 0 : 4)) & 15);
    case 8: return ColorAt(row[ux]);
    case 16: {
        // Five bits each of red, green and blue, widened to eight.
        const std::uint32_t v = dib::get16(row, 2 * ux);
        // Repeating the top bits at the bottom makes 31 become 248 | 7 = 255, not 248.
        auto widen = [](std::uint32_t five) { return static_cast<std::uint8_t>(five << 3 | five >> 2); };
        return {widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31)};
    }
    case 24: return {row[3 * ux + 2], row[3 * ux + 1], row[3 * ux]};
    case 32: return {row[4 * ux + 2], row[4 * ux + 1], row[4 * ux]};
    default: return {};
    }
}

void CDIB::DrawPart(plat::Canvas& canvas, int x, int y, int width, int height) const {
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            canvas.setPixel(x + column, y + row, PixelColor(column, row));
}

void CDIB::Draw(plat::Canvas& canvas, int x, int y) const { DrawPart(canvas, x, y, Width(), Height()); }

// Tiles from the top left corner and cuts the last column and row to fit: 16-wide tiles in a
// 40-wide rectangle leave a piece 8 wide. The steps rely on an image at least 1 by 1.
void CDIB::Fill(plat::Canvas& canvas, const plat::Rect& rect, int frames) const {
    const int w = Width(), h = Height();
    int ty = rect.top;
    for (; ty + h <= rect.bottom; ty += h) {
        int tx = rect.left;
        for (; tx + w <= rect.right; tx += w) DrawPart(canvas, tx, ty, w, h);
        if (tx < rect.right) DrawPart(canvas, tx, ty, rect.right - tx, h);
    }
    if (ty < rect.bottom) {
        const int strip = rect.bottom - ty;
        int tx = rect.left;
        for (; tx + w <= rect.right; tx += w) DrawPart(canvas, tx, ty, w, strip);
        if (tx < rect.right) DrawPart(canvas, tx, ty, rect.right - tx, strip);
    }
    // Drawn after the tiles so they stay visible, each frame one pixel inside the one before.
    for (int k = 0; k < frames; ++k)
        canvas.edge({rect.left + k, rect.top + k, rect.right - k, rect.bottom - k}, plat::colors::Highlight3d,
                    plat::colors::DarkShadow);
}

}  // namespace hostui
