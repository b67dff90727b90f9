// The message text control of the host's dialogs: a static text that shows
// a message page in a fixed font, a row of the page a line.
//
// The page is laid out by FormatMessagePage on a grid of rows; a word wrap
// would drop the blanks that start a row and fold blank rows away, so the
// control cuts its text into rows of its own width in characters instead
// (a '\n' also ends a row) and shows '&' as it is. Its colours are its
// dialog's answer to controlColors.
#pragma once

#include "platform/paint/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

#include <memory>

namespace marten {

// The page's colours, which its dialogs answer for it: white on black.
inline constexpr plat::ControlColors kMessagePageColors{{0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}};

class CMessageTextControl : public plat::StaticControl {
public:
    // The template entry's className that makes one.
    static constexpr const char* kClassName = "MessageText";

    CMessageTextControl(plat::Window* parent, int id, plat::Rect rect) : StaticControl(parent, id, "", rect) {}

    void SetFont(plat::FontSpec font);
    plat::FontSpec font() const override;
    void paint(plat::Canvas& canvas) const override;

    // Makes one for an entry of class kClassName; nullptr for any other.
    static std::unique_ptr<plat::Window> Make(plat::Window& parent, const plat::ControlTemplate& entry,
                                              const plat::Rect& rect);

private:
    std::optional<plat::FontSpec> m_font;
};

}  // namespace marten
