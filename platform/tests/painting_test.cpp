/*
 * Checks the painting code from text layout up to whole windows, mostly by comparing pixels. The
 * first tests call the line breaker, the canvas and the PNG writer directly. The golden image
 * tests run a dialog or message box under a scripted headless desktop, which writes snapshots into
 * a scratch directory, and then read the first one back. The control tests skip the desktop: they
 * render a window straight to a canvas and compare it with a second rendering. The clock, the
 * desktop and the focus are process-wide pointers, so a test that sets one has to clear it before
 * the object it points to goes away.
 */
#include "platform/ui/window_render.h"

#include "platform/base/clock.h"
#include "platform/ui/dialog.h"
#include "platform/headless/headless_desktop.h"
#include "platform/ui/message_box.h"
#include "platform/paint/png_writer.h"

#include "golden_image.h"
#include "text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace plat {
namespace {

namespace fs = std::filesystem;

// Owns a fresh directory for one test and deletes it with its contents at the end, so files from
// one run cannot be counted in another.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp writes the unique suffix over the six X's in place, so the name has to be a
        // writable array and not a pointer to a literal.
        char name[] = "/tmp/corvid-paint-XXXXXX";
        path = mkdtemp(name);
    }
    ~ScratchDir() { fs::remove_all(path); }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path)) names.push_back(e.path().filename().string());
        // The order of a directory iterator is unspecified. Snapshot names start with a
        // zero-padded number, so sorting them by name gives the order in which they were taken,
        // and files()[0] is the opening picture.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string path;
};

// --- Text layout ---------------------------------------------------------------

TEST(TextLayout, LinesBreakAtNewlinesAndWrapAtTheLastBlankThatFits) {
    using Lines = std::vector<std::string>;
    // The widths 7 and 8 pin the edge of the fit: "one two" is exactly 7 characters and must not
    // be broken early, and with 8 columns the blank after it would still fit but is dropped at the
    // break. An empty text still yields one empty line, and "\r\n" counts as a single break.
    const struct {
        const char* text;
        int columns;
        Lines lines;
    } cases[] = {
        {"", 10, {""}},
        {"short", 10, {"short"}},
        {"\n  Reading", 20, {"", "  Reading"}},
        {"one\r\ntwo", 10, {"one", "two"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 8, {"one two", "three"}},
        {"one    two", 5, {"one", "two"}},          // the blanks at a break go
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // a word wider than the line is cut
        {"  abcdefgh", 4, {"  ab", "cdef", "gh"}},  // leading blanks are no place to break
        {"after\xA0" "6 seconds.", 8, {"after\xA0" "6", "seconds."}},   // a no-break space holds
        {"a\n\nb", 3, {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrapLines(c.text, c.columns), c.lines) << c.text << " in " << c.columns;
}

// The underline is an index into the shown text, not the source: "Pre&v Page" gives 3. In "&&&Yes"
// the first two ampersands make one literal "&" and the third marks the "Y", now at index 1. Of
// several marks the first wins, though the later ones are removed too, and a mark at the very end
// has nothing to underline.
TEST(TextLayout, AnAmpersandMarksTheCharacterToUnderline) {
    const struct {
        const char* text;
        const char* shown;
        std::optional<std::size_t> underline;
    } cases[] = {
        {"&Quit", "Quit", 0},        {"Pre&v Page", "Prev Page", 3}, {"A && B", "A & B", std::nullopt},
        {"&&&Yes", "&Yes", 1},       {"end&", "end", std::nullopt},  {"&a&b", "ab", 0},
        {"OK", "OK", std::nullopt},
    };
    for (const auto& c : cases) {
        MnemonicText t = parseMnemonic(c.text);
        EXPECT_EQ(t.text, c.shown) << c.text;
        EXPECT_EQ(t.underline, c.underline) << c.text;
    }
}

// --- The canvas ------------------------------------------------------------------

constexpr Color kRed{0xFF, 0, 0};

TEST(Canvas, DrawingIsClippedToTheScopeAndTheCanvas) {
    Canvas canvas(10, 10, colors::Window);
    {
        // The rectangle is left, top, right, bottom with the last two exclusive, so the scope
        // covers columns and rows 2 to 5. Drawing inside it counts from its corner, and the end of
        // the block lifts the clipping again.
        ClipScope inner(canvas, {2, 2, 6, 6});
        canvas.fillRect({-5, -5, 50, 50}, kRed);   // local coordinates: only the scope's 4 × 4 is painted
        // A nested scope is placed relative to the outer one, so its origin is canvas (2 + 3, 2 +
        // 3) = (5, 5). Its size of 97 is cut down by the outer scope, which leaves the single
        // pixel (5, 5) to draw on.
        ClipScope nested(canvas, {3, 3, 100, 100});
        canvas.setPixel(0, 0, colors::DarkShadow);   // canvas (5, 5)
        canvas.setPixel(1, 0, colors::DarkShadow);   // canvas (6, 5): outside the outer scope
    }
    canvas.setPixel(-1, 0, kRed);
    // In a row-by-row buffer 10 wide, column 10 of row 0 would be the first pixel of row 1. The
    // count below runs over the whole canvas, so a write that wrapped round like that would show
    // up as an extra red pixel.
    canvas.setPixel(10, 0, kRed);
    int red = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) red += canvas.pixel(x, y) == kRed;
    // The fill paints 4 × 4 = 16 pixels and the dark pixel at (5, 5) covers one of them, which
    // leaves 15.
    EXPECT_EQ(red, 15);
    EXPECT_EQ(canvas.pixel(2, 2), kRed);
    EXPECT_EQ(canvas.pixel(6, 6), colors::Window);
    EXPECT_EQ(canvas.pixel(5, 5), colors::DarkShadow);
    EXPECT_EQ(canvas.pixel(6, 5), colors::Window);
}

TEST(Canvas, TextMovesByEachGlyphsAdvanceAndUnderlinesBelowTheBaseline) {
    // '#' is a solid 2 × 2 standing on the baseline, one pixel in, 4 wide;
    // a blank is 2 wide; the baseline is 2 rows down, 2 rows below it.
    RasterFont font;
    font.ascent = 2;
    font.descent = 2;
    // The advance is in 64ths of a pixel, so 4 * 64 moves the pen 4 pixels, more than the 2 pixels
    // of ink.
    font.glyphs['#'] = {1, 2, 2, 2, 4 * 64, {1, 1, 1, 1}};
    font.glyphs[' '] = {0, 0, 0, 0, 2 * 64, {}};
    Canvas canvas(12, 4, colors::Window);
    // The last argument is the index of the character to underline, here the second "#". The pen
    // stands at 0 for the first "#", at 4 for the blank and at 6 for the second "#", whose ink
    // therefore falls on columns 7 and 8 and whose underline covers columns 6 to 9 of row 3.
    canvas.drawText(0, 0, "# #", font, colors::WindowText, 2);
    std::string rows;
    for (int y = 0; y < 4; ++y, rows += '|')
        for (int x = 0; x < 12; ++x) rows += canvas.pixel(x, y) == colors::WindowText ? '#' : '.';
    // The underline runs under the whole advance of its character.
    EXPECT_EQ(rows, ".##....##...|.##....##...|............|......####..|");
}

TEST(Canvas, AnEllipseFillsItsBoxSymmetrically) {
    // Both sides are odd, so there is one exact centre pixel, (4, 2), and the mirror of column x
    // is 8 - x and that of row y is 4 - y.
    Canvas canvas(9, 5, colors::Window);
    canvas.fillEllipse({0, 0, 9, 5}, kRed);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(canvas.pixel(x, y), canvas.pixel(8 - x, y)) << x << "," << y;
            EXPECT_EQ(canvas.pixel(x, y), canvas.pixel(x, 4 - y)) << x << "," << y;
        }
    EXPECT_EQ(canvas.pixel(4, 2), kRed);
    EXPECT_EQ(canvas.pixel(0, 0), colors::Window);
}

TEST(Png, AWrittenImageReadsBackPixelForPixel) {
    ScratchDir dir;
    Canvas canvas(7, 3, colors::Face);
    canvas.setPixel(6, 2, kRed);
    // Three different channel values, so that swapped channels would not read back equal. The
    // pixel at (6, 2) above is the last of the image and would catch a lost final row or column.
    canvas.setPixel(0, 1, {1, 2, 3});
    const std::string path = dir.path + "/image.png";
    auto written = writePng(canvas, path);
    // The assertion has to stop the test here, because reading back makes sense only once the file
    // exists; the one after readPng likewise guards the calls to value().
    ASSERT_TRUE(written) << written.error().message;
    auto read = readPng(path);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read.value().width(), 7);
    EXPECT_EQ(read.value().rgb(), canvas.rgb());
    EXPECT_EQ(dir.files(), std::vector<std::string>{"image.png"}) << "no partial file stays behind";
}

