// Windows and controls: the model a dialog is built of.
//
// A window has a handle, a parent, a control identifier, a class, a text, a
// style, visible and enabled states and a rectangle in its parent's client
// coordinates (pixels; a top-level window's is its client area on the
// screen, placed as it opens, window_placement.h). Top-level windows (dialogs, message boxes) are what
// the desktop shows; a change to one of them or to its controls is reported
// to the desktop so that it can record it and act on it.
//
// Input reaches windows by the input path (platform/ui/input.h): keys and
// characters the focused control, a click the control under the point
// (childAt). Every change of the focus, whatever moved it, is sent to the
// control losing it (KillFocus) and then to the one gaining it (SetFocus).
// A control asks its parent (query() with ClickQuery) before it acts on a
// left press; a nonzero answer swallows the click.
//
// Rules: user-interface thread only. A window is owned by whoever created it
// (a dialog owns its controls) and unregisters itself when destroyed.
#pragma once

#include "platform/paint/color.h"
#include "platform/paint/font_metrics.h"
#include "platform/paint/geometry.h"
#include "platform/loop/message_loop.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Canvas;
struct ControlColors;

// Frame: an application's own top-level window (frame_window.h), with a
// caption and a menu bar, that the dialogs stand over.
enum class WindowClass { Dialog, MessageBox, Static, Button, Edit, ComboBox, ListBox, Icon, Picture, Frame };
std::string_view windowClassName(WindowClass cls);   // "dialog", "static", ...

// Styles, with the bit values Windows programmers know where they have one.
// Each class reads its own bits, so a value may mean one thing on a button
// and another on a static control.
namespace style {
inline constexpr std::uint32_t DefaultButton = 0x0001;   // push button: pressed by Enter
inline constexpr std::uint32_t StaticCenter = 0x0001;    // static text: each line centred in the width
inline constexpr std::uint32_t StaticRight = 0x0002;     // static text: each line against the right edge
inline constexpr std::uint32_t StaticNoPrefix = 0x0080;  // static text: '&' shows as itself, no letter underlined
inline constexpr std::uint32_t EditRight = 0x0002;
inline constexpr std::uint32_t EditMultiline = 0x0004;
inline constexpr std::uint32_t EditUppercase = 0x0008;
inline constexpr std::uint32_t EditPassword = 0x0020;
inline constexpr std::uint32_t EditAutoScroll = 0x0080;
inline constexpr std::uint32_t EditReadOnly = 0x0800;
// dialog: no system menu, so no close box on its caption; a Close (which only
// a close box sends) does nothing
inline constexpr std::uint32_t DialogNoSystemMenu = 0x0100;
// edit, combo box: the sunken two-pixel client edge; a dialog gives it to the
// edits and combo boxes of its template (its 3D look), a control re-created
// from code has it only when its entry asks
inline constexpr std::uint32_t ClientEdge = 0x00020000;
}  // namespace style

// The pointer's shape over a window, for a display that draws the pointer.
enum class CursorShape { Arrow, IBeam };

// Notification codes: the high word of a control's Command to its parent
// (the low word is the control's id). A button's click is 0.
namespace notify {
inline constexpr std::uint32_t SelectionChange = 1;   // a list's selection moved at a person's hand
inline constexpr std::uint32_t EditChange = 0x0300;   // an edit's text changed at a person's hand
}  // namespace notify

