// The control that shows a host message page: white on black in the font
// its dialog gives it (10-point Courier), the page's rows one under the other.
//
// A plain static text wraps at blanks and drops the blanks at each break, so
// a row's leading blank and a blank row between two rows of text would be
// lost and the host's columns would drift. This control keeps the grid: it
// breaks the text at '\n' and then cuts every line into rows as wide as the
// control holds characters, blanks and all. Rows past its bottom are cut.
#pragma once

#include "platform/dialog.h"
#include "platform/window.h"

#include <memory>

namespace marten {

class CMessagePageCtrl : public plat::StaticControl {
public:
    // The class name a dialog template gives the control.
    static constexpr const char* kClassName = "MessagePage";

    CMessagePageCtrl(plat::Window* parent, int id, plat::Rect rect) : StaticControl(parent, id, "", rect) {}

    // The font the dialog gives it; 10-point Courier until then.
    void SetFont(plat::FontSpec font);
    plat::FontSpec font() const override { return m_font; }
    void paint(plat::Canvas& canvas) const override;

private:
    plat::FontSpec m_font{"Courier", 10};
};

// For a template's factory: the page control for an entry of its class name.
std::unique_ptr<plat::Window> MakeMessagePageCtrl(plat::Window& parent, const plat::ControlTemplate& entry,
                                                 const plat::Rect& rect);

}  // namespace marten
