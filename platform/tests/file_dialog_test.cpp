// The file-open dialog answered by a UI script: a file chosen, the dialog
// cancelled, a missing file refused; and the filter's form.
#include "platform/ui/file_dialog.h"

#include "golden_image.h"
#include "scripted_desktop.h"

#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace plat {
namespace {

using plat::testing::ScriptedDesktopTest;

// The filter alternates names and pattern lists between bars, with semicolons inside a list.
TEST(FileFilter, PairsANameWithItsPatterns) {
    struct Case {
        const char* filter;
        std::vector<FileType> expected;
    };
    // An empty name ends the filter, so "Hidden" after the double bar is not read. A name whose
    // list holds no pattern is dropped: ";;" removes "Empty", while "*.a;;*.b" still gives two
    // patterns for "Some".
    const Case cases[] = {
        {"Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||",
         {{"Image files (*.DIB, *.BMP)", {"*.DIB", "*.BMP"}}, {"All files (*.*)", {"*.*"}}}},
        {"Text|*.txt", {{"Text", {"*.txt"}}}},
        {"Text|*.txt||Hidden|*.h||", {{"Text", {"*.txt"}}}},
        {"No patterns||", {}},
        {"Empty|;;|Some|*.a;;*.b||", {{"Some", {"*.a", "*.b"}}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFileFilter(c.filter), c.expected) << c.filter;
}

// Gives each test a directory holding just x.bmp, and removes it afterwards so that the next test
// starts from the same state.
class FileDialogTest : public ScriptedDesktopTest {
protected:
    FileDialogTest() {
        // The process id keeps test programs running at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() / ("file-dialog-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "x.bmp") << "BM";
    }
    ~FileDialogTest() override { std::filesystem::remove_all(dir_); }

    // The rules must be in place before the dialog opens, because openFileDialog returns only once
    // they have answered it. The result is empty when the dialog was cancelled.
    std::optional<std::string> run(const std::string& rules) {
        script(rules.c_str());
        return openFileDialog({"Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||", true});
    }
    std::string file(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(FileDialogTest, AnswersThePathTyped) {
    // The unindented line selects the dialog by caption and class; the indented steps then run in
    // order.
    const auto chosen = run("on caption \"Open\" class dialog\n  type \"" + file("x.bmp") + "\"\n  press \"Open\"\n");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, file("x.bmp"));
    const std::string shown = transcriptText();
    EXPECT_NE(shown.find("File &name:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Image files (*.DIB, *.BMP)"), std::string::npos) << "the first type shows";
}

TEST_F(FileDialogTest, CancelAnswersNothing) {
    // A valid path is typed first, so the empty answer comes from Cancel and not from a missing
    // name.
    EXPECT_FALSE(run("on caption \"Open\" class dialog\n  type \"" + file("x.bmp") + "\"\n  press \"Cancel\"\n"));
}

TEST_F(FileDialogTest, AMissingFileIsRefusedAndTheDialogStays) {
    // The second pair of steps can only work if the first Open left the dialog up.
    const auto chosen = run("on caption \"Open\" class dialog\n  type \"" + file("gone.bmp") +
                            "\"\n  press \"Open\"\n  type \"" + file("x.bmp") + "\"\n  press \"Open\"\n");
    ASSERT_TRUE(chosen) << transcriptText();
    EXPECT_EQ(*chosen, file("x.bmp")) << "the second name replaced the first";
    const std::string shown = transcriptText();
    // The transcript writes a line break as a backslash and an n, hence the doubled backslash.
    EXPECT_NE(shown.find(file("gone.bmp") + "\\nFile not found."), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"icon\":\"warning\""), std::string::npos) << shown;
}

TEST_F(FileDialogTest, ADirectoryIsNoFileToOpen) {
    // The path exists, so existence alone is not enough. The dialog stays up after the refusal and
    // needs Cancel to end.
    const auto chosen = run("on caption \"Open\" class dialog\n  type \"" + dir_.string() +
                            "\"\n  press \"Open\"\n  press \"Cancel\"\n");
    EXPECT_FALSE(chosen);
    EXPECT_NE(transcriptText().find("File not found."), std::string::npos);
}

TEST(FileDialogPicture, LooksAsItsGoldenImage) {
    // A desktop that paints the dialog as soon as it opens and then cancels it, so the modal call
    // returns without any script. If painting fails, the picture stays the 1 by 1 canvas.
    struct Camera : HeadlessDesktop {
        Camera() : HeadlessDesktop({}, nullptr) {}
        void windowOpened(Window& w) override {
            if (auto r = render(w)) picture = std::move(r.value());
            // The file dialog is the window opened here, so the cast to Dialog holds.
            static_cast<Dialog&>(w).endDialog(kIdCancel);
        }
        Canvas picture{1, 1};
    } camera;
    setDesktop(&camera);
    const auto chosen = openFileDialog({"Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||", true});
    // The desktop pointer is global and camera is a local, so it is cleared before camera goes out
    // of scope.
    setDesktop(nullptr);
    EXPECT_FALSE(chosen);
    testing::expectGoldenImage(camera.picture, "file_open_dialog");
}

}  // namespace
}  // namespace plat