TEST(Png, AnImageThatCannotBeWrittenSaysWhere) {
    auto missing = writePng(Canvas(2, 2), "/nonexistent/dir/x.png");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("/nonexistent/dir/x.png"), std::string::npos);
    // One side of zero is enough to make an image empty. The target is in a directory that exists,
    // so the refusal comes from the size and not from the path.
    auto empty = writePng(Canvas(0, 5), "/tmp/never.png");
    ASSERT_FALSE(empty);
    EXPECT_NE(empty.error().message.find("empty"), std::string::npos);
}

// --- Controls ----------------------------------------------------------------------

// A dialog of the host name dialog's shape: an edit, OK (default), Cancel and a prompt.
DialogTemplate hostNameTemplate() {
    DialogTemplate t;
    t.caption = "Telnet Communications - Identify Host";
    // Sizes are in dialog units, a quarter of a 6-pixel width and an eighth of a 13-pixel height,
    // rounded down: 263 * 6 / 4 = 394 and 66 * 13 / 8 = 107 pixels, the client area that the
    // golden image test expects.
    t.cx = 263;
    t.cy = 66;
    // The order matters to the snapshot test, which types without setting a focus first: the text
    // must land in the edit, and one Tab must then move on to OK. Ids shared with the tests are
    // 1000 for the edit and the two button ids; the prompt has -1 because it is not looked up.
    t.controls = {
        {WindowClass::Edit, 1000, "0.0.0.0", style::EditAutoScroll, 7, 7, 186, 14},
        {WindowClass::Button, kIdOk, "OK", style::DefaultButton, 206, 7, 50, 14},
        {WindowClass::Button, kIdCancel, "Cancel", 0, 206, 43, 50, 14},
        {WindowClass::Static, -1,
         "Enter the name or IP address of the host with which Corvid will communicate. If you don't know what this "
         "means, please see your system administrator.",
         0, 7, 32, 186, 25},
    };
    return t;
}

// The wait screen's shape: no caption, the host message, the icon and Quit.
DialogTemplate waitTemplate() {
    DialogTemplate t;
    // In pixels 218 * 6 / 4 = 327 by 74 * 13 / 8 = 120. The caption stays unset, which is why a
    // script has to find this dialog by its text.
    t.cx = 218;
    t.cy = 74;
    t.controls = {
        {WindowClass::Static, 1000, "\n       Reading from host...", 0, 39, 16, 161, 40},
        {WindowClass::Icon, -1, "130", 0, 11, 26, 20, 20},
        {WindowClass::Button, 1001, "&Quit", 0, 83, 59, 50, 14},
    };
    return t;
}