class Window {
public:
    Window(WindowClass cls, Window* parent, int controlId, std::string text, std::uint32_t styleBits, Rect rect);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowHandle handle() const { return handle_; }
    Window* parent() const { return parent_; }
    Window* topLevel();
    int controlId() const { return controlId_; }
    WindowClass windowClass() const { return class_; }
    std::uint32_t styleBits() const { return style_; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Counts the changes of the text, so that a change can be told without
    // keeping a copy of a text that may be secret.
    std::uint64_t textRevision() const { return textRevision_; }
    // What a person looking at the screen would read (a password edit shows
    // stars). A password edit's text is wiped when replaced and when the edit
    // is destroyed.
    virtual std::string shownText() const { return text_; }

    bool visible() const { return visible_; }
    void show(bool visible);
    bool enabled() const { return enabled_; }
    void enable(bool enabled);
    const Rect& rect() const { return rect_; }
    void move(const Rect& rect);

    const std::vector<Window*>& children() const { return children_; }
    Window* child(int controlId) const;
    // The child a click at `point` (in this window's client coordinates)
    // reaches: the first in child order whose rectangle holds the point,
    // hidden and disabled ones passed over; nullptr when none does.
    Window* childAt(Point point) const;

    // Keys and characters reach the window that has the focus.
    virtual void handleMessage(const Message& m);
    // A message sent for an answer (as Windows' SendMessage returns one):
    // 0 unless the window answers it.
    virtual std::intptr_t query(const Message&) { return 0; }
    virtual bool takesFocus() const { return false; }
    // The pointer over the window: the arrow unless it takes typed text.
    virtual CursorShape cursorShape() const { return CursorShape::Arrow; }

    static Window* fromHandle(WindowHandle handle);

    // Painting (canvas.h): paint() draws the window's own face in its own
    // coordinates, (0, 0) being its top-left corner; paintAll() adds its
    // visible children, each clipped to its rectangle.
    virtual void paint(Canvas& canvas) const;
    void paintAll(Canvas& canvas) const;
    // The font its text is drawn in: its own when setFont() gave it one,
    // else its parent's, else the dialog font.
    virtual FontSpec font() const;
    void setFont(FontSpec font);
    // Asked by a static control of this window's as it paints (as a parent
    // is asked for a control's colours on Windows): nothing keeps the
    // system colours.
    virtual std::optional<ControlColors> controlColors(const Window& control) const;

protected:
    // A change a person would see: the desktop hears of it.
    void changed();
    // The font setFont() gave this window, if any.
    const std::optional<FontSpec>& ownFont() const { return font_; }
    // Asks the parent whether it swallows a left press on this control.
    bool clickSwallowed() const;
    // Puts a child of this window just before `sibling` in child order (and
    // so in the order a click, a paint and the tab order see them).
    void placeBefore(Window& child, const Window& sibling);

private:
    WindowHandle handle_;
    WindowClass class_;
    Window* parent_;
    int controlId_;
    std::string text_;
    std::uint64_t textRevision_ = 0;
    std::uint32_t style_;
    bool visible_ = true;
    bool enabled_ = true;
    Rect rect_;
    std::vector<Window*> children_;
    std::optional<FontSpec> font_;
};

void setFocus(Window* window);
Window* focusWindow();

class StaticControl : public Window {
public:
    StaticControl(Window* parent, int id, std::string text, Rect rect, WindowClass cls = WindowClass::Static,
                  std::uint32_t styleBits = 0)
        : Window(cls, parent, id, std::move(text), styleBits, rect) {}
    void paint(Canvas& canvas) const override;
};

class ButtonControl : public Window {
public:
    ButtonControl(Window* parent, int id, std::string text, std::uint32_t styleBits, Rect rect)
        : Window(WindowClass::Button, parent, id, std::move(text), styleBits, rect) {}
    // What a click does: the parent hears a Command with the button's id.
    void press();
    // Space presses it; a left press and its release inside it do too.
    void handleMessage(const Message& m) override;
    bool takesFocus() const override { return true; }
    void paint(Canvas& canvas) const override;

private:
    bool pressedByMouse_ = false;
};

class EditControl : public Window {
public:
    EditControl(Window* parent, int id, std::uint32_t styleBits, Rect rect)
        : Window(WindowClass::Edit, parent, id, "", styleBits, rect) {}

    CursorShape cursorShape() const override { return CursorShape::IBeam; }
    // What its client area is filled with: the window colour while it can be
    // typed into, the face colour when disabled or read-only.
    virtual Color background() const;

