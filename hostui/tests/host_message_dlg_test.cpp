/*
 * Checks the host message dialog in two ways. Open shows it on a desktop that records its controls
 * and picture and closes it at once, which serves the layout, content and golden image tests. Run
 * shows it on a scripted desktop that presses keys and buttons, while a fake engine notes each
 * inquiry call with the dialog's state at that moment. The engine must be told which dialog is up
 * before Show and must forget it afterwards, since it keeps a plain pointer.
 */
#include "hostui_golden.h"
#include "hostui/host_message_dlg.h"

#include "hostui/account_display.h"
#include "message_text_control.h"
#include "platform/paint/canvas.h"
#include "platform/loop/keys.h"
#include "platform/paint/png_writer.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace marten {
namespace {

// Records what the dialog asks of the engine, and whether the dialog had
// been told to end (and was still up) when it asked.
class FakeEngine : public CHostDialogEngine {
public:
    // The calls in the order they came, each with the dialog's state appended when a dialog is
    // known.
    std::vector<std::string> calls;
    bool reentry = false;
    // Not owned. While it is null, calls are noted by name alone.
    const plat::Dialog* dialog = nullptr;

    void Inquire(bool bInTransaction, bool bAsk) override {
        Note("Inquire(" + Flag(bInTransaction) + "," + Flag(bAsk) + ")");
    }
    void InstantInquiry(bool bResend) override { Note("InstantInquiry(" + Flag(bResend) + ")"); }
    void MarkNextPage() override { Note("MarkNextPage"); }
    bool IsReentry() const override { return reentry; }
    char TellerAuthority() const override { return '0'; }
    std::string TellerID() const override { return "0001"; }
    void SetOverrideID(std::string_view) override {}
    std::optional<std::int32_t> VerifyOverride(const std::string&, const std::string&) override { return {}; }

private:
    static std::string Flag(bool b) { return b ? "TRUE" : "FALSE"; }
    void Note(std::string call) {
        // The end code tells whether the dialog had already been told to close, and visible()
        // whether it was still on the screen. Both can hold at once, as in "Inquire(FALSE,TRUE)
        // after end, still up".
        if (dialog) {
            call += dialog->endCode() == plat::kIdOk ? " after end" : " before end";
            if (dialog->visible()) call += ", still up";
        }
        calls.push_back(std::move(call));
    }
};

// Brings the text to the fixed length of a host message: shorter text is filled with blanks,
// longer text would be cut. "HELLO~E" thus keeps its place at the front with blanks behind it.
std::string Message(std::string text) {
    text.resize(kMessageTextChars, ' ');
    return text;
}

// The defaults describe a plain page with more to follow, outside a transaction, with the Inquiry
// button shown.
struct Settings {
    bool lastPage = false;
    bool instant = false;
    bool hideInquiry = false;
    bool inTransaction = false;
    std::string caption;
    std::string account = "0000000000123456";
};

// The dialog with a smaller page font: its text is narrower than the button row.
class NarrowTextDlg : public CHostMessageDlg {
public:
    using CHostMessageDlg::CHostMessageDlg;

protected:
    // The layout measures its page by this font, so overriding it is enough to get a narrow text.
    plat::FontSpec PageFont() const override { return {"Courier", 5}; }
};

// What was seen of the dialog, keyed by control ID. It is a copy, as the controls are gone by the
// time a test looks at it.
struct Opened {
    std::map<int, plat::Rect> rects;
    std::map<int, bool> visible, enabled;
    std::map<int, std::string> texts;
    plat::Rect client;
    std::string caption;
    plat::Canvas picture{1, 1};
};

// Opens the dialog, looks at it as it shows, and closes it.
template <class Dlg = CHostMessageDlg>
Opened Open(const std::string& text, const Settings& s = {}) {
    // A desktop that looks at the dialog at the moment it opens. Closing it from there lets Show
    // return without a script.
    struct Camera : plat::HeadlessDesktop {
        Camera() : HeadlessDesktop({}, nullptr) {}
        void windowOpened(plat::Window& w) override {
            seen.client = w.rect();
            seen.caption = w.text();
            for (plat::Window* c : w.children()) {
                seen.rects[c->controlId()] = c->rect();
                seen.visible[c->controlId()] = c->visible();
                seen.enabled[c->controlId()] = c->enabled();
                seen.texts[c->controlId()] = c->text();
            }
            // If rendering fails, the picture stays at its initial 1 x 1.
            if (auto r = render(w)) seen.picture = std::move(r.value());
            // The cast holds because the dialog is the one window that Open brings up on this
            // desktop.
            static_cast<plat::Dialog&>(w).endDialog(plat::kIdCancel);
        }
        Opened seen;
    } camera;
    // The desktop must be in place before the dialog is made. The inner block then destroys the
    // dialog before the desktop is taken away again.
    plat::setDesktop(&camera);
    FakeEngine engine;
    {
        Dlg dlg(engine, ShownReply{'A', s.lastPage, text});
        dlg.SetCaption(s.caption);
        dlg.SetAccountText(s.account);
        dlg.SetInstantInquiry(s.instant);
        dlg.SetHideInquiry(s.hideInquiry);
        dlg.Show();
    }
    plat::setDesktop(nullptr);
    // Showing the dialog and cancelling it must not reach the engine, whichever settings are used.
    EXPECT_TRUE(engine.calls.empty());
    return std::move(camera.seen);
}

// The Finished button carries the standard OK ID, so its result is that of OK.
constexpr int kFinished = plat::kIdOk;
constexpr int kNext = CHostMessageDlg::kNextPageButton;
constexpr int kInquiry = CHostMessageDlg::kInquiryButton;
constexpr int kText = CHostMessageDlg::kMessageText;

TEST(HostMessageDlgLayout, TheTextIsOneRowWideAndTheButtonsFollowIt) {
    // The template in pixels ("MS Sans Serif" 8 pt: x * 6 / 4, y * 13 / 8):
    // the text at (7, 37); the buttons 22 high at x 9 (Finished), 100 (Prev
    // Page), 192 (Next Page), 283 (Inquiry, to 373); the client 474 wide.
    // The frame adds 6 across and 24 down to the client.
    struct Case {
        const char* name;
        bool narrowFont;
        Settings settings;
        plat::Rect text;
        int finished, next, inquiry;   // left edges; inquiry -1 when not shown
        int top;                       // the buttons' top
        int clientWidth, clientHeight;
    };
    Settings instant;
    instant.instant = true;
    Settings hidden;
    hidden.hideInquiry = true;
    // The page's measures: 62 characters of Courier (Liberation Mono) and its line.
    const int wide = plat::textExtent({"Courier", 10}, std::string(62, 'x')).cx;
    const int narrow = plat::textExtent({"Courier", 5}, std::string(62, 'x')).cx;
    const int tall = plat::lineHeight({"Courier", 10}) + 2, low = plat::lineHeight({"Courier", 5}) + 2;
    // The buttons start 15 pixels below the text, whose top is at 37.
    const int top = 37 + tall + 15, lowTop = 37 + low + 15;
    // The row (100 to 373) is centred under a wider text: offset 7 + width/2 - 136 - 100.
    const int offset = 7 + wide / 2 - 136 - 100;
    // Finished and Next Page only (100 to 282).
    const int shortOffset = 7 + wide / 2 - 91 - 100;
    // The client size follows from what lies furthest out: the wide text or the row's right end
    // plus 15, less the frame's 6, and the buttons' bottom plus 45, less the 24 of frame and
    // caption.
    const std::vector<Case> cases = {
        {"wide", false, {}, {7, 37, 7 + wide, 37 + tall}, 100 + offset, 192 + offset, 283 + offset, top,
         7 + wide + 15 - 6, top + 22 + 45 - 24},
        {"wide, instant inquiry", false, instant, {7, 37, 7 + wide, 37 + tall}, 100 + shortOffset,
         192 + shortOffset, -1, top, 7 + wide + 15 - 6, top + 22 + 45 - 24},
        // Inquiry hidden after the layout: the row keeps the place it had.
        {"wide, inquiry hidden", false, hidden, {7, 37, 7 + wide, 37 + tall}, 100 + offset, 192 + offset, -1, top,
         7 + wide + 15 - 6, top + 22 + 45 - 24},
        // Courier 5 pt, narrower than the row (273): the text is centred in
        // the client, at (474 - 273) / 2 = 100; the buttons stay.
        {"narrow", true, {}, {100, 37, 100 + narrow, 37 + low}, 100, 192, 283, lowTop, 373 + 15 - 6,
         lowTop + 22 + 45 - 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Message("HELLO~E");
        // The font is fixed by the dialog's class, so the narrow case needs another template
        // argument and not another setting.
        const auto shown = c.narrowFont ? Open<NarrowTextDlg>(text, c.settings) : Open(text, c.settings);
        EXPECT_EQ(shown.rects.at(kText), c.text);
        EXPECT_EQ(shown.rects.at(kFinished), (plat::Rect{c.finished, c.top, c.finished + 90, c.top + 22}));
        EXPECT_EQ(shown.rects.at(kNext), (plat::Rect{c.next, c.top, c.next + 90, c.top + 22}));
        EXPECT_EQ(shown.visible.at(kInquiry), c.inquiry >= 0);
        // A button that is not shown has no expected place, so its rectangle is left unchecked.
        if (c.inquiry >= 0) {
            EXPECT_EQ(shown.rects.at(kInquiry), (plat::Rect{c.inquiry, c.top, c.inquiry + 90, c.top + 22}));
        }
        EXPECT_FALSE(shown.visible.at(CHostMessageDlg::kPrevPageButton));
        EXPECT_FALSE(shown.visible.at(CHostMessageDlg::kPrintButton));
        EXPECT_EQ(shown.client.width(), c.clientWidth);
        EXPECT_EQ(shown.client.height(), c.clientHeight);
    }
}

TEST(HostMessageDlgLayout, TheControlIsAsHighAsTheLinesThePageHas) {
    struct Case { std::string text; int width, height; };
    // As wide as the page's row (62 characters; 60 for a page of unknown
    // format), as high as its lines plus 2.
    auto width = [](int n) { return plat::textExtent({"Courier", 10}, std::string(n, 'x')).cx; };
    const int line = plat::lineHeight({"Courier", 10});
    // One short line gives one row. With 60 message characters to a row, 61 of them need a second
    // one. The third text has a single letter to show and is still three rows high. An empty
    // message gets the six rows and 60 columns of the unknown format notice.
    for (const Case& c : {Case{"HELLO~E", width(62), line + 2}, Case{std::string(61, 'x') + "~E", width(62), 2 * line + 2},
                          Case{"~C0305Z~E", width(62), 3 * line + 2}, Case{"", width(60), 6 * line + 2}}) {
        SCOPED_TRACE(c.text);
        const auto shown = Open(Message(c.text));
        EXPECT_EQ(shown.rects.at(kText).width(), c.width);
        EXPECT_EQ(shown.rects.at(kText).height(), c.height);
    }
}

TEST(HostMessageDlgShown, TheOpenersSettingsShow) {
    Settings s;
    s.caption = "Balance Inquiry";
    // The dash and the trailing blanks go and zeros fill the front: "12-3456" becomes the 16
    // digits expected below.
    s.account = AccountDisplayForm("12-3456         ");
    auto shown = Open(Message("HELLO~E"), s);
    EXPECT_EQ(shown.caption, "Balance Inquiry");
    EXPECT_EQ(shown.texts.at(CHostMessageDlg::kAccountEdit), "0000000000123456");
    EXPECT_FALSE(shown.enabled.at(CHostMessageDlg::kAccountEdit));
    EXPECT_TRUE(shown.enabled.at(kNext)) << "more pages follow";
    // The first row is a blank margin, five letters and 56 blanks, 62 characters together. Blanks
    // fill the rest up to 2099.
    EXPECT_EQ(shown.texts.at(kText), " HELLO" + std::string(56, ' ') + std::string(2099 - 62, ' '));

    // An empty caption falls back to the dialog's own title.
    s.caption.clear();
    s.lastPage = true;
    shown = Open(Message(""), s);
    EXPECT_EQ(shown.caption, "Host Message");
    EXPECT_FALSE(shown.enabled.at(kNext)) << "the page marker says 'L'";
    // A message of blanks alone has no readable format, so the notice takes the place of the page.
    EXPECT_EQ(shown.texts.at(kText), std::string(kUnknownMessageFormat) + std::string(21, ' '));
}

TEST(HostMessageDlgShown, ThePageIsWhiteOnBlackInItsRows) {
    // Row 1 starts in column 1 of its row: a word wrap would have moved it to column 0.
    const auto shown = Open(Message(std::string(60, '-') + "|~E"));
    const plat::Canvas& p = shown.picture;
    const plat::Rect t = shown.rects.at(kText);
    // Control rectangles count from the client area but the picture includes the window's frame,
    // hence the 3 and 18. A text at (7, 37) starts at (10, 58) in the picture.
    const int x0 = t.left + 3, y0 = t.top + 3 + 18;   // frame and caption
    bool white = false;
    // The checks take a character cell as 8 x 16 pixels, so column 1 of row 0 is x0 + 8 to x0 +
    // 15. One white pixel there is enough.
    for (int y = y0; y < y0 + 16; ++y)
        for (int x = x0 + 8; x < x0 + 16; ++x) white = white || p.pixel(x, y) == plat::Color{0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(white) << "row 0's text";
    EXPECT_EQ(p.pixel(x0 + 2, y0 + 2), (plat::Color{0, 0, 0})) << "column 0 is a black margin";
    // The 60 dashes fill row 0 and push the bar to row 1. White pixels are counted in columns 0
    // and 1 of that row to see where the bar went.
    int rowOneInk = 0, rowOneMargin = 0;
    for (int y = y0 + 16; y < y0 + 32; ++y) {
        for (int x = x0; x < x0 + 8; ++x) rowOneMargin += p.pixel(x, y) == plat::Color{0xFF, 0xFF, 0xFF};
        for (int x = x0 + 8; x < x0 + 16; ++x) rowOneInk += p.pixel(x, y) == plat::Color{0xFF, 0xFF, 0xFF};
    }
    EXPECT_EQ(rowOneMargin, 0);
    EXPECT_GT(rowOneInk, 0) << "the '|' in column 1 of row 1";
}

class HostMessageDlgTest : public plat::testing::ScriptedDesktopTest {
protected:
    // Shows the dialog under the given script lines and returns its result. The script waits for
    // the caption "Host Message", so the dialog is left with its default title.
    int Run(const char* actions, const Settings& s = {}) {
        script((std::string("on caption \"Host Message\"\n") + actions).c_str());
        CHostMessageDlg dlg(engine, ShownReply{'A', s.lastPage, text});
        // Has to be set before Show, because the calls to be noted come while Show runs.
        engine.dialog = &dlg;
        dlg.SetInTransaction(s.inTransaction);
        dlg.SetInstantInquiry(s.instant);
        dlg.SetHideInquiry(s.hideInquiry);
        const int result = dlg.Show();
        // Read while the dialog object still exists, so that a key passed on later, when it is
        // destroyed, is not in this list.
        keysWhileUp = desk->keysToMainWindow();
        // The dialog ends with this function, so the engine must not keep its address.
        engine.dialog = nullptr;
        return result;
    }

    // Shared by the runs of one test, so tests with several cases clear its calls in between.
    FakeEngine engine;
    std::string text = Message("HELLO~E");
    std::vector<std::uint32_t> keysWhileUp;
};

TEST_F(HostMessageDlgTest, EachButtonEndsTheDialogThenCallsTheEngine) {
    struct Case {
        const char* actions;
        Settings settings;
        std::vector<std::string> calls;
    };
    Settings instant, inTransaction;
    instant.instant = true;
    inTransaction.inTransaction = true;
    // Finished and Enter close without asking for anything. Next Page marks the page first and
    // asks for it once the dialog has been told to end. Inquiry passes on whether a transaction is
    // open, with TRUE as the second argument.
    const std::vector<Case> cases = {
        {"  press \"Finished\"\n", {}, {}},
        {"  key Enter\n", {}, {}},
        {"  press \"Next Page\"\n", {}, {"MarkNextPage before end, still up", "Inquire(FALSE,FALSE) after end, still up"}},
        {"  press \"Next Page\"\n", instant,
         {"MarkNextPage before end, still up", "InstantInquiry(TRUE) after end, still up"}},
        {"  press \"Inquiry\"\n", {}, {"Inquire(FALSE,TRUE) after end, still up"}},
        {"  press \"Inquiry\"\n", inTransaction, {"Inquire(TRUE,TRUE) after end, still up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        engine.calls.clear();
        // The result is OK for each button, so it cannot tell a caller which one was pressed; the
        // engine's calls do.
        EXPECT_EQ(Run(c.actions, c.settings), plat::kIdOk);
        EXPECT_EQ(engine.calls, c.calls);
    }
}

TEST_F(HostMessageDlgTest, EscapeIsFinishedOutsideAReentryAndGoesToTheMainWindowAfterOne) {
    for (const bool reentry : {false, true}) {
        SCOPED_TRACE(reentry);
        engine.reentry = reentry;
        engine.calls.clear();
        // In a reentry Escape cancels, otherwise it counts as Finished and gives OK.
        EXPECT_EQ(Run("  key Escape\n"), reentry ? plat::kIdCancel : plat::kIdOk);
        EXPECT_TRUE(keysWhileUp.empty()) << "nothing while the dialog is there";
        // Run has returned and its dialog is destroyed, so the key that was missing before may be
        // there now.
        EXPECT_EQ(desk->keysToMainWindow(), reentry ? std::vector<std::uint32_t>{plat::vk::Escape}
                                                    : std::vector<std::uint32_t>{});
        EXPECT_TRUE(engine.calls.empty());
        if (reentry) {
            const std::string shown = transcriptText();
            const auto closed = shown.find("\"event\":\"close\"");
            const auto key = shown.find("\"event\":\"key-to-main-window\",\"key\":\"Escape\"");
            ASSERT_NE(key, std::string::npos) << shown;
            // The window must close before the key is sent on. Had no close been found, its
            // position would be npos, the largest value, and this would fail as well.
            EXPECT_LT(closed, key) << shown;
            // The search goes on 30 characters further, which is past the name of the event just
            // found, so a match would be a second key.
            EXPECT_EQ(shown.find("key-to-main-window", key + 30), std::string::npos) << "one Escape";
        }
    }
}

TEST_F(HostMessageDlgTest, ADisabledNextPageAndAHiddenInquiryDoNothing) {
    script("on caption \"Host Message\"\n  key Escape\n");
    // TRUE marks the last page, which disables Next Page.
    CHostMessageDlg dlg(engine, ShownReply{'A', true, text});
    dlg.SetHideInquiry(true);
    // Commands as a stray message would bring them.
    plat::messageLoop().post({dlg.handle(), plat::msg::Command, CHostMessageDlg::kNextPageButton, 0});
    // Posted before Show, the commands wait in the queue until the dialog's loop takes them up.
    // They bypass the buttons, so the handlers themselves have to refuse.
    plat::messageLoop().post({dlg.handle(), plat::msg::Command, CHostMessageDlg::kInquiryButton, 0});
    // OK is the result of the script's Escape, but a button that worked would give it too, so the
    // empty call list is what settles the test.
    EXPECT_EQ(dlg.Show(), plat::kIdOk);
    EXPECT_TRUE(engine.calls.empty());
}

// With CORVID_UPDATE_GOLDEN=1 the pictures become the golden images.
void ExpectGolden(const plat::Canvas& picture, const std::string& name) {
    // The pictures are named without an ending, which is added here.
    testing::CompareWithGolden(picture, name + ".png");
}

TEST(HostMessageDlgPicture, AWideDialogLooksAsItsGoldenImage) {
    // Covers several positioned texts, an amount with a trailing minus, and an ampersand that must
    // appear as typed.
    Settings s;
    s.caption = "Balance Inquiry";
    ExpectGolden(Open(Message("Account 0000000000123456 ~C0302Balance    4,235.56-"
                              "~C0402Available  1,000.00~C0602Holds: 2 & no stops~E"),
                      s)
                     .picture,
                 "host_message_wide");
}

TEST(HostMessageDlgPicture, ANarrowDialogLooksAsItsGoldenImage) {
    Settings s;
    // The last page, so that the picture also shows a disabled Next Page button.
    s.lastPage = true;
    ExpectGolden(Open<NarrowTextDlg>(Message("Signon Complete ~E"), s).picture, "host_message_narrow");
}

}  // namespace
}  // namespace marten