// The shape of Setup's Server Path window with its lists shown: a centred
// label in a font of its own, the path, a list of directories scrolled to
// its selection and focused, a drop-down list of drives, the buttons, and a
// centred status line in a large font.
DialogTemplate listTemplate() {
    DialogTemplate t;
    t.caption = "Server Path";
    t.cx = 220;
    t.cy = 130;
    // The combo box and the list box start without items, and the labels without fonts of their
    // own; the test fills them in by the ids 100, 102, 103 and 104, so a change of id here has to
    // be made there as well.
    t.controls = {
        {WindowClass::Static, 100, "Enter the path to the server\nand click OK to continue.", style::StaticCenter,
         10, 5, 200, 20},
        {WindowClass::Edit, 101, "F:\\SRV\\", 0, 10, 28, 140, 12},
        {WindowClass::ComboBox, 102, "", 0, 10, 44, 80, 50},
        {WindowClass::ListBox, 103, "", 0, 10, 60, 80, 40},
        {WindowClass::Button, kIdOk, "OK", style::DefaultButton, 160, 28, 50, 14},
        {WindowClass::Button, kIdCancel, "Cancel", 0, 160, 46, 50, 14},
        {WindowClass::Static, 104, "Files have been copied", style::StaticCenter, 10, 104, 200, 20},
    };
    return t;
}

// Runs a dialog under a headless desktop that snapshots into a scratch
// directory; `setUp` prepares the dialog as its opener would.
class PaintedDialog : public Dialog {
public:
    PaintedDialog(DialogTemplate t, std::function<void(PaintedDialog&)> setUp)
        : Dialog(std::move(t)), setUp_(std::move(setUp)) {}

protected:
    void onInitDialog() override {
        // The function may be empty, as when a test passes nullptr, and calling an empty
        // std::function throws.
        if (setUp_) setUp_(*this);
    }
    // Whichever command arrives ends the dialog with its id as the result. That is how a test
    // learns from runModal() which button the script pressed.
    void onCommand(int id) override { endDialog(id); }

private:
    std::function<void(PaintedDialog&)> setUp_;
};

// Gives each test a manual clock, a scratch directory and, once desktopWith() is called, a
// scripted desktop that snapshots into that directory.
class PaintingTest : public ::testing::Test {
protected:
    PaintingTest() { setClock(&clock); }
    ~PaintingTest() override {
        // The body of a destructor runs before the members are destroyed, so the global pointers
        // are cleared while the desktop and the clock they refer to still exist.
        setDesktop(nullptr);
        setClock(nullptr);
    }

    // Returns void because the ASSERT macros leave the function with a plain return. Call it
    // before opening a window, since a dialog runs on the desktop installed at that moment.
    void desktopWith(const char* script) {
        auto rules = parseUiScript(script);
        ASSERT_TRUE(rules) << rules.error().message;
        desk = std::make_unique<HeadlessDesktop>(std::move(rules.value()), nullptr);
        // Set before the desktop is installed, so that the very first window to open is already
        // captured.
        auto set = desk->setSnapshotDirectory(dir.path);
        ASSERT_TRUE(set) << set.error().message;
        setDesktop(desk.get());
    }

    // Reads a snapshot back as a canvas. A failed read is recorded with EXPECT, as a function with
    // a result cannot use ASSERT, and an empty canvas is returned so that the caller's comparisons
    // fail instead of touching a missing value.
    Canvas snapshot(const std::string& name) {
        auto image = readPng(dir.path + "/" + name);
        EXPECT_TRUE(image) << image.error().message;
        return image ? std::move(image.value()) : Canvas(0, 0);
    }

    // Members are destroyed in reverse order: the desktop goes first, then the directory it writes
    // to, then the clock.
    ManualClock clock;
    ScratchDir dir;
    std::unique_ptr<HeadlessDesktop> desk;
};

TEST_F(PaintingTest, TheHostNameDialogLooksAsItsGoldenImage) {
    // The rule matches part of a caption: "Identify Host" finds "Telnet Communications - Identify
    // Host". The script has to end the dialog, or runModal() would not come back with kIdCancel.
    desktopWith("on caption \"Identify Host\"\n  wait 10\n  press \"Cancel\"\n");
    PaintedDialog dialog(hostNameTemplate(), [](PaintedDialog& d) {
        auto* edit = d.controlAs<EditControl>(1000);
        // Selects the whole text and then gives the edit the focus; both are needed for the
        // highlight to appear in the picture, since an unfocused edit does not show its selection.
        edit->setSelection(0, edit->text().size());
        setFocus(edit);
    });
    EXPECT_EQ(dialog.runModal(), kIdCancel);
    const auto files = dir.files();
    ASSERT_FALSE(files.empty());
    ASSERT_NE(files[0].find("-open.png"), std::string::npos) << files[0];
    Canvas opened = snapshot(files[0]);
    // The client area is 394 × 107 pixels; the frame adds 3 a side and the caption 18.
    EXPECT_EQ(opened.width(), 400);
    EXPECT_EQ(opened.height(), 131);
    testing::expectGoldenImage(opened, "host_name_dialog");
}

TEST_F(PaintingTest, TheWaitScreenNotRespondingLooksAsItsGoldenImage) {
    // The rule looks for a text that the template does not contain. It matches because the setup
    // function replaces the message while the dialog is being initialised. "Quit" names the button
    // without the ampersand in its label.
    desktopWith("on text \"not responding\"\n  press \"Quit\"\n");
    PaintedDialog dialog(waitTemplate(), [](PaintedDialog& d) {
        // The literal is split after \xA0 because a hex escape takes in as many hex digits as
        // follow, and the "6" would become part of it.
        d.control(1000)->setText("      Host is not responding after\xA0" "6 seconds.\n\n      Press 'Q' to end retries "
                                 "and continue in\n                off-line mode.");
    });
    EXPECT_EQ(dialog.runModal(), 1001);
    const auto files = dir.files();
    ASSERT_EQ(files.size(), 1u) << "only the opening: pressing Quit ends the box";
    Canvas opened = snapshot(files[0]);
    EXPECT_EQ(opened.width(), 327 + 6) << "no caption: only the frame";
    EXPECT_EQ(opened.height(), 120 + 6);
    testing::expectGoldenImage(opened, "wait_screen");
}

