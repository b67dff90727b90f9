/*
 * Draws a host page as a fixed grid of character cells, white on black, and creates the control
 * for dialog templates that name its class.
 */
#include "message_page_ctrl.h"

#include "platform/canvas.h"

#include <algorithm>
#include <string_view>

namespace marten {

namespace {

constexpr plat::Color kWhite{0xFF, 0xFF, 0xFF};
constexpr plat::Color kBlack{0x00, 0x00, 0x00};

}  // namespace

void CMessagePageCtrl::SetFont(plat::FontSpec font) {
    m_font = std::move(font);
    changed();
}

void CMessagePageCtrl::paint(plat::Canvas& canvas) const {
    canvas.fillRect({0, 0, rect().width(), rect().height()}, kBlack);
    const plat::Size cell = plat::cellSize(font());
    // A control 620 pixels wide with 10-pixel cells gets 62 columns. The lower bounds prevent a
    // division by zero and keep at least one column, without which a line would never get shorter
    // below.
    const std::size_t columns = static_cast<std::size_t>(std::max(rect().width() / std::max(cell.cx, 1), 1));
    const std::string_view all = text();
    int y = 0;
    for (std::size_t start = 0; start <= all.size() && y < rect().height();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The body runs at least once, so an empty line still takes up a row.
        do {
            canvas.drawText(0, y, line.substr(0, columns), font(), kWhite);
            y += cell.cy;
            line.remove_prefix(std::min(columns, line.size()));
        } while (!line.empty() && y < rect().height());
        // After the last line start lies one past the length, which ends the loop.
        start = end + 1;
    }
}

std::unique_ptr<plat::Window> MakeMessagePageCtrl(plat::Window& parent, const plat::ControlTemplate& entry,
                                                 const plat::Rect& rect) {
    // Null tells the caller that the entry is of another class and wasn't created here.
    if (entry.className != CMessagePageCtrl::kClassName) return nullptr;
    return std::make_unique<CMessagePageCtrl>(&parent, entry.id, rect);
}

}  // namespace marten
