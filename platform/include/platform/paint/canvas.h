// The canvas: a pixel buffer that windows and controls paint themselves on.
//
// A canvas is width × height RGB pixels. Drawing happens in local
// coordinates: a ClipScope moves the origin to a rectangle and clips to it,
// so a control paints itself from (0, 0) and cannot paint outside its own
// rectangle or its parent's. Text is drawn with the glyphs of the Liberation
// fonts (raster_font.h), each character its own advance wide, as the font
// metrics measure it (font_metrics.h); a text is Windows-1252 bytes.
//
// Rules: drawing never fails; a text whose font cannot be loaded draws
// nothing and leaves the error in fontError(), which renderWindow()
// (window_render.h) reports.
#pragma once

#include "platform/paint/color.h"
#include "platform/paint/font_metrics.h"
#include "platform/paint/geometry.h"
#include "platform/paint/image.h"
#include "platform/paint/raster_font.h"
#include "platform/base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The classic system colours the controls are painted in.
namespace colors {
inline constexpr Color Face{0xC0, 0xC0, 0xC0};         // dialogs, buttons
inline constexpr Color Highlight3d{0xFF, 0xFF, 0xFF};  // the lit edge of a 3-D frame
inline constexpr Color Shadow{0x80, 0x80, 0x80};       // its shaded edge
inline constexpr Color DarkShadow{0x00, 0x00, 0x00};
inline constexpr Color Window{0xFF, 0xFF, 0xFF};       // an edit's background
inline constexpr Color WindowText{0x00, 0x00, 0x00};
inline constexpr Color GrayText{0x80, 0x80, 0x80};     // disabled text
inline constexpr Color Selection{0x00, 0x00, 0x80};    // selected text's background
inline constexpr Color SelectionText{0xFF, 0xFF, 0xFF};
inline constexpr Color Caption{0x00, 0x00, 0x80};
inline constexpr Color CaptionText{0xFF, 0xFF, 0xFF};
}  // namespace colors

// A static control's text and background, as its parent answers them
// (Window::controlColors).
struct ControlColors {
    Color text;
    Color background;
};

class Canvas {
public:
    Canvas(int width, int height, Color fill = colors::Face);

    int width() const { return width_; }
    int height() const { return height_; }
    // A pixel in canvas coordinates (not moved by a ClipScope).
    Color pixel(int x, int y) const;
    const std::vector<std::uint8_t>& rgb() const { return rgb_; }   // rows top to bottom, 3 bytes a pixel

    // Local coordinates from here on.
    void setPixel(int x, int y, Color c);
    void fillRect(const Rect& r, Color c);
    void frameRect(const Rect& r, Color c);          // one pixel inside r
    void dottedFrame(const Rect& r, Color c);        // every other pixel, as a focus frame
    // A 3-D edge one pixel inside r: topLeft on the top and left, bottomRight on the others.
    void edge(const Rect& r, Color topLeft, Color bottomRight);
    void fillEllipse(const Rect& r, Color c);
    void line(int x0, int y0, int x1, int y1, Color c);   // both ends drawn
    // The image at its own size with its top-left corner at (x, y). An image
    // whose pixels do not match its size draws nothing.
    void drawImage(int x, int y, const Image& image);

    // One line of text with its top-left corner at (x, y): the baseline is
    // the face's ascent below y. underline: the index of a byte to underline
    // (a line under its advance, one pixel below the baseline), if any.
    void drawText(int x, int y, std::string_view text, const FontSpec& font, Color c,
                  std::optional<std::size_t> underline = std::nullopt);
    void drawText(int x, int y, std::string_view text, const RasterFont& glyphs, Color c,
                  std::optional<std::size_t> underline = std::nullopt);

    const std::optional<Error>& fontError() const { return fontError_; }

private:
    friend class ClipScope;
    bool inClip(int x, int y) const;

    int width_, height_;
    std::vector<std::uint8_t> rgb_;
    int originX_ = 0, originY_ = 0;
    Rect clip_;   // canvas coordinates
    std::optional<Error> fontError_;
};

// Moves the canvas's origin to r's top-left corner and clips to r (in the
// current local coordinates) until it goes out of scope.
class ClipScope {
public:
    ClipScope(Canvas& canvas, const Rect& r);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Canvas& canvas_;
    int originX_, originY_;
    Rect clip_;
};

// A control's text as drawn: '&' marks the next character as the one to
// underline, and "&&" is a plain '&'.
struct MnemonicText {
    std::string text;
    std::optional<std::size_t> underline;
};
MnemonicText parseMnemonic(std::string_view text);

// Lines of at most `columns` characters: breaks at '\n', '\r' and "\r\n"
// (one break), and wraps a longer line at its last blank that fits (dropping
// the blanks at the break), else breaks the word where the line is full.
std::vector<std::string> wrapLines(std::string_view text, int columns);
// The same for lines of at most `width` pixels of the font; a line holds at
// least one character, however narrow the width.
std::vector<std::string> wrapLines(std::string_view text, const FontSpec& font, int width);

}  // namespace plat