TEST_F(PaintingTest, ADialogWithListsAndCentredLabelsLooksAsItsGoldenImage) {
    desktopWith("on caption \"Server Path\"\n  wait 10\n  press \"Cancel\"\n");
    PaintedDialog dialog(listTemplate(), [](PaintedDialog& d) {
        d.control(100)->setFont({"MS Sans Serif", 10});
        d.control(104)->setFont({"Times New Roman", 16});
        auto* drives = d.controlAs<ComboBoxControl>(102);
        for (const char* drive : {"a:", "c: [SYSTEM]", "f: [\\\\branch\\srv]"}) drives->addItem(drive);
        // Items are counted from zero, so this is the "f:" drive, the last of the three.
        drives->select(2);
        auto* dirs = d.controlAs<ListBoxControl>(103);
        dirs->setItems({"F:\\", "APPS", "Corvid32", "Dunlin", "Grebe", "Public", "SRV", "Users"});
        dirs->select(6);   // four rows show: the list scrolls to "Grebe" .. "SRV"
        setFocus(dirs);
    });
    EXPECT_EQ(dialog.runModal(), kIdCancel);
    const auto files = dir.files();
    ASSERT_FALSE(files.empty());
    Canvas opened = snapshot(files[0]);
    // 220 units are 330 pixels, and 3 pixels of frame on either side make 336.
    EXPECT_EQ(opened.width(), 220 * 6 / 4 + 6);
    testing::expectGoldenImage(opened, "list_dialog");
}

TEST_F(PaintingTest, AMessageBoxLooksAsItsGoldenImage) {
    // No rules at all: a box that no rule matches is answered with its first button, so the
    // request below yields Ok, and the Yes/No box in the next test yields Yes.
    desktopWith("");
    MessageBoxRequest request;
    request.text = "Couldn't connect to host 127.0.0.1:1\n\nError code = 10061 (WSAECONNREFUSED)";
    request.caption = "Plover";
    request.icon = MessageIcon::Stop;
    request.buttons = MessageButtons::OkCancel;
    EXPECT_EQ(messageBox(request), MessageResult::Ok);
    const auto files = dir.files();
    ASSERT_FALSE(files.empty());
    testing::expectGoldenImage(snapshot(files[0]), "message_box");
}

TEST_F(PaintingTest, ALongMessageWrapsInItsBoxAsItsGoldenImageShows) {
    desktopWith("");
    MessageBoxRequest request;
    request.text = "The file F:/SRV/Corvid32/CORVID.EXE on the server is newer than the file that we are about to "
                   "copy.  Do you want to copy it anyway?\n\nHost user ID & password stay as they are.";
    request.caption = "File Copy";
    request.icon = MessageIcon::Question;
    request.buttons = MessageButtons::YesNo;
    EXPECT_EQ(messageBox(request), MessageResult::Yes);
    const auto files = dir.files();
    ASSERT_FALSE(files.empty());
    testing::expectGoldenImage(snapshot(files[0]), "message_box_wrapped");
}

// The shapes of the comm dialogs, with the texts they show, keep every word.
TEST(DialogTextFit, TheHostNameAndWaitScreenTextsFitTheirControls) {
    const struct {
        const char* name;
        DialogTemplate t;
        const char* text;   // for control 1000, when not the template's
    } dialogs[] = {
        {"host name", hostNameTemplate(), nullptr},
        {"wait screen", waitTemplate(),
         "      Host is not responding after\xA0" "6 seconds.\n\n      Press 'Q' to end retries and continue in\n"
         "                off-line mode."},
    };
    for (const auto& d : dialogs) {
        // A new desktop for each case, so that its count of opened dialogs and its list of cut
        // texts start out empty.
        testing::FitCheckingDesktop desk;
        setDesktop(&desk);
        PaintedDialog dialog(d.t, [&](PaintedDialog& p) {
            if (d.text) p.control(1000)->setText(d.text);
        });
        dialog.runModal();
        // Has to come before the end of the loop body, where the desktop is destroyed while the
        // global pointer would still refer to it.
        setDesktop(nullptr);
        // Without this check the next one could pass for the wrong reason: the list of cut texts
        // is also empty when no dialog was opened.
        EXPECT_EQ(desk.opened, 1) << d.name;
        EXPECT_EQ(desk.cut, std::vector<std::string>{}) << d.name;
    }
}

// Paints one dialog's controls straight, without a modal run.
class ControlFaces : public ::testing::Test {
protected:
    // The focus may still be on one of the controls below, which are destroyed right after this
    // body has run.
    ~ControlFaces() override { setFocus(nullptr); }
    // Expects the rendering to succeed and returns the picture, or an empty canvas after a
    // recorded failure. A test that wants an error calls renderWindow() itself.
    Canvas render(const Window& w) {
        auto picture = renderWindow(w);
        EXPECT_TRUE(picture) << picture.error().message;
        return picture ? std::move(picture.value()) : Canvas(0, 0);
    }
    // A control alone, at its own size.
    Canvas face(const Window& control) { return render(control); }

