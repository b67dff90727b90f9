// The masked edit's rules without a window: the kind, the text, the
// selection and the formatter, and what each keystroke, each move of the
// focus and each value in or out does to them.
//
// The window control (hostui/ovedit.h) is a shell that feeds this engine the
// keys and characters it gets and shows the text and selection it answers.
// Each keystroke answers an outcome: accepted, refused with one or two beeps,
// or refused silently; a refused keystroke leaves text and selection as they
// were. Rules: kinds are 16-bit numbers (ovedit::kind); any kind the table
// does not name behaves as text; the drop-down list (kind 8) is a list
// window, and the engine keeps only its kind. Single thread.
#pragma once

#include "ovedit/edit_locale.h"
#include "ovedit/ov_format.h"

#include "platform/automation/variant.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace marten::ovedit {

namespace kind {
inline constexpr int Text = 0;
inline constexpr int Integer = 1;
inline constexpr int Currency = 2;
inline constexpr int Date = 3;
inline constexpr int Time = 4;
inline constexpr int PlainText = 5;
inline constexpr int TaxId = 6;
inline constexpr int Zip = 7;
inline constexpr int DropDownList = 8;
inline constexpr int UpperText = 9;
inline constexpr int Decimal = 10;
// Given to a drop-down list's SetKind: opens the list, the kind unchanged.
inline constexpr int OpenList = 32;
}  // namespace kind

struct Selection {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const Selection&) const = default;
};

enum class Outcome { Accepted, Beep, DoubleBeep, Silent };
int beepsOf(Outcome outcome);

// The formatter a kind gets.
std::unique_ptr<COVFormat> makeFormat(int kind, std::string& text, const EditLocale& locale);

class OVEditEngine {
public:
    explicit OVEditEngine(EditLocale locale = EditLocale::user());

    int kind() const { return kind_; }
    // A new formatter for the kind, and the text reset to its empty value.
    void setKind(int kind);
    COVFormat& format() { return *format_; }
    const EditLocale& locale() const { return locale_; }

    const std::string& text() const { return text_; }
    Selection selection() const { return selection_; }
    // The window's text and selection as they stand (the selection kept
    // within the text).
    void load(std::string text, Selection selection);
    void select(std::size_t start, std::size_t end);

    // A character message (Backspace is '\b').
    Outcome typeChar(char c);
    // A key-down the control handles itself: Left and Right, Home, End,
    // Backspace and Delete; false for any other key.
    bool keyDown(std::uint32_t key, bool shift);
    // Shift+Delete and Shift+Insert: cut answers the text taken out of the
    // selection; paste puts one line of `clip` in its place, cut at the
    // maximum length (the formatter sees it only when the field is left).
    std::string cut();
    void paste(const std::string& clip);

    // The focus: entering bares the text and selects it all, leaving formats it.
    void enter();
    void leave();

    // False (and nothing changes) when the value does not convert to the
    // kind's type.
    bool setValue(const plat::Variant& value);
    plat::Variant value() const;

private:
    void replaceSelection(const std::string& with);

    EditLocale locale_;
    int kind_ = kind::Text;
    std::string text_;
    Selection selection_;
    std::unique_ptr<COVFormat> format_;
};

}  // namespace marten::ovedit
