/*
 * Checks the 24-bit BMP encoder three ways: by reading header fields at their fixed offsets, by
 * decoding the bytes with the project's own reader, and by handing a written file to an outside
 * program. The later tests render one window with and without its frame and compare the two pixel
 * by pixel, then follow the registered main window through the life of a window object.
 */
#include "platform/paint/bmp_reader.h"
#include "platform/paint/bmp_writer.h"
#include "platform/ui/main_window.h"
#include "platform/ui/window.h"
#include "platform/ui/window_render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace plat {
namespace {

// Builds a little-endian 32-bit number, lowest byte first, so 54, 0, 0, 0 gives 54. The top byte
// is widened before its shift because it would otherwise promote to a signed int, which cannot
// hold 128 or more moved up by 24. Indexing is unchecked, so four bytes must exist from `at` on.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Every pixel a different colour, so a row or a channel out of place shows.
Canvas patterned(int width, int height) {
    Canvas c(width, height);
    // The casts keep the low eight bits, so wide pictures wrap: x = 7 gives 280, stored as 24.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c.setPixel(x, y, {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60), static_cast<std::uint8_t>(x + y)});
    return c;
}

TEST(BmpWriter, RowsGoBottomUpInBlueGreenRedPaddedToFourBytesAndReadBackAsWritten) {
    // Widths 1 to 5 pad a row of 3, 6, 9, 12 and 15 bytes to 4, 8, 12, 12, 16.
    const struct {
        int width, height;
        std::size_t rowBytes;
    } cases[] = {{1, 1, 4}, {2, 3, 8}, {3, 2, 12}, {4, 4, 12}, {5, 3, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Canvas canvas = patterned(c.width, c.height);
        const std::vector<std::uint8_t> bytes = encodeBmp24(canvas);
        // Fatal on a wrong size, since the lines below index into the bytes. A 2 x 3 picture needs
        // 54 + 8 * 3 = 78.
        ASSERT_EQ(bytes.size(), 54 + c.rowBytes * static_cast<std::size_t>(c.height));
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        // The 14-byte file header holds the total size at 2 and the start of the pixels at 10. The
        // 40-byte info header follows, with its own size first, then height at 22, bits per pixel
        // at 28 and pixel data size at 34.
        EXPECT_EQ(u32(bytes, 2), bytes.size());
        EXPECT_EQ(u32(bytes, 10), 54u);
        EXPECT_EQ(u32(bytes, 14), 40u);
        EXPECT_EQ(static_cast<std::int32_t>(u32(bytes, 22)), c.height);   // positive: bottom-up
        EXPECT_EQ(bytes[28], 24);
        EXPECT_EQ(u32(bytes, 34), c.rowBytes * static_cast<std::size_t>(c.height));
        // The file's first row is the picture's bottom one, blue first.
        const Color bottomLeft = canvas.pixel(0, c.height - 1);
        EXPECT_EQ(bytes[54], bottomLeft.b);
        EXPECT_EQ(bytes[55], bottomLeft.g);
        EXPECT_EQ(bytes[56], bottomLeft.r);
        // At width 5 the colours end after 15 bytes, so one zero byte follows; at width 4 the row
        // is already a multiple of four and the loop does not run.
        for (std::size_t pad = static_cast<std::size_t>(c.width) * 3; pad < c.rowBytes; ++pad) EXPECT_EQ(bytes[54 + pad], 0);
        Result<Image> back = readBmp(bytes);
        ASSERT_TRUE(back) << back.error().message;
        ASSERT_EQ(back.value().width, c.width);
        ASSERT_EQ(back.value().height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) EXPECT_EQ(back.value().pixel(x, y), canvas.pixel(x, y)) << x << "," << y;
    }
}

// Needs ImageMagick's identify on the search path; if the shell cannot run it, the exit status is
// not 0.
TEST(BmpWriter, AStandardReaderTakesTheFileAsA24BitPicture) {
    const std::string path = (std::filesystem::temp_directory_path() / "bmp_writer_test.bmp").string();
    ASSERT_TRUE(writeBmp24(patterned(37, 11), path));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    // Error output is joined to the pipe so that a failing status can print what the program said.
    std::FILE* p = ::popen(("identify -format '%m %w %h %z' '" + path + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[256] = {};
    // Reading one byte less than the zeroed buffer holds keeps it terminated for the status
    // message.
    const std::size_t n = std::fread(line, 1, sizeof line - 1, p);
    const int status = ::pclose(p);
    EXPECT_EQ(status, 0) << line;
    EXPECT_EQ(std::string(line, n), "BMP3 37 11 8");   // 8 bits a channel, 3 channels
    std::filesystem::remove(path);
}

TEST(BmpWriter, AnEmptyCanvasIsRefusedAndNoFileLeft) {
    const std::string path = (std::filesystem::temp_directory_path() / "bmp_writer_empty.bmp").string();
    Result<void> r = writeBmp24(Canvas(0, 0), path);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.find("empty"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST(ClientAreaCapture, HoldsTheWindowsOwnPaintingWithoutItsFrame) {
    Window top(WindowClass::Dialog, nullptr, 0, "Corvid", 0, {0, 0, 120, 80});
    top.show(false);
    StaticControl label(&top, 1, "Teller", {10, 10, 100, 30});
    Result<Canvas> whole = renderWindow(top);
    Result<Canvas> client = renderClientArea(top);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(client);
    ASSERT_EQ(client.value().width(), 120);
    ASSERT_EQ(client.value().height(), 80);
    // Client pixel (0, 0) must equal whole-window pixel (left, top). A top inset of 0 would let a
    // capture that kept its frame pass, hence the check before the loops.
    const FrameInsets f = frameInsets(top);
    EXPECT_GT(f.top, 0);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(client.value().pixel(x, y), whole.value().pixel(x + f.left, y + f.top)) << x << "," << y;
}

TEST(MainWindow, IsFoundWhileItLivesAndIsNoneOnceItHasGone) {
    EXPECT_EQ(mainWindow(), nullptr);
    {
        // The inner block destroys the window while it is still registered, so its end alone has
        // to clear the pointer, or mainWindow() would return a dangling one.
        Window top(WindowClass::Dialog, nullptr, 0, "Corvid", 0, {0, 0, 120, 80});
        setMainWindow(&top);
        EXPECT_EQ(mainWindow(), &top);
    }
    EXPECT_EQ(mainWindow(), nullptr);
    setMainWindow(nullptr);
}

}  // namespace
}  // namespace plat