    // Declared first because the controls take its address: it is built before them and outlives
    // them. Rectangles give left, top, right and bottom, so OK is 75 × 22 pixels and the three
    // edits are 100 × 21 each, which lets their pictures be compared byte for byte.
    Window top{WindowClass::Dialog, nullptr, 0, "Test", 0, {0, 0, 300, 100}};
    ButtonControl ok{&top, kIdOk, "OK", style::DefaultButton, {10, 10, 85, 32}};
    ButtonControl cancel{&top, kIdCancel, "&Cancel", 0, {10, 40, 85, 62}};
    EditControl plain{&top, 1000, 0, {100, 10, 200, 31}};
    EditControl password{&top, 1001, style::EditPassword, {100, 40, 200, 61}};
    EditControl amount{&top, 1002, style::EditMultiline | style::EditRight, {100, 70, 200, 91}};
};

// Samples the middle of the top edge and the middle of the left edge, for a 75 × 22 button the
// pixels (37, 0) and (0, 11). Bottom and right are no use here, as a plain button can be dark
// there too.
bool heavyFrame(const Canvas& button) {
    // The default button's outer ring is black all round; a plain button's top is lit.
    return button.pixel(button.width() / 2, 0) == colors::DarkShadow && button.pixel(0, button.height() / 2) == colors::DarkShadow;
}

TEST_F(ControlFaces, TheHeavyFrameIsOnTheDefaultButtonUntilAnotherButtonHasTheFocus) {
    EXPECT_TRUE(heavyFrame(face(ok)));
    EXPECT_FALSE(heavyFrame(face(cancel)));
    setFocus(&plain);   // the focus on an edit leaves it on the default button
    EXPECT_TRUE(heavyFrame(face(ok)));
    setFocus(&cancel);
    EXPECT_FALSE(heavyFrame(face(ok)));
    EXPECT_TRUE(heavyFrame(face(cancel)));
    // The focused button also shows the dotted focus frame.
    Canvas focused = face(cancel);
    setFocus(&ok);
    EXPECT_NE(focused.rgb(), face(cancel).rgb());
}

TEST_F(ControlFaces, APasswordEditShowsStarsAndNeverItsText) {
    password.setText("abc");
    plain.setText("***");
    EXPECT_EQ(face(password).rgb(), face(plain).rgb());
    // The second half of the proof: with its real text the plain edit must differ from the
    // password edit, so the equality above cannot come from two fields that show nothing.
    plain.setText("abc");
    EXPECT_NE(face(password).rgb(), face(plain).rgb());
}

TEST_F(ControlFaces, AFocusedEditShowsItsSelectionOrItsCaret) {
    plain.setText("0.0.0.0");
    const Canvas unfocused = face(plain);
    setFocus(&plain);
    plain.setSelection(0, 7);
    Canvas selected = face(plain);
    int highlighted = 0;
    // Counts highlighted pixels along the middle row. The glyph strokes crossing that row have
    // another colour and leave gaps, so the check asks for more than half the width of the text
    // and not for all of it.
    for (int x = 0; x < selected.width(); ++x) highlighted += selected.pixel(x, selected.height() / 2) == colors::Selection;
    EXPECT_GT(highlighted, textExtent(plain.font(), "0.0.0.0").cx / 2) << "the selection shows highlighted";
    // A selection whose ends are equal is empty and leaves just the caret, here behind the last of
    // the 7 characters.
    plain.setSelection(7, 7);
    const Canvas caret = face(plain);
    EXPECT_NE(caret.rgb(), unfocused.rgb()) << "the caret shows";
    EXPECT_NE(caret.rgb(), selected.rgb());
    setFocus(nullptr);
    EXPECT_EQ(face(plain).rgb(), unfocused.rgb()) << "no selection or caret without the focus";
}

// The first and last columns of a canvas that hold the colour.
std::pair<int, int> columnsOf(const Canvas& c, Color colour) {
    // The start values lie outside the canvas on either side, so a colour that does not occur
    // gives {width, -1}, with first greater than last.
    int first = c.width(), last = -1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixel(x, y) == colour) first = std::min(first, x), last = std::max(last, x);
    return {first, last};
}

TEST_F(ControlFaces, ARightAlignedFieldShowsItsTextCaretAndSelectionAtTheRight) {
    // The same text in a plain field and in an amount's: the ink moves right,
    // by the room left over, and the caret and the selection go with it.
    plain.setText("12.50");
    amount.setText("12.50");
    // Measured while neither field has the focus, because the caret is drawn in the text colour as
    // well and would be taken for ink.
    const auto [plainFirst, plainLast] = columnsOf(face(plain), colors::WindowText);
    const auto [amountFirst, amountLast] = columnsOf(face(amount), colors::WindowText);
    // The edge takes 3 pixels on either side, which leaves 100 - 6 = 94 for the text. Text flush
    // left and the same text flush right therefore lie 94 minus the text's width apart.
    const int room = amount.rect().width() - 6;
    const int ink = textExtent(amount.font(), "12.50").cx;
    EXPECT_LT(plainFirst, 6);
    EXPECT_EQ(amountFirst - plainFirst, room - ink);
    EXPECT_EQ(amountLast - plainLast, room - ink);
    setFocus(&amount);
    amount.setSelection(5, 5);
    EXPECT_GE(columnsOf(face(amount), colors::WindowText).second, amount.rect().width() - 5) << "the caret at the right";
    amount.setSelection(0, 5);
    const auto [selFirst, selLast] = columnsOf(face(amount), colors::Selection);
    // The highlight starts where the text does, at most a glyph's bearing before its ink.
    EXPECT_LE(selFirst, amountFirst);
    EXPECT_GE(selFirst, amountFirst - 2);
    EXPECT_LE(selLast, amount.rect().width() - 3);
    setFocus(nullptr);
}

TEST_F(ControlFaces, ALongTextScrollsSoThatTheCaretStaysInView) {
    setFocus(&plain);
    plain.setText(std::string(40, 'x') + "END");
    plain.setSelection(43, 43);
    Canvas atEnd = face(plain);
    // Both texts have 43 characters and differ in the last one alone. If the field showed the
    // start of the text, the two pictures would be equal.
    plain.setText(std::string(40, 'x') + "ENE");
    plain.setSelection(43, 43);
    EXPECT_NE(face(plain).rgb(), atEnd.rgb()) << "the end of the text is what shows";
}

