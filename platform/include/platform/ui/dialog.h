// Modal dialogs built from templates in dialog units.
//
// A template gives the dialog's size and its controls' places in dialog
// units with the dialog's font; the layer turns them into pixels with the
// font's base units (x · baseX / 4, y · baseY / 8; "MS Sans Serif" 8 pt has
// base units 6 × 13, font_metrics.h). runModal() creates the controls, runs onInitDialog(),
// shows the dialog to the desktop and pumps the message loop until
// endDialog(); modal loops nest. The platform makes its own controls (static,
// button, edit, drop-down list, list box, icon, picture box); a template's control factory makes a
// module's own (a masked edit, a bitmap) without the platform knowing them.
//
// While it runs, the dialog is a filter on the message loop's stack: every
// round, its own or one nested in a handler, gives each message for the
// dialog's windows, or for no running dialog's, first to preTranslate() (as
// the class library's pre-translate hook does), then to the dialog keys
// (Enter presses the default button, Escape is Cancel, Tab moves the focus,
// Alt with a mnemonic letter presses the button that has it or moves the
// focus to the control after the label that has it), then to its window; a
// key-down nobody took then types its character (input.h).
#pragma once

#include "platform/ui/input.h"
#include "platform/paint/font_metrics.h"
#include "platform/ui/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

struct ControlTemplate {
    WindowClass cls = WindowClass::Static;
    int id = -1;
    std::string text;
    std::uint32_t styleBits = 0;
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
    bool visible = true;
    // A control class of the module's own, made by the template's factory;
    // empty: the platform's control of class `cls`.
    std::string className{};
};

// Makes the control a template entry asks for, as a child of `parent` at
// `rect` (pixels in the parent); nullptr when it is no class the factory makes.
using ControlFactory =
    std::function<std::unique_ptr<Window>(Window& parent, const ControlTemplate& entry, const Rect& rect)>;

// The platform's own controls, by the entry's WindowClass.
std::unique_ptr<Window> makeStandardControl(Window& parent, const ControlTemplate& entry, const Rect& rect);

struct DialogTemplate {
    std::string caption;   // may be empty: a box without a caption
    int cx = 0, cy = 0;    // dialog units
    FontSpec font{"MS Sans Serif", 8};
    std::uint32_t styleBits = 0;   // the dialog's own (style::DialogNoSystemMenu)
    std::vector<ControlTemplate> controls;
    // Asked first for each control; what it does not make, and only an entry
    // without a className, makeStandardControl() makes.
    ControlFactory factory;
};

class Dialog : public Window {
public:
    explicit Dialog(DialogTemplate tpl, WindowClass cls = WindowClass::Dialog);
    ~Dialog() override;

    // Runs the dialog until endDialog(); returns its code. Throws
    // std::invalid_argument, before anything is shown, for a control whose
    // className no factory makes.
    int runModal();
    void endDialog(int code);
    bool running() const { return running_; }
    int endCode() const { return code_; }

    Window* control(int id) const { return child(id); }
    // Replaces control `id` by one made from `entry` as the template's
    // controls are (its class, style, text and className count; its id and
    // place are the old control's): at the same place, in the same font, as
    // visible and enabled as the old one, at its place in the tab order, and
    // focused when the old one was. Answers the new control, nullptr (and
    // nothing changes) when no control has the id; throws
    // std::invalid_argument, the old control kept, for a className no
    // factory makes. The new control has the styles of `entry` only (no
    // client edge unless it asks for style::ClientEdge).
    Window* recreateControl(int id, const ControlTemplate& entry);
    template <class T>
    T* controlAs(int id) const { return dynamic_cast<T*>(child(id)); }

    int pixelsX(int dialogUnits) const;
    int pixelsY(int dialogUnits) const;

    void handleMessage(const Message& m) override;
    // Its own font when setFont() gave it one, else the template's (which
    // stays the measure of its dialog units).
    FontSpec font() const override { return ownFont().value_or(template_.font); }

protected:
    virtual void onInitDialog() {}
    // A Command whose notice code is 0: a button's click, a menu command.
    virtual void onCommand(int id);
    // A list's selection moved at a person's hand (notify::SelectionChange).
    virtual void onSelectionChange(int /*id*/) {}
    // An edit's text changed at a person's hand (notify::EditChange).
    virtual void onEditChange(int /*id*/) {}
    virtual void onOK() { endDialog(kIdOk); }
    virtual void onCancel() { endDialog(kIdCancel); }
    // The frame's close box (a Close message): what Escape does.
    virtual void onClose() { onCancel(); }
    // True when the message was handled and must not be dispatched.
    virtual bool preTranslate(const Message&) { return false; }
    virtual void onTimer(std::uint32_t) {}

private:
    bool filterMessage(const Message& m);
    bool dialogKeys(const Message& m);
    bool mnemonicKey(const Message& m);
    std::unique_ptr<Window> makeControl(const ControlTemplate& entry, const Rect& rect);
    void moveFocus(bool backwards);
    void createControls();

    DialogTemplate template_;
    std::vector<std::unique_ptr<Window>> controls_;
    bool running_ = false;
    bool ended_ = false;
    int code_ = 0;
};

}  // namespace plat