    void setLimit(std::size_t chars) { limit_ = chars; }
    std::size_t limit() const { return limit_; }
    void setSelection(std::size_t start, std::size_t end);
    std::size_t selectionStart() const { return selStart_; }
    std::size_t selectionEnd() const { return selEnd_; }
    std::size_t caret() const { return selEnd_; }

    // Types one character at the caret, replacing the selection; refused
    // (with a beep) when read-only or at the limit.
    void typeChar(char c);
    // The clipboard (clipboard.h) and the selection: copy puts it there,
    // cut also takes it out of the text, paste puts the clipboard's text in
    // its place (one line only unless multi-line, cut at the limit). A
    // read-only or disabled edit only copies; a password edit never copies
    // or cuts. Ctrl+X, Ctrl+C and Ctrl+V, Shift+Delete, Ctrl+Insert and
    // Shift+Insert send the Cut, Copy and Paste messages that do them.
    void cut();
    void copy() const;
    void paste();
    std::string shownText() const override;
    // A change of the text by a person (a character, a key, cut or paste)
    // is told to the parent at once as notify::EditChange; a change from code
    // (setText) tells nobody.
    void handleMessage(const Message& m) override;
    bool takesFocus() const override { return true; }
    void paint(Canvas& canvas) const override;

private:
    void handleInput(const Message& m);
    bool writable() const;
    std::string selectedText() const;
    void replaceSelection(std::string_view with);
    // The caret position nearest to a point in the edit's client area.
    std::size_t positionAt(Point point) const;

    std::size_t limit_ = 30000;
    std::size_t selStart_ = 0;
    std::size_t selEnd_ = 0;
    int handling_ = 0;   // nested handleMessage calls: only the outermost tells
};

// Selecting from code (select()) notifies nobody; a person's choice (a key,
// a UI script's select) also sends the parent a Command with
// notify::SelectionChange.
class ComboBoxControl : public Window {
public:
    ComboBoxControl(Window* parent, int id, Rect rect, std::uint32_t styleBits = 0)
        : Window(WindowClass::ComboBox, parent, id, "", styleBits, rect) {}
    void addItem(std::string item);
    const std::vector<std::string>& items() const { return items_; }
    int selection() const { return selection_; }
    void select(int index);   // -1: none; the text becomes the item
    // The open list, drawn below the closed box in the rest of the
    // rectangle. A person's choice of an item, Enter, Escape (neither then
    // reaches the dialog) and the focus leaving close it.
    void showDropDown(bool open);
    bool dropped() const { return dropped_; }
    void handleMessage(const Message& m) override;   // Up, Down
    bool takesFocus() const override { return true; }
    void paint(Canvas& canvas) const override;

private:
    std::vector<std::string> items_;
    int selection_ = -1;
    bool dropped_ = false;

    void paintOpenList(Canvas& canvas, int top) const;
};

// A list of items, one a line, of which one may be selected; the window's
// text is the selected item.
class ListBoxControl : public Window {
public:
    ListBoxControl(Window* parent, int id, Rect rect) : Window(WindowClass::ListBox, parent, id, "", 0, rect) {}
    void setItems(std::vector<std::string> items);   // nothing selected
    const std::vector<std::string>& items() const { return items_; }
    int selection() const { return selection_; }
    void select(int index);   // -1: none; the text becomes the item
    // The first item shown: the list scrolls so that the selection shows.
    int topIndex() const;
    void handleMessage(const Message& m) override;   // Up, Down, Home, End
    bool takesFocus() const override { return true; }
    void paint(Canvas& canvas) const override;

private:
    int visibleRows() const;

    std::vector<std::string> items_;
    int selection_ = -1;
    int top_ = 0;
};

// The notice a list sends its parent when a person moves its selection:
// delivered at once, before the call returns (Windows sends it too).
void notifySelectionChange(const Window& control);

}  // namespace plat