TEST_F(ControlFaces, HiddenControlsAreNotPaintedAndDisabledOnesAreGrey) {
    const Canvas all = render(top);
    cancel.show(false);
    const Canvas withoutCancel = render(top);
    // The picture of the window includes its frame of 3 and its caption of 18, so the button's
    // client rows 40 to 61 are rows 61 to 82 here, and its columns 10 to 84 are columns 13 to 87.
    for (int y = 40 + 3 + 18; y < 62 + 3 + 18; ++y)
        for (int x = 10 + 3; x < 85 + 3; ++x)
            ASSERT_EQ(withoutCancel.pixel(x, y), colors::Face) << "a hidden button leaves the dialog's face, at " << x << "," << y;
    cancel.show(true);
    // Showing the button again must restore the picture exactly, so hiding it may leave no other
    // trace in the window.
    EXPECT_EQ(render(top).rgb(), all.rgb());
    const Canvas enabled = face(cancel);
    cancel.enable(false);
    const Canvas disabled = face(cancel);
    bool grey = false, black = false;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 3; x < disabled.width() - 3; ++x) {
            grey = grey || disabled.pixel(x, y) == colors::GrayText;
            // The outer rows and columns are left out because the button's frame has dark lines of
            // its own; inside them, black could only come from the label.
            black = black || (y > 2 && y < disabled.height() - 3 && disabled.pixel(x, y) == colors::WindowText);
        }
    EXPECT_TRUE(grey);
    EXPECT_FALSE(black) << "no black text on a disabled button";
    EXPECT_NE(enabled.rgb(), disabled.rgb());
}

TEST_F(ControlFaces, AStaticTextUnderlinesItsMarkedLetterOnTheLineWhereItWraps) {
    // "Account" wraps to the second line, whose "A" is marked.
    const FontSpec font = top.font();
    // One letter narrower than the whole text, so "Account" cannot stay on the first line, while
    // "Enter the" still fits there.
    const int width = textExtent(font, "Enter the Accoun").cx, line = lineHeight(font);
    const int a = textExtent(font, "A").cx;
    StaticControl marked(&top, 1, "Enter the &Account", {0, 0, width, 2 * line});
    StaticControl unmarked(&top, 2, "Enter the Account", {0, 0, width, 2 * line});
    const Canvas m = face(marked), u = face(unmarked);
    // Counts the pixels that differ between the two pictures within the given rows and columns,
    // the upper bounds excluded. The texts are the same but for the mark, so what differs is the
    // underline.
    auto differingRows = [&](int fromY, int toY, int fromX, int toX) {
        int n = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = fromX; x < toX; ++x) n += !(m.pixel(x, y) == u.pixel(x, y));
        return n;
    };
    EXPECT_EQ(differingRows(0, line, 0, width), 0) << "nothing on the first line";
    // The underline is one pixel high and as wide as the advance of "A", so exactly that many
    // pixels differ.
    EXPECT_EQ(differingRows(line, 2 * line, 0, a), a) << "a line under the first letter of the second";
    EXPECT_EQ(differingRows(line, 2 * line, a, width), 0);
}

TEST_F(ControlFaces, AStaticTextTakesTheColoursItsParentAnswersForIt) {
    // The parent answers for control 2 only, as a dialog answers for its message text.
    struct Parent : Window {
        Parent() : Window(WindowClass::Dialog, nullptr, 0, "", 0, {0, 0, 100, 40}) {}
        std::optional<ControlColors> controlColors(const Window& c) const override {
            // No value means that the parent has no opinion and the control keeps the system
            // colours; otherwise the first colour is the text's and the second the background's.
            if (c.controlId() != 2) return std::nullopt;
            return ControlColors{{0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}};
        }
    } parent;
    StaticControl plainText(&parent, 1, "WWW", {0, 0, 60, 13});
    StaticControl coloured(&parent, 2, "WWW", {0, 0, 60, 13});
    auto count = [](const Canvas& c, Color colour) {
        int n = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y) == colour;
        return n;
    };
    const Canvas p = face(plainText), c = face(coloured);
    EXPECT_EQ(count(p, colors::WindowText), count(c, {0xFF, 0xFF, 0xFF})) << "the same glyphs, in white";
    EXPECT_GT(count(c, {0xFF, 0xFF, 0xFF}), 0);
    // The control has 60 × 13 = 780 pixels, and the two colours together must account for the lot.
    // That also rules out blended shades at the edges of the glyphs.
    EXPECT_EQ(count(c, {0xFF, 0xFF, 0xFF}) + count(c, {0x00, 0x00, 0x00}), 60 * 13) << "on black";
    EXPECT_EQ(count(p, colors::Face) + count(p, colors::WindowText), 60 * 13) << "the other keeps the system colours";
}

TEST_F(ControlFaces, ATopLevelWindowHasItsFrameAndACaptionOnlyWhenItHasOne) {
    const Canvas captioned = render(top);
    EXPECT_EQ(captioned.width(), 306);
    EXPECT_EQ(captioned.height(), 100 + 6 + 18);
    EXPECT_EQ(captioned.pixel(10, 10), colors::Caption);
    // An empty text takes the caption away altogether, and the picture loses its 18 rows: 124
    // becomes 106.
    top.setText("");
    const Canvas bare = render(top);
    EXPECT_EQ(bare.height(), 106);
    EXPECT_EQ(bare.pixel(1, 1), colors::Highlight3d);
    EXPECT_EQ(bare.pixel(bare.width() - 1, bare.height() - 1), colors::DarkShadow);
    // A control renders alone, at its own size, without a frame.
    EXPECT_EQ(face(ok).width(), 75);
}

