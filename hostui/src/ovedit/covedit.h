// COVEdit: the masked edit control, an edit whose kind decides what the
// teller may type, how the value shows when the field is left and how it is
// exchanged as a VARIANT; for kind 8 a drop-down list (COVEditList).
//
// The control is a thin shell over OVEditEngine (ovedit_engine.h): it hands
// the engine the window's text, selection, keys and characters and shows what
// the engine answers, beeping for each refusal. It tells its parent of focus
// gained (kOVFocusGained) and lost (kOVFocusLost) and asks it before a left
// press (the click query, plat::msg::ClickQuery).
//
// A dialog places it by class name: a template entry with className
// "COVEdit" (class Edit, or ComboBox for a drop-down list) and the template's
// factory set to makeOVEditControl. It then gives each its kind in
// onInitDialog with SetOVEditKind(). Rules: SetOVEditKind with re-creation
// destroys the control object and answers the one now standing at that id:
// keep no pointer across it. User-interface thread only.
#pragma once

#include "ovedit/ovedit_engine.h"

#include "platform/automation/variant.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

#include <cstdint>
#include <memory>

namespace marten {

inline constexpr const char* kOVEditClassName = "COVEdit";
// Sent to the parent: wParam the control's id; lParam 0, or for focus lost
// the handle of the window getting the focus.
inline constexpr std::uint32_t kOVFocusGained = plat::msg::User + 519;   // 1543
inline constexpr std::uint32_t kOVFocusLost = plat::msg::User + 525;     // 1549
static_assert(plat::msg::ClickQuery == plat::msg::User + 531);           // 1555

// [Settings] "Font Weight" of the module's profile (700 without one).
int OVEditFontWeight();

class COVEdit : public plat::EditControl {
public:
    COVEdit(plat::Window* parent, int id, std::uint32_t styleBits, plat::Rect rect,
            ovedit::EditLocale locale = ovedit::EditLocale::user());

    int kind() const { return engine_.kind(); }
    // A new formatter for the kind (the text reset to its empty value) and
    // the control's own font, without re-creating the window.
    void SetKind(int kind);
    // False (nothing changes) when the value does not convert to the kind's type.
    bool SetValue(const plat::Variant& value);
    plat::Variant GetValue() const;
    // The formatter's range check; with its range message on, a failed check
    // shows the message (warning icon).
    int Validate();

    ovedit::COVFormat& Format() { return engine_.format(); }
    void setFormatOnFocus(bool on) { formatOnFocus_ = on; }
    void setOwnArrows(bool on) { ownArrows_ = on; }
    // Whether a window SetOVEditKind makes again has the sunken client edge
    // (on by default); the window standing now keeps the edge it was made with.
    void setClientEdge(bool on) { clientEdge_ = on; }
    bool clientEdge() const { return clientEdge_; }
    bool shiftHeld() const { return shift_; }
    // The control's white brush, whatever the dialog's face colour and
    // whether or not it can be typed into.
    plat::Color background() const override { return kBackground; }

    void handleMessage(const plat::Message& m) override;

private:
    void readWindow();
    void showEngine();
    void notifyParent(std::uint32_t id, std::intptr_t lParam);
    void useOwnFont();

    ovedit::OVEditEngine engine_;
    bool shift_ = false;
    static constexpr plat::Color kBackground{0xFF, 0xFF, 0xFF};

    bool formatOnFocus_ = true;
    bool ownArrows_ = true;
    bool clientEdge_ = true;
};

// Kind 8: a drop-down list whose value is the selected index.
class COVEditList : public plat::ComboBoxControl {
public:
    COVEditList(plat::Window* parent, int id, plat::Rect rect, std::uint32_t styleBits = 0)
        : ComboBoxControl(parent, id, rect, styleBits) {}
    int kind() const { return ovedit::kind::DropDownList; }
    bool SetValue(const plat::Variant& value);
    plat::Variant GetValue() const { return plat::Variant(std::int32_t{selection()}); }
    // What the pseudo-kind 32 and a left click do.
    void openList() { showDropDown(true); }
    // As COVEdit's: the edge of a window SetOVEditKind makes again.
    void setClientEdge(bool on) { clientEdge_ = on; }
    bool clientEdge() const { return clientEdge_; }
    void handleMessage(const plat::Message& m) override;

private:
    bool clientEdge_ = true;
};

// The edit styles a kind's window is created with.
std::uint32_t OVEditStyleFor(int kind);

// Gives control `id` of `dialog` its kind. With `recreate` the window is made
// again at the same place, id and font, as an edit with the kind's styles or,
// for kind 8, as a drop-down list with its first item selected. The
// pseudo-kind 32 opens a drop-down list and changes nothing else. Answers the
// control now at `id` (nullptr when it is no masked edit). Re-creation
// throws std::invalid_argument when the dialog's template factory does not
// make "COVEdit" (a programming error of the dialog).
plat::Window* SetOVEditKind(plat::Dialog& dialog, int id, int kind, bool recreate);

// The dialog template factory for className "COVEdit"; nullptr for any other.
std::unique_ptr<plat::Window> makeOVEditControl(plat::Window& parent, const plat::ControlTemplate& entry,
                                                const plat::Rect& rect);

}  // namespace marten
