#include "hostui/host_reject_dlg.h"

#include "fake_dialog_engine.h"
#include "hostui_golden.h"
#include "platform/paint/canvas.h"
#include "platform/loop/keys.h"
#include "platform/ui/message_box.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace marten {
namespace {

using testing::CompareWithGolden;
using testing::FakeDialogEngine;

// A reply's 1,200 characters of message text.
std::string MessageText(const std::string& text) { return text + std::string(1200 - text.size(), ' '); }

const std::string kRefusal = MessageText("INSUFFICIENT FUNDS~C0302AVAILABLE BALANCE     4,235.56-~E");

constexpr const char* kTooLow = "Unable to Override.\nTeller Level must be Supervisor or Manager!";

// The rejection dialog: Override, and after a while Cancel (for when the
// override dialog gives the teller back). The override dialog: the teller
// ID 7 and a password, OK up to three times (each pass), then Cancel.
constexpr const char* kOverrideScript =
    "on caption \"Host Rejection Message\"\n  press \"Override\"\n  wait 1000\n  press \"Cancel\"\n"
    "on caption \"Override Required\"\n  type \"7\"\n  focus 1009\n  key End Back Back Back Back\n"
    "  type \"Pw-1\"\n  press \"OK\"\n  press \"OK\"\n  press \"OK\"\n  press \"Cancel\"\n";

class HostRejectDlgTest : public plat::testing::ScriptedDesktopTest {
protected:
    HostRejectDlgTest() {
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            boxes.push_back(r);
            return plat::MessageResult::Ok;
        });
    }
    ~HostRejectDlgTest() override { plat::setMessageBoxHandler({}); }

    std::size_t count(const std::string& what) {
        const std::string shown = transcriptText();
        std::size_t n = 0;
        for (std::size_t at = shown.find(what); at != std::string::npos; at = shown.find(what, at + 1)) ++n;
        return n;
    }

    FakeDialogEngine engine;
    std::vector<plat::MessageBoxRequest> boxes;
};

TEST_F(HostRejectDlgTest, OverrideFollowsTheAuthorityRule) {
    struct Case {
        char status;
        char authority;
        std::vector<std::int32_t> answers;   // the callback's, in order
        int result;
        std::string overrideId;              // also what the engine is given; empty: nothing given
        std::size_t overrideDialogs;         // times the override dialog opened
        std::size_t tooLow;                  // "Unable to Override" boxes
    };
    const std::vector<Case> cases = {
        {'T', '0', {}, CHostRejectDlg::kOverride, "", 0, 0},
        {'T', '9', {}, CHostRejectDlg::kOverride, "", 0, 0},
        {'S', '4', {}, CHostRejectDlg::kOverride, "0042", 0, 0},
        {'S', '9', {}, CHostRejectDlg::kOverride, "0042", 0, 0},
        {'S', '3', {5}, CHostRejectDlg::kOverride, "0007", 1, 0},
        {'S', 'M', {4}, CHostRejectDlg::kOverride, "0007", 1, 0},   // not a digit: level 0
        {'S', '3', {2, 5}, CHostRejectDlg::kOverride, "0007", 2, 1},
        {'S', '1', {1, 3, 4}, CHostRejectDlg::kOverride, "0007", 3, 2},
        {'S', '3', {-1, -2, 6}, CHostRejectDlg::kOverride, "0007", 1, 0},
        {'S', '3', {-3, 5}, CHostRejectDlg::kOverride, "0007", 2, 1},   // an answer no callback should give
        {'S', '3', {0}, plat::kIdCancel, "", 1, 0},                  // back to the rejection; then Cancel
        {'S', '3', {-1, -1, -1}, plat::kIdCancel, "", 1, 0},         // refused, cancelled, then Cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("status ") + c.status + ", authority " + c.authority + ", answers " +
                     ::testing::PrintToString(c.answers));
        boxes.clear();
        engine = FakeDialogEngine{};
        engine.chAuthority = c.authority;
        engine.verifierAnswers = std::deque<std::int32_t>(c.answers.begin(), c.answers.end());
        script(kOverrideScript);
        int result = 0;
        std::string overrideId;
        {
            CHostRejectDlg dlg(engine, {c.status, true, kRefusal});
            result = dlg.runModal();
            overrideId = dlg.OverrideID();
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(overrideId, c.overrideId);
        if (c.overrideId.empty()) EXPECT_TRUE(engine.overrideIds.empty());
        else EXPECT_EQ(engine.overrideIds, std::vector<std::string>{c.overrideId});
        EXPECT_EQ(count("\"event\":\"open\",\"window\":") - 1, c.overrideDialogs) << transcriptText();
        ASSERT_EQ(boxes.size(), c.tooLow);
        for (const auto& box : boxes) EXPECT_EQ(box.text, kTooLow);
        EXPECT_EQ(engine.verifications.size(), c.answers.size());
    }
}