// Whether b's pixels in rows [y0, y1) are a's moved `shift` to the right, on the face.
bool shiftedBy(const Canvas& a, const Canvas& b, int shift, int y0, int y1) {
    // Compares column x of b with column x - shift of a. Where that falls outside a, b must show
    // the bare face: with a shift of 20, columns 0 to 19 are background and column 20 equals a's
    // column 0. Both canvases need at least y1 rows.
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < b.width(); ++x) {
            const int from = x - shift;
            const Color expected = from >= 0 && from < a.width() ? a.pixel(from, y) : colors::Face;
            if (!(b.pixel(x, y) == expected)) return false;
        }
    return true;
}

TEST_F(ControlFaces, ACentredOrRightAlignedStaticPlacesEachLineInItsWidth) {
    // Each line moves by the room its own width leaves; "&" takes no room.
    const FontSpec font = top.font();
    const int line = lineHeight(font), two = textExtent(font, "ab").cx, four = textExtent(font, "abcd").cx;
    const struct {
        std::uint32_t style;
        int first, second;   // how far each line moves from the left-aligned place
    } cases[] = {
        {style::StaticCenter, (60 - two) / 2, (60 - four) / 2},
        {style::StaticRight, 60 - two, 60 - four},
    };
    StaticControl left(&top, 1, "ab\na&bcd", {0, 0, 60, 2 * line});
    const Canvas l = face(left);
    for (const auto& c : cases) {
        StaticControl placed(&top, 2, "ab\na&bcd", {0, 0, 60, 2 * line}, WindowClass::Static, c.style);
        const Canvas p = face(placed);
        EXPECT_NE(l.rgb(), p.rgb()) << c.style;
        EXPECT_TRUE(shiftedBy(l, p, c.first, 0, line)) << c.style;
        EXPECT_TRUE(shiftedBy(l, p, c.second, line, 2 * line)) << c.style << ": the underline moves with its letter";
        // A line as wide as the control starts at its left edge.
        const int full = textExtent(font, "abcdefghij").cx;
        // With no room left over the shift is zero, so centred, right-aligned and left-aligned
        // text must all give the same picture.
        StaticControl wide(&top, 3, "abcdefghij", {0, 0, full, line}, WindowClass::Static, c.style);
        StaticControl wideLeft(&top, 4, "abcdefghij", {0, 0, full, line});
        EXPECT_EQ(face(wide).rgb(), face(wideLeft).rgb()) << c.style;
    }
}

TEST_F(ControlFaces, AListBoxHighlightsItsSelectionInTheRowsItShows) {
    // Three 13-pixel rows inside the 2-pixel edge; selecting 5 shows 3, 4 and 5.
    ListBoxControl list(&top, 5, {0, 0, 100, 4 + 3 * 13});
    list.setItems({"0", "1", "2", "3", "4", "5", "6"});
    // The list scrolls just far enough to bring the selection into its last row: the top becomes 5
    // - 3 + 1 = 3.
    list.select(5);
    const int rightOfText = 90;
    // Samples the middle of a row, at column 90, well to the right of the one-digit items, so it
    // sees the row's background and no ink. Row 2 is sampled at y = 2 + 26 + 6 = 34.
    auto rowColour = [&](const Canvas& c, int row) { return c.pixel(rightOfText, 2 + row * 13 + 6); };
    const Canvas selected = face(list);
    EXPECT_EQ(rowColour(selected, 0), colors::Window);
    EXPECT_EQ(rowColour(selected, 1), colors::Window);
    EXPECT_EQ(rowColour(selected, 2), colors::Selection);
    EXPECT_EQ(selected.pixel(0, 0), colors::Shadow) << "the sunken edge";
    list.select(3);   // already in view: no scrolling
    EXPECT_EQ(list.topIndex(), 3);
    EXPECT_EQ(rowColour(face(list), 0), colors::Selection);
    // Item 5 is still in view with the top at 3, so the list is back in the state of the saved
    // picture, with the highlight in the last row.
    list.select(5);
    // Shown from another top, the same row would hold another item.
    ListBoxControl fromTop(&top, 6, {0, 0, 100, 4 + 3 * 13});
    fromTop.setItems({"3", "4", "5"});
    fromTop.select(2);
    EXPECT_EQ(face(fromTop).rgb(), selected.rgb()) << "the items shown are 3, 4 and 5";
    setFocus(&list);
    EXPECT_NE(face(list).rgb(), selected.rgb()) << "the focus frame shows";
    setFocus(nullptr);
    list.enable(false);
    const Canvas disabled = face(list);
    EXPECT_EQ(rowColour(disabled, 2), colors::Face) << "no highlight on a disabled list";
}

