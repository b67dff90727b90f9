/*
 * Paints a message page as rows cut to the control's width in characters, and makes the control
 * for its template entry. No layout is kept between paints: each one asks the parent for the
 * colours, measures font() and cuts the text again.
 */
#include "message_text_control.h"

#include "platform/paint/canvas.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace marten {

void CMessageTextControl::SetFont(plat::FontSpec font) {
    m_font = std::move(font);
    changed();
}

plat::FontSpec CMessageTextControl::font() const { return m_font ? *m_font : StaticControl::font(); }

void CMessageTextControl::paint(plat::Canvas& canvas) const {
    const std::optional<plat::ControlColors> colours = parent() ? parent()->controlColors(*this) : std::nullopt;
    const plat::Color ink = colours ? colours->text : plat::colors::WindowText;
    if (colours) canvas.fillRect({0, 0, rect().width(), rect().height()}, colours->background);
    const plat::FontSpec face = font();
    const int row = plat::lineHeight(face);
    // The page's font is fixed-pitch: a row holds as many characters as
    // blanks fit the width (advances are fractions of a pixel, so not width
    // over one advance).
    std::size_t columns = 1;
    while (plat::textExtent(face, std::string(columns + 1, ' ')).cx <= rect().width()) ++columns;
    const std::string_view shown = text();
    int y = 0;
    std::size_t start = 0;
    while (start < shown.size() && y < rect().height()) {
        const std::size_t newline = shown.find('\n', start);
        const std::size_t paragraphEnd = newline == std::string_view::npos ? shown.size() : newline;
        // A row ends at its paragraph's end or after columns characters. columns is at least 1, so
        // the loop moves on even in a very narrow control. With 4 columns "abcdef\ngh" gives
        // "abcd", "ef" and "gh".
        const std::size_t end = std::min(paragraphEnd, start + columns);
        canvas.drawText(0, y, shown.substr(start, end - start), face, enabled() ? ink : plat::colors::GrayText);
        y += row;
        // Only the row that reaches a '\n' skips it, so a paragraph of exactly the row's width
        // adds no blank row, while an empty paragraph takes one.
        start = end == paragraphEnd && newline != std::string_view::npos ? end + 1 : end;
    }
}

std::unique_ptr<plat::Window> CMessageTextControl::Make(plat::Window& parent, const plat::ControlTemplate& entry,
                                                        const plat::Rect& rect) {
    if (entry.className != kClassName) return nullptr;
    return std::make_unique<CMessageTextControl>(&parent, entry.id, rect);
}

}  // namespace marten