TEST_F(HostRejectDlgTest, ASecondPassOfTheOverrideDialogShowsWhatWasTyped) {
    engine.chAuthority = '2';
    engine.verifierAnswers = std::deque<std::int32_t>{3, 4};
    script(kOverrideScript);
    CHostRejectDlg dlg(engine, {'S', true, kRefusal});
    EXPECT_EQ(dlg.runModal(), CHostRejectDlg::kOverride);
    const std::string shown = transcriptText();
    const std::size_t second = shown.find("\"event\":\"open\"", shown.find("Override Required") + 1);
    ASSERT_NE(second, std::string::npos) << shown;
    const std::string line = shown.substr(second, shown.find('\n', second) - second);
    EXPECT_NE(line.find("\"id\":1004,\"class\":\"edit\",\"text\":\"7\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"id\":1009,\"class\":\"edit\",\"text\":\"****\""), std::string::npos) << line;
    EXPECT_EQ(shown.find("Pw-1"), std::string::npos) << "the password is never shown";
}

TEST_F(HostRejectDlgTest, TheButtonsEndTheDialogOrInquire) {
    struct Case {
        const char* actions;
        int result;
        std::size_t inquiries;
    };
    const std::vector<Case> cases = {
        {"key Enter", plat::kIdCancel, 0},   // Cancel is the default button
        {"press \"Cancel\"", plat::kIdCancel, 0},
        {"press \"Modify\"", CHostRejectDlg::kModify, 0},
        {"press \"Inquire\"\n  press \"Inquire\"\n  key Enter", plat::kIdCancel, 2},
        {"key Escape", plat::kIdCancel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        engine = FakeDialogEngine{};
        script((std::string("on caption \"Host Rejection Message\"\n  ") + c.actions + "\n").c_str());
        CHostRejectDlg dlg(engine, {'N', true, kRefusal});
        EXPECT_EQ(dlg.runModal(), c.result);
        EXPECT_EQ(engine.inquiries, (std::vector<std::pair<bool, bool>>(c.inquiries, {true, true})));
        EXPECT_TRUE(engine.overrideIds.empty());
    }
}

// The buttons of the dialog as it opened: text, visible, enabled.
struct ShownButton {
    std::string text;
    bool visible;
    bool enabled;
    bool operator==(const ShownButton&) const = default;
};

// The dialog as it opened: its controls' places and states, its client
// rectangle and its picture.
struct Shown {
    plat::Canvas picture{1, 1};
    plat::Rect client;
    std::map<int, plat::Rect> rects;
    std::map<int, ShownButton> buttons;
};

// Records the dialog as it opens, then cancels it.
struct Camera : plat::HeadlessDesktop {
    Camera() : HeadlessDesktop({}, nullptr) {}
    void windowOpened(plat::Window& w) override {
        if (auto r = render(w)) shown.picture = std::move(r.value());
        // Its client area in its own coordinates: where it stands on the
        // screen is the desktop's placing.
        shown.client = {0, 0, w.rect().width(), w.rect().height()};
        for (plat::Window* c : w.children()) {
            shown.rects[c->controlId()] = c->rect();
            if (c->windowClass() == plat::WindowClass::Button)
                shown.buttons[c->controlId()] = {c->text(), c->visible(), c->enabled()};
        }
        static_cast<plat::Dialog&>(w).endDialog(plat::kIdCancel);
    }
    Shown shown;
};

// The dialog laid out with a page font of half the size: the page is then
// narrower than the button row.
class NarrowRejectDlg : public CHostRejectDlg {
public:
    using CHostRejectDlg::CHostRejectDlg;

protected:
    plat::FontSpec PageFont() const override { return {"Courier", 5}; }
};

struct Flags {
    bool informationOnly = false;
    bool modify = true;
    bool override = true;
};

template <class Dlg = CHostRejectDlg>
Shown Opened(const std::string& text, Flags flags = {}) {
    Camera camera;
    plat::setDesktop(&camera);
    FakeDialogEngine engine;
    {
        Dlg dlg(engine, {'S', true, text});
        dlg.SetInformationOnly(flags.informationOnly);
        dlg.SetModifyEnabled(flags.modify);
        dlg.SetOverrideEnabled(flags.override);
        dlg.runModal();
    }
    plat::setDesktop(nullptr);
    return camera.shown;
}

TEST(HostRejectDlgLayout, ThePageSizesTheTextAndTheButtonRowFollows) {
    // The template in pixels (dialog base units 6 x 13): the client is 489
    // wide; the text starts at (7, 11); the row runs from Cancel's left, 7,
    // to Modify's right, 385, so it is 378 wide; a button is 90 x 23.
    struct Case {
        const char* name;
        Shown shown;
        plat::Rect text, inquire, cancel, override, modify, client;
    };
    // The page's measures: n characters of Courier (Liberation Mono) and its line.
    auto width = [](int points, int n) { return plat::textExtent({"Courier", points}, std::string(n, 'x')).cx; };
    auto line = [](int points) { return plat::lineHeight({"Courier", points}); };
    auto button = [](int left, int top) { return plat::Rect{left, top, left + 90, top + 23}; };
    // The text at (7, 11) as wide as `columns` and as high as `lines`, the row
    // moved by `offset` and 15 pixels below it; the client is 9 wider than
    // the text (or the row) and 21 below the buttons.
    auto laidOut = [&](const char* name, Shown shown, int columns, int lines, int points, bool narrow) {
        const int w = width(points, columns), h = line(points) * lines + 2;
        const int left = narrow ? 489 / 2 - w / 2 - 45 : 7;
        const int offset = narrow ? 0 : 7 + w / 2 - 189 - 7;
        const int top = 11 + h + 15;
        const int right = narrow ? 385 : left + w;
        return Case{name, std::move(shown), {left, 11, left + w, 11 + h}, button(103 + offset, top),
                    button(7 + offset, top), button(199 + offset, top), button(295 + offset, top),
                    {0, 0, right + 9, top + 23 + 21}};
    };
    const std::vector<Case> cases = {
        // One line of 62 characters, wider than the row, which is centred under it.
        laidOut("wide, one line", Opened(MessageText("INSUFFICIENT FUNDS~E")), 62, 1, 10, false),
        laidOut("wide, three lines", Opened(kRefusal), 62, 3, 10, false),
        // The unknown-format page: 60 characters by 6 lines.
        laidOut("wide, unknown format", Opened(MessageText("NO END MARKER")), 60, 6, 10, false),
        // Half the size: narrower than the row. The text moves to
        // 489/2 - width/2 - 45; the buttons keep their places.
        laidOut("narrow", Opened<NarrowRejectDlg>(MessageText("INSUFFICIENT FUNDS~E")), 62, 1, 5, true),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& r = c.shown.rects;
        EXPECT_EQ(r.at(CHostRejectDlg::kMessageText), c.text);
        EXPECT_EQ(r.at(CHostRejectDlg::kInquire), c.inquire);
        EXPECT_EQ(r.at(plat::kIdCancel), c.cancel);
        EXPECT_EQ(r.at(CHostRejectDlg::kOverride), c.override);
        EXPECT_EQ(r.at(CHostRejectDlg::kModify), c.modify);
        EXPECT_EQ(c.shown.client, c.client);
    }
}

TEST(HostRejectDlgLayout, TheFlagsChooseTheButtonsShown) {
    struct Case {
        const char* name;
        Flags flags;
        std::map<int, ShownButton> buttons;
    };
    const ShownButton hidden{"&Next Page", false, true};
    const std::vector<Case> cases = {
        {"all enabled", {}, {{2, {"&Cancel", true, true}}, {1010, {"&Modify", true, true}},
                             {1011, {"&Inquire", true, true}}, {1012, {"&Override", true, true}}, {1013, hidden}}},
        {"override and modify disabled", {false, false, false},
         {{2, {"&Cancel", true, true}}, {1010, {"&Modify", true, false}}, {1011, {"&Inquire", true, true}},
          {1012, {"&Override", true, false}}, {1013, hidden}}},
        {"information only", {true, true, true},
         {{2, {"Close", true, true}}, {1010, {"&Modify", false, true}}, {1011, {"&Inquire", false, true}},
          {1012, {"&Override", false, true}}, {1013, hidden}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Opened(kRefusal, c.flags).buttons, c.buttons);
    }
}

TEST_F(HostRejectDlgTest, EscapeDuringAReentryGoesOnToTheMainWindowOnceTheDialogIsGone) {
    for (bool reentry : {false, true}) {
        SCOPED_TRACE(reentry ? "re-entry" : "not a re-entry");
        engine.bReentry = reentry;
        script("on caption \"Host Rejection Message\"\n  key Escape\n");
        {
            CHostRejectDlg dlg(engine, {'N', true, kRefusal});
            EXPECT_EQ(dlg.runModal(), plat::kIdCancel);
            EXPECT_TRUE(desk->keysToMainWindow().empty()) << "not while the dialog is there";
        }
        EXPECT_EQ(desk->keysToMainWindow(), (std::vector<std::uint32_t>(reentry ? 1 : 0, plat::vk::Escape)));
    }
}

TEST(HostRejectDlgPicture, WideLooksAsItsGoldenImage) {
    CompareWithGolden(Opened(kRefusal).picture, "host_reject_wide.png");
}

TEST(HostRejectDlgPicture, NarrowLooksAsItsGoldenImage) {
    CompareWithGolden(Opened<NarrowRejectDlg>(kRefusal).picture, "host_reject_narrow.png");
}

}  // namespace
}  // namespace marten