TEST_F(ControlFaces, TextInAnyFaceAndSizePaintsAndASizeOfNoPointsFailsClearly) {
    // The cases fix the rules of substitution: a weight of 600 is already bold while 599 is not, a
    // face is recognised whatever its case, as "courier" shows, and an unknown face falls back to
    // the sans serif one. A weight left out counts as regular.
    const struct {
        FontSpec font;
        const char* file;   // the Liberation face that stands in for it
    } sizes[] = {
        {{"MS Sans Serif", 8}, "LiberationSans-Regular.ttf"},
        {{"MS Shell Dlg", 8, 700}, "LiberationSans-Bold.ttf"},
        {{"Helv", 10}, "LiberationSans-Regular.ttf"},
        {{"Arial", 12, 600}, "LiberationSans-Bold.ttf"},
        {{"Some Face Nobody Has", 9}, "LiberationSans-Regular.ttf"},
        {{"Times New Roman", 16, 700}, "LiberationSerif-Bold.ttf"},
        {{"Times New Roman", 3}, "LiberationSerif-Regular.ttf"},
        {{"courier", 10}, "LiberationMono-Regular.ttf"},
        {{"Courier New", 40, 599}, "LiberationMono-Regular.ttf"},
    };
    for (const auto& s : sizes) {
        const FontSpec& font = s.font;
        EXPECT_EQ(fontFilePath(font), std::string("/usr/share/fonts/truetype/liberation2/") + s.file) << font.face;
        StaticControl text(&top, 7, "Wg", {0, 0, 200, 80});
        text.setFont(font);
        const Canvas c = face(text);
        int ink = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) ink += c.pixel(x, y) == colors::WindowText;
        EXPECT_GT(ink, 0) << font.face << " " << font.points << " points paint";
    }
    for (int points : {0, -4}) {
        // Sizes of zero and below must come back as an error result that names the face and the
        // size, for example "Times New Roman" at -4 points, and not as an empty picture.
        StaticControl text(&top, 8, "Wg", {0, 0, 200, 80});
        text.setFont({"Times New Roman", points});
        auto picture = renderWindow(text);
        ASSERT_FALSE(picture) << points;
        EXPECT_NE(picture.error().message.find("\"Times New Roman\" at " + std::to_string(points) + " points"),
                  std::string::npos)
            << picture.error().message;
    }
}

TEST_F(ControlFaces, AControlsFontOfWeight700PaintsItsTextBold) {
    // The same text in the same face and size: the bold strokes lay more ink
    // (the ink of the control without its text, its frame, not counted).
    StaticControl label(&top, 10, "", {0, 70, 200, 95});
    ButtonControl button(&top, 11, "", 0, {200, 10, 300, 32});
    EditControl edit(&top, 12, 0, {200, 40, 300, 61});
    // The list's type is spelled out because the three pointers have different types, from which a
    // common one is not deduced.
    for (Window* w : std::initializer_list<Window*>{&label, &button, &edit}) {
        auto dark = [&](const char* text) {
            w->setText(text);
            const Canvas c = face(*w);
            int n = 0;
            for (int y = 0; y < c.height(); ++y)
                for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y) == colors::WindowText;
            return n;
        };
        // Sets the font first and then counts the text-coloured pixels with and without the text;
        // the difference is the ink of the glyphs, free of the dark lines of a frame.
        auto ink = [&](int weight) {
            w->setFont({"MS Sans Serif", 8, weight});
            return dark("1,234.50") - dark("");
        };
        const int regular = ink(400), bold = ink(700);
        EXPECT_GT(regular, 0) << windowClassName(w->windowClass());
        // Asks for over a fifth more ink, so that a difference of a few pixels does not pass for
        // bold: with 100 regular pixels, bold needs at least 121.
        EXPECT_GT(bold, regular + regular / 5) << windowClassName(w->windowClass());
    }
}

TEST_F(ControlFaces, TheSameTextPaintsTheSamePixelsWhateverWasDrawnBefore) {
    // The faces are loaded once and kept: other faces, weights and sizes
    // drawn in between change nothing, and each of them paints differently.
    StaticControl text(&top, 9, "Teller ID: 7 & Password", {0, 0, 200, 30});
    text.setFont({"MS Sans Serif", 8});
    const Canvas first = face(text);
    std::vector<std::vector<std::uint8_t>> others;
    for (const FontSpec& f : {FontSpec{"MS Sans Serif", 8, 700}, FontSpec{"Times New Roman", 8}, FontSpec{"Courier", 8},
                              FontSpec{"MS Sans Serif", 9}, FontSpec{"MS Sans Serif", 10}}) {
        text.setFont(f);
        others.push_back(face(text).rgb());
        // Each variant must differ from the first picture; otherwise the equality at the end would
        // also hold if the font were ignored.
        EXPECT_NE(others.back(), first.rgb()) << f.face << " " << f.points << " " << f.weight;
    }
    text.setFont({"MS Sans Serif", 8});
    EXPECT_EQ(face(text).rgb(), first.rgb());
}

// --- Snapshots ---------------------------------------------------------------------

TEST_F(PaintingTest, SnapshotsAreTakenAsAWindowOpensAndEachTimeItsPictureChanges) {
    // Typing changes the picture; the focus moving by Tab does too, though
    // the transcript would not show it; a wait changes nothing, nor does the
    // press that ends the dialog.
    desktopWith("on caption \"Identify Host\"\n  type \"x\"\n  wait 5\n  key Tab\n  wait 5\n  press \"Cancel\"\n");
    PaintedDialog dialog(hostNameTemplate(), nullptr);
    EXPECT_EQ(dialog.runModal(), kIdCancel);
    const auto files = dir.files();
    ASSERT_EQ(files.size(), 3u) << ::testing::PrintToString(files);
    // The handle is part of each file name and is assigned at run time, so the expected names are
    // built from the dialog, which must still report the same handle after it has closed.
    const std::string handle = std::to_string(dialog.handle());
    EXPECT_EQ(files[0], "0001-w" + handle + "-open.png");
    EXPECT_EQ(files[1], "0002-w" + handle + "-change.png");   // the "x"
    EXPECT_EQ(files[2], "0003-w" + handle + "-change.png");   // the focus on OK
    for (std::size_t i = 1; i < files.size(); ++i) EXPECT_NE(snapshot(files[i]).rgb(), snapshot(files[i - 1]).rgb()) << files[i];
}

TEST_F(PaintingTest, ASnapshotDirectoryThatCannotBeWrittenIsRefused) {
    // This desktop is local and is not installed with setDesktop(), since the directory is refused
    // before a window comes into play.
    HeadlessDesktop desktop({}, nullptr);
    auto set = desktop.setSnapshotDirectory("/nonexistent/snapshots");
    ASSERT_FALSE(set);
    EXPECT_NE(set.error().message.find("/nonexistent/snapshots"), std::string::npos);
}

}  // namespace
}  // namespace plat
