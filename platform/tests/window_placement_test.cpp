// Where dialogs stand as they open: centred on the window a person was
// working in, else on the screen, and kept on the screen.
#include "platform/ui/window_placement.h"

#include "platform/headless/headless_desktop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_render.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace plat {
namespace {

TEST(WindowPlacement, CentredOnTheOwnerElseTheScreenAndKeptOnTheScreen) {
    const Rect screen{0, 0, 800, 600};
    struct Case {
        const char* what;
        Rect window;
        std::optional<Rect> owner;
        Rect placed;
    };
    const Case cases[] = {
        {"no owner: mid-screen", {0, 0, 200, 100}, std::nullopt, {300, 250, 500, 350}},
        {"an odd size rounds up and left", {0, 0, 201, 101}, std::nullopt, {299, 249, 500, 350}},
        {"on its owner", {0, 0, 200, 100}, Rect{100, 100, 500, 400}, {200, 200, 400, 300}},
        {"on an owner smaller than itself", {0, 0, 200, 100}, Rect{100, 100, 140, 120}, {20, 60, 220, 160}},
        {"an owner near the right and bottom edges", {0, 0, 200, 100}, Rect{650, 520, 790, 590}, {600, 500, 800, 600}},
        {"an owner near the left and top edges", {0, 0, 200, 100}, Rect{0, 0, 100, 40}, {0, 0, 200, 100}},
        {"larger than the screen: its corner stays on it", {0, 0, 900, 700}, std::nullopt, {0, 0, 900, 700}},
        {"where it stood before does not matter", {40, 40, 240, 140}, std::nullopt, {300, 250, 500, 350}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placedWindow(c.window, c.owner ? &*c.owner : nullptr, screen), c.placed) << c.what;
}

// The entry dialog that, at OK, asks with a message box first.
class AskingDialog : public testing::EntryDialog {
protected:
    void onOK() override {
        messageBox({"Sure?", "Confirm", MessageIcon::Question, MessageButtons::OkCancel, 0});
        endDialog(kIdOk);
    }
};

// The whole window, frame included, as each window opened.
struct PlacesSeen : DesktopObserver {
    void windowOpened(Window& w) override {
        const FrameInsets f = frameInsets(w);
        const Rect& r = w.rect();
        seen[w.text()] = {r.left - f.left, r.top - f.top, r.right + f.right, r.bottom + f.bottom};
    }
    std::map<std::string, Rect> seen;
};

class DialogPlacement : public testing::ScriptedDesktopTest {};

TEST_F(DialogPlacement, ADialogOpensMidScreenAndAMessageBoxFromItOverIt) {
    script("on caption \"Enter Data\"\n  press \"OK\"\non caption \"Confirm\"\n  press \"OK\"\n");
    PlacesSeen places;
    const auto watching = desk->observers().add(places);
    AskingDialog d;
    EXPECT_EQ(d.runModal(), kIdOk);
    ASSERT_EQ(places.seen.size(), 2u);
    const Rect entry = places.seen.at("Enter Data"), box = places.seen.at("Confirm");
    // Mid-screen on the headless screen, 800 x 600.
    EXPECT_EQ(entry.left, (800 - entry.width()) / 2);
    EXPECT_EQ(entry.top, (600 - entry.height()) / 2);
    // The box on the dialog the person was in.
    EXPECT_EQ(box.left, entry.left + (entry.width() - box.width()) / 2);
    EXPECT_EQ(box.top, entry.top + (entry.height() - box.height()) / 2);
}

}  // namespace
}  // namespace plat
