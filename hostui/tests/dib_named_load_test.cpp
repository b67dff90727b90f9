// CDIB loaded by a file's name, or from the file the teller picks: the
// messages of a file that cannot be opened or read, the dialog cancelled.
#include "hostui/dib.h"

#include "bmp_fixtures.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace hostui {
namespace {

// Gives each test a directory with a good bitmap, 3 pixels wide and 1 high, and a text file under
// a bitmap's name. The scripted desktop of the base class answers the dialogs and records what was
// shown.
class DibNamedLoadTest : public plat::testing::ScriptedDesktopTest {
protected:
    DibNamedLoadTest() {
        // The process number keeps test processes that run at the same time out of each other's
        // directory, which the destructor removes.
        dir_ = std::filesystem::temp_directory_path() / ("dib-named-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        plat::testing::BmpSpec s;
        s.rows = {{0x010203, 0x040506, 0x070809}};
        const auto bytes = plat::testing::buildBmp(s);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a test loads it.
        std::ofstream(dir_ / "three.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir_ / "text.bmp") << "not a bitmap";
    }
    ~DibNamedLoadTest() override { std::filesystem::remove_all(dir_); }
    std::string file(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
    CDIB dib;
};

TEST_F(DibNamedLoadTest, ANamedFileLoadsOrSaysWhyNot) {
    struct Case {
        const char* name;
        bool loads;
        const char* message;   // the message box shown, if any
    };
    // The fixture never writes gone.bmp, so that case fails at opening; text.bmp opens and fails
    // on its contents, which has a message of its own.
    const Case cases[] = {
        {"three.bmp", true, nullptr},
        {"gone.bmp", false, "Failed to open file"},
        {"text.bmp", false, "Failed to load file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script("on class messagebox\n  press \"OK\"\n");
        // Each case starts from a 16-pixel image, because an earlier one may have left the 3-pixel
        // bitmap in dib. Width 3 then means loaded and 16 means the old image was kept.
        ASSERT_TRUE(dib.Create(16, 16));
        EXPECT_EQ(dib.Load(file(c.name)), c.loads);
        EXPECT_EQ(dib.Width(), c.loads ? 3 : 16);
        const std::string shown = transcriptText();
        if (c.message) EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
        else EXPECT_EQ(shown.find("messagebox"), std::string::npos) << shown;
    }
}

TEST_F(DibNamedLoadTest, NoNameAsksForTheFile) {
    // The path typed into the dialog is the only place the name is given, so a width of 3 shows
    // that Load used the teller's choice.
    script(("on caption \"Open\" class dialog\n  type \"" + file("three.bmp") + "\"\n  press \"Open\"\n").c_str());
    ASSERT_TRUE(dib.Load());
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_NE(transcriptText().find("Image files (*.DIB, *.BMP)"), std::string::npos);
}

TEST_F(DibNamedLoadTest, CancellingTheQuestionLoadsNothing) {
    script("on caption \"Open\" class dialog\n  press \"Cancel\"\n");
    EXPECT_FALSE(dib.Load(""));
    // No Create() comes first here, so 16 is the width a new CDIB already has.
    EXPECT_EQ(dib.Width(), 16);
    EXPECT_EQ(transcriptText().find("messagebox"), std::string::npos) << "a cancel is no failure to tell";
}

}  // namespace
}  // namespace hostui
