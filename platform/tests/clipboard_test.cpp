/*
 * Drives edit controls through copy, cut and paste, then compares text, clipboard and, for the
 * direct messages, the caret. The first test sends messages straight to a lone control, while the
 * others run a modal dialog fed by scripted keys, so the mapping from keys to actions is covered
 * too. The clipboard outlives the controls, so known text is put there before each action.
 */
#include "platform/ui/clipboard.h"

#include "input_dialog.h"
#include "platform/ui/window.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <string>

namespace plat {
namespace {

using testing::InputDialog;
using testing::kCode;
using testing::kName;

TEST(EditClipboard, CutCopyAndPasteActOnTheSelection) {
    enum class Edit { Plain, ReadOnly, Disabled, Password, Upper, Limit8 };
    const struct {
        const char* what;
        Edit kind;
        // The range is half open: 0 to 5 selects "hello" of "hello world", and equal ends mean a
        // bare caret with nothing selected.
        std::size_t from, to;   // the selection
        std::uint32_t message;
        const char* clipboardBefore;
        const char* textAfter;
        const char* clipboardAfter;
        // Counted from the start of the text: pasting the four characters "big " at 6 leaves the
        // caret at 10.
        std::size_t caretAfter;
    } cases[] = {
        {"copy", Edit::Plain, 0, 5, msg::Copy, "old", "hello world", "hello", 5},
        {"copy nothing", Edit::Plain, 3, 3, msg::Copy, "old", "hello world", "old", 3},
        {"cut", Edit::Plain, 5, 11, msg::Cut, "old", "hello", " world", 5},
        {"cut nothing", Edit::Plain, 2, 2, msg::Cut, "old", "hello world", "old", 2},
        {"paste at the caret", Edit::Plain, 6, 6, msg::Paste, "big ", "hello big world", "big ", 10},
        {"paste over the selection", Edit::Plain, 0, 5, msg::Paste, "howdy", "howdy world", "howdy", 5},
        {"paste one line of two", Edit::Plain, 11, 11, msg::Paste, "!\r\nmore", "hello world!", "!\r\nmore", 12},
        {"paste nothing", Edit::Plain, 0, 5, msg::Paste, "", "hello world", "", 5},
        {"read-only copies", Edit::ReadOnly, 0, 5, msg::Copy, "old", "hello world", "hello", 5},
        {"read-only does not cut", Edit::ReadOnly, 0, 5, msg::Cut, "old", "hello world", "old", 5},
        {"read-only does not paste", Edit::ReadOnly, 0, 5, msg::Paste, "new", "hello world", "new", 5},
        {"disabled copies", Edit::Disabled, 6, 11, msg::Copy, "old", "hello world", "world", 11},
        {"disabled does not cut", Edit::Disabled, 6, 11, msg::Cut, "old", "hello world", "old", 11},
        {"password does not copy", Edit::Password, 0, 11, msg::Copy, "old", "hello world", "old", 11},
        {"password does not cut", Edit::Password, 0, 11, msg::Cut, "old", "hello world", "old", 11},
        {"password pastes", Edit::Password, 0, 11, msg::Paste, "s3cret", "s3cret", "s3cret", 6},
        {"upper case pastes in upper case", Edit::Upper, 11, 11, msg::Paste, "!ok", "hello world!OK", "!ok", 14},
        {"the limit cuts a paste short", Edit::Limit8, 5, 5, msg::Paste, "12345", "hello123", "12345", 8},
    };
    for (const auto& c : cases) {
        // Read-only, password and upper case are style bits given at construction; the limit and
        // the disabled state are set afterwards through calls.
        std::uint32_t styleBits = 0;
        if (c.kind == Edit::ReadOnly) styleBits = style::EditReadOnly;
        if (c.kind == Edit::Password) styleBits = style::EditPassword;
        if (c.kind == Edit::Upper) styleBits = style::EditUppercase;
        EditControl edit(nullptr, 1, styleBits, {0, 0, 100, 20});
        // The limited edit starts shorter to leave room: "hello" takes 5 of 8 places, so pasting
        // "12345" keeps "123" and the caret stops at 8.
        edit.setText(c.kind == Edit::Limit8 ? "hello" : "hello world");
        if (c.kind == Edit::Limit8) edit.setLimit(8);
        if (c.kind == Edit::Disabled) edit.enable(false);
        // The selection is made after the text is final, and the clipboard is filled last, so that
        // the comparisons show what the message alone did.
        edit.setSelection(c.from, c.to);
        setClipboardText(c.clipboardBefore);
        edit.handleMessage({edit.handle(), c.message, 0, 0});
        // Refused actions are compared in full as well: a cut on the read-only edit must leave the
        // text, the "old" clipboard and the caret at 5.
        EXPECT_EQ(edit.text(), c.textAfter) << c.what;
        EXPECT_EQ(clipboardText(), c.clipboardAfter) << c.what;
        EXPECT_EQ(edit.caret(), c.caretAfter) << c.what;
    }
}

class EditClipboardKeys : public testing::ScriptedDesktopTest {};

TEST_F(EditClipboardKeys, TheClipboardKeysOfAnEditCutCopyAndPaste) {
    const struct {
        // Keys separated by spaces are played in order. In the first case End drops the selection,
        // so the paste appends and gives "abcabc"; without it the paste would replace "abc" with
        // itself.
        const char* keys;
        const char* name;        // the name edit's text at the end
        const char* clipboard;   // at the end
    } cases[] = {
        {"ctrl+C End ctrl+V", "abcabc", "abc"},
        {"Ctrl+X", "", "abc"},
        {"ctrl+x ctrl+v ctrl+v", "abcabc", "abc"},
        {"shift+Delete", "", "abc"},
        {"ctrl+Insert End shift+Insert", "abcabc", "abc"},
        {"shift+Insert", "before", "before"},
        {"Delete", "", "before"},   // without Shift, Delete only deletes
        {"C V", "cv", "before"},    // without Ctrl, they are letters
    };
    for (const auto& c : cases) {
        InputDialog d;
        // Runs as the dialog starts, before the scripted keys, so they find "abc" fully selected.
        d.atInit = [](InputDialog& self) {
            auto* name = self.controlAs<EditControl>(kName);
            name->setText("abc");
            name->setSelection(0, 3);
        };
        setClipboardText("before");
        // The script has to be in place before runModal(), which returns only once the dialog has
        // ended, here by the press of OK.
        script((std::string("on caption \"Input\"\n  key ") + c.keys + "\n  press \"OK\"\n").c_str());
        EXPECT_EQ(d.runModal(), kIdOk) << c.keys;
        EXPECT_EQ(d.name, c.name) << c.keys;
        EXPECT_EQ(clipboardText(), c.clipboard) << c.keys;
    }
}

// Both copy keys and both cut keys are tried in one run. The unchanged clipboard shows that
// nothing was copied, and the code still being "secret" shows that a refused cut deletes nothing
// either.
TEST_F(EditClipboardKeys, APasswordNeverReachesTheClipboardByItsKeys) {
    InputDialog d;
    d.atInit = [](InputDialog& self) {
        auto* code = self.controlAs<EditControl>(kCode);
        code->setText("secret");
        code->setSelection(0, 6);
    };
    setClipboardText("before");
    // The focus moves first because keys go to the focused control.
    script("on caption \"Input\"\n  focus 11\n  key ctrl+C ctrl+Insert ctrl+X shift+Delete\n  press \"OK\"\n");
    EXPECT_EQ(d.runModal(), kIdOk);
    EXPECT_EQ(clipboardText(), "before");
    EXPECT_EQ(d.code, "secret");
}

}  // namespace
}  // namespace plat
