/*
 * Checks drawing an image onto a canvas, then a control that shows such an image inside a border.
 * The drawing tests compare whole pixel buffers, either with a canvas filled pixel by pixel under
 * the same clip or with an untouched one. The control tests share a fixture that installs a
 * counting desktop and owns a parent form; they render the control itself and look at single
 * pixels, the change count, a transcript and a golden image.
 */
#include "platform/ui/picture_control.h"

#include "golden_image.h"
#include "platform/paint/bmp_reader.h"
#include "platform/ui/desktop.h"
#include "platform/headless/headless_desktop.h"
#include "platform/ui/window_render.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

// Defined in another translation unit, outside any namespace. Without extern a const at this scope
// would have internal linkage and need its own value here.
extern const std::uint8_t corvid_test_product_bmp[];
extern const std::size_t corvid_test_product_bmp_size;

namespace plat {
namespace {

// An image whose every pixel differs from its neighbours and from the face.
Image patterned(int width, int height) {
    // Red follows x and green follows y, so a shifted or swapped pixel shows: (3, 2) is (31, 42,
    // 0x33). From x = 36 red no longer fits a byte, 262 being stored as 6, but neighbours still
    // differ.
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            image.rgb.push_back(static_cast<std::uint8_t>(10 + 7 * x));
            image.rgb.push_back(static_cast<std::uint8_t>(20 + 11 * y));
            image.rgb.push_back(0x33);
        }
    return image;
}

// Its blue of 0xFE never occurs in patterned(), where blue is 0x33, so a drawn pixel can't be
// mistaken for bare paper.
constexpr Color kPaper{0xFE, 0xFE, 0xFE};

// --- Canvas::drawImage -------------------------------------------------------------

TEST(DrawImage, IsClippedLikeEveryOtherDrawing) {
    const Image image = patterned(4, 3);
    const struct {
        const char* name;
        int x, y;
    } cases[] = {
        {"inside", 1, 1}, {"over the top-left corner", -2, -1}, {"over the bottom-right corner", 3, 2},
        {"wider than the clip on both sides", -1, 0}, {"wholly outside", 9, 1}, {"just outside on the left", -4, 0},
    };
    for (const auto& c : cases) {
        // The clip is the part of a child that lies inside its parent.
        Canvas drawn(10, 8, kPaper), expected(10, 8, kPaper);
        {
            // The two scopes nest, leaving their intersection {2, 1, 9, 7}: the left edge comes
            // from the child, the bottom from the parent. An image at (3, 2) therefore has room,
            // while one at (-2, -1) keeps nothing.
            ClipScope parent(drawn, {1, 1, 9, 7});
            ClipScope child(drawn, {2, 1, 9, 9});
            drawn.drawImage(c.x, c.y, image);
        }
        {
            // The reference uses setPixel under the same scopes, so the test demands agreement
            // with setPixel's clipping and holds no expected pixels of its own.
            ClipScope parent(expected, {1, 1, 9, 7});
            ClipScope child(expected, {2, 1, 9, 9});
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) expected.setPixel(c.x + x, c.y + y, image.pixel(x, y));
        }
        EXPECT_EQ(drawn.rgb(), expected.rgb()) << c.name;
    }
}

TEST(DrawImage, DrawsNothingFarOffOrFromAnImageThatDoesNotHoldItsPixels) {
    const Image image = patterned(4, 3);
    // 4 x 3 pixels need 36 bytes; torn keeps 35, and not even its complete rows may be drawn. At
    // INT_MAX - 2 the fourth column, x + 3, would overflow an int.
    Image torn = image;
    torn.rgb.pop_back();
    const Image empty;
    const struct {
        const char* name;
        int x, y;
        const Image& image;
    } cases[] = {
        {"at the largest position", INT_MAX, INT_MAX, image},
        {"at the smallest position", INT_MIN, INT_MIN, image},
        {"just short of wrapping round", INT_MAX - 2, 0, image},
        {"short of its last byte", 0, 0, torn},
        {"empty", 0, 0, empty},
    };
    for (const auto& c : cases) {
        Canvas canvas(6, 6, kPaper);
        canvas.drawImage(c.x, c.y, c.image);
        EXPECT_EQ(canvas.rgb(), Canvas(6, 6, kPaper).rgb()) << c.name;
    }
}

// --- The picture control -------------------------------------------------------------

