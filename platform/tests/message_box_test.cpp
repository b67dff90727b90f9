/*
 * Checks which button a message box answers with, what it writes to the transcript, and how its
 * text and buttons are laid out. The answer tests run on a scripted desktop, whose rules press a
 * button or leave the box to its default. The layout tests go through open(), which puts in a
 * desktop of its own, measures the box as it appears and ends it at once. They then wrap or draw
 * the same text again and compare that with what was measured.
 */
#include "platform/ui/message_box.h"

#include "platform/ui/dialog.h"
#include "platform/ui/window_render.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace plat {
namespace {

class MessageBoxTest : public testing::ScriptedDesktopTest {};

TEST_F(MessageBoxTest, AMessageBoxWithoutARuleTakesItsDefaultButton) {
    script("on caption \"Nothing like this\"\n  key Enter\n");
    // The last field is the default button, counted from 0: in Yes, No the 1 means No. The rule's
    // caption does not match, so that default is the answer.
    MessageResult r = messageBox({"Couldn't connect to host", "Error", MessageIcon::Stop, MessageButtons::YesNo, 1});
    EXPECT_EQ(r, MessageResult::No);
    std::string t = transcriptText();
    EXPECT_NE(t.find("\"class\":\"messagebox\",\"caption\":\"Error\",\"text\":\"Couldn't connect to host\","
                     "\"icon\":\"stop\",\"buttons\":[\"Yes\",\"No\"]"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("\"answer\":\"No\""), std::string::npos) << t;
}

TEST_F(MessageBoxTest, AScriptAnswersAMessageBoxByItsText) {
    script("on text \"Retry?\"\n  press \"Retry\"\n");
    // The default here is button 0, Abort, so Retry can come only from the script's rule.
    EXPECT_EQ(messageBox({"Retry?", "Question", MessageIcon::Question, MessageButtons::AbortRetryIgnore, 0}),
              MessageResult::Retry);
}

TEST_F(MessageBoxTest, ADefaultButtonOutsideTheSetIsTheFirstButton) {
    script("on caption \"Nothing like this\"\n  key Enter\n");
    // With two buttons the valid defaults are 0 and 1; 7 falls back to 0, which is Yes.
    EXPECT_EQ(messageBox({"Really?", "Question", MessageIcon::Question, MessageButtons::YesNo, 7}), MessageResult::Yes);
}

// Looks at a message box as it opens: its client, its text control (with
// the control's picture) and its buttons; then ends it.
struct OpenedBox {
    // The control's edges are compared with the client's width and height, not with its edges,
    // because a child is placed relative to its parent.
    Rect client, text;
    std::vector<Rect> buttons;
    std::string shown;
    FontSpec font;
    // Stays 0 by 0 when the control can't be rendered, which a test can tell by its width.
    Canvas picture{0, 0};
};

OpenedBox open(const MessageBoxRequest& request) {
    struct Camera : HeadlessDesktop {
        Camera() : HeadlessDesktop({}, nullptr) {}
        // Runs inside messageBox(), once the controls exist and before the call returns, so this
        // is the moment to measure them.
        void windowOpened(Window& w) override {
            box.client = w.rect();
            for (const Window* c : w.children()) {
                if (c->windowClass() == WindowClass::Button) box.buttons.push_back(c->rect());
                if (c->windowClass() != WindowClass::Static) continue;
                // Were there several static controls, the last one would be kept.
                box.text = c->rect();
                box.shown = c->text();
                box.font = c->font();
                if (auto r = renderWindow(*c)) box.picture = std::move(r.value());
            }
            // Without this the box would have nobody to answer it. The cast relies on each window
            // opened under this desktop being a Dialog.
            static_cast<Dialog&>(w).endDialog(1);
        }
        OpenedBox box;
    } camera;
    setDesktop(&camera);
    messageBox(request);
    // The desktop is held by pointer and camera is local, so it has to be taken out before the
    // function returns.
    setDesktop(nullptr);
    return std::move(camera.box);
}

// Wrapping may drop blanks and line breaks where a line ends, so texts are compared by their other
// characters.
std::string withoutBlanks(std::string s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
    return s;
}

TEST(MessageBoxLayout, TheTextWrapsAtWordsAndTheBoxHoldsAllOfIt) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"Setup's newer-file question",
         "The file F:/SRV/Corvid32/CORVID.EXE on the server is newer than the file that we are about to copy.  Do "
         "you want to copy it anyway?"},
        {"a word longer than a line", "Path: " + std::string(120, 'x') + " ends here."},
        {"its own line breaks", "First line\r\nsecond line\rthird line\n\nafter a blank line"},
        {"short", "Done."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenedBox box = open({c.text, "File Copy", MessageIcon::Question, MessageButtons::YesNo, 0});
        ASSERT_EQ(box.shown, c.text);
        // Wraps the text again with the control's own font and width, which gives the lines that
        // have to fit its height.
        const auto lines = wrapLines(box.shown, box.font, box.text.width());
        EXPECT_LE(static_cast<int>(lines.size()) * lineHeight(box.font), box.text.height()) << "no line is cut off";
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(textExtent(box.font, line).cx, box.text.width()) << line;
            joined += line;
        }
        EXPECT_EQ(withoutBlanks(joined), withoutBlanks(c.text)) << "every word shows";
        EXPECT_GE(box.text.left, 0);
        EXPECT_LE(box.text.right, box.client.width()) << "the text is inside the box";
        ASSERT_EQ(box.buttons.size(), 2u);
        for (const Rect& b : box.buttons) {
            EXPECT_GE(b.top, box.text.bottom) << "the buttons are under the text";
            EXPECT_LE(b.bottom, box.client.height());
        }
        EXPECT_LE(box.client.width(), 480) << "the box fits a 640 x 480 screen";
    }
}

TEST(MessageBoxLayout, AnAmpersandInTheTextShowsAsItself) {
    const std::string text = "Please enter the host user ID & password: R&D";
    const OpenedBox box = open({text, "Login", MessageIcon::None, MessageButtons::Ok, 0});
    ASSERT_GT(box.picture.width(), 0);
    Canvas expected(box.picture.width(), box.picture.height());
    // Drawn as a single line from the top left corner, so the comparison holds only while the text
    // fits on one line of the control.
    expected.drawText(0, 0, text, box.font, colors::WindowText);
    EXPECT_TRUE(box.picture.rgb() == expected.rgb()) << "the text as it is, no letter underlined";
}

}  // namespace
}  // namespace plat