// Records what the desktop hears.
struct CountingDesktop : Desktop {
    int changes = 0;
    void windowOpened(Window&) override {}
    void windowChanged(Window&) override { ++changes; }
    void windowClosed(Window&) override {}
    void beeped() override {}
    void keyPostedToMainWindow(std::uint32_t) override {}
};

class PictureControlTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so form exists before desk is installed.
    PictureControlTest() { setDesktop(&desk); }
    // Runs before desk is destroyed, so the desktop set for the whole program doesn't outlive its
    // object.
    ~PictureControlTest() override { setDesktop(nullptr); }

    // A failed render is recorded with its message but doesn't stop the test; the caller gets a 0
    // x 0 canvas, which a size assertion such as the one below then catches.
    Canvas render(const Window& w) {
        auto canvas = renderWindow(w);
        EXPECT_TRUE(canvas) << canvas.error().message;
        return canvas ? std::move(canvas.value()) : Canvas(0, 0);
    }

    CountingDesktop desk;
    Window form{WindowClass::Dialog, nullptr, 0, "Copying Files to Server", 0, {0, 0, 300, 200}};
};

TEST_F(PictureControlTest, ShowsTheImageInsideASunkenBorderCutAtTheBorder) {
    PictureControl picture(&form, 1, {10, 10, 30, 22});
    picture.setImage(patterned(40, 6));
    const Canvas c = render(picture);
    ASSERT_EQ(c.width(), 20);
    ASSERT_EQ(c.height(), 12);
    // An edit's sunken edge: grey and white outside, black and face inside.
    EXPECT_EQ(c.pixel(0, 0), colors::Shadow);
    EXPECT_EQ(c.pixel(19, 11), colors::Highlight3d);
    EXPECT_EQ(c.pixel(1, 1), colors::DarkShadow);
    EXPECT_EQ(c.pixel(18, 10), colors::Face);
    // The 20 x 12 control less two border pixels on every side leaves 16 x 8. The 40 x 6 image is
    // cut after 16 columns, and the face fills rows 6 and 7.
    for (int y = 0; y < 10 - 2; ++y)
        for (int x = 0; x < 16; ++x) {
            const Color want = y < 6 ? picture.image().pixel(x, y) : colors::Face;
            ASSERT_EQ(c.pixel(2 + x, 2 + y), want) << "at (" << x << ", " << y << ") inside the border";
        }
    // An image drawn over the border would put its column 16, row 3 here: (122, 53, 0x33).
    EXPECT_EQ(c.pixel(18, 5), colors::Face) << "the image stops at the border on the right";
    EXPECT_EQ(c.pixel(19, 5), colors::Highlight3d);
}

TEST_F(PictureControlTest, ANewPictureIsAChangeTheDesktopHearsOf) {
    PictureControl picture(&form, 1, {10, 10, 60, 40});
    // Read after the control is built, so that only setImage can account for the difference.
    const int before = desk.changes;
    picture.setImage(patterned(3, 3));
    EXPECT_EQ(desk.changes, before + 1);
    EXPECT_EQ(picture.image().width, 3);
}

TEST_F(PictureControlTest, TheTranscriptShowsAPictureWithItsOwnersText) {
    std::FILE* transcript = std::tmpfile();
    ASSERT_NE(transcript, nullptr);
    {
        HeadlessDesktop headless({}, transcript);
        PictureControl picture(&form, 7, {10, 10, 60, 40});
        picture.setText("Corvid");
        // Called by hand with the form alone; the picture must reach the transcript as the form's
        // child.
        headless.windowOpened(form);
    }
    std::rewind(transcript);
    // Holds the first 4096 bytes at most; the resize then trims it to what fread delivered.
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), transcript));
    std::fclose(transcript);
    EXPECT_NE(text.find("{\"id\":7,\"class\":\"picture\",\"text\":\"Corvid\""), std::string::npos) << text;
}

TEST_F(PictureControlTest, TheProductPictureLooksAsItsGoldenImage) {
    auto art = readBmp({corvid_test_product_bmp, corvid_test_product_bmp_size});
    ASSERT_TRUE(art) << art.error().message;
    // A little larger than the picture, so that the face shows beside and below it.
    PictureControl picture(&form, 1, {8, 8, 8 + 250, 8 + 130});
    // The control takes over the decoded pixels, so art must not be used for its picture after
    // this.
    picture.setImage(std::move(art.value()));
    testing::expectGoldenImage(render(picture), "picture_control");
}

}  // namespace
}  // namespace plat
