// How the masked edit looks and what pointer it shows: its white background
// whether or not it can be typed into, the sunken client edge it is made with
// unless told otherwise, the drop-down list drawn open below its box, the
// I-beam over the edit kinds and the arrow over the drop-down list.
#include "hostui_golden.h"
#include "ovedit/covedit.h"
#include "scripted_desktop.h"

#include "platform/base/clock.h"
#include "platform/base/currency.h"
#include "platform/paint/canvas.h"
#include "platform/ui/window_render.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace marten {
namespace {

constexpr int kPlainEdit = 3001;   // bound to the template, never re-created
constexpr int kAmountEdit = 3002;
constexpr int kDateEdit = 3003;    // disabled
constexpr int kFlatEdit = 3004;    // re-created without the client edge
constexpr int kChoiceList = 3005;
constexpr int kStandardEdit = 3006;   // the platform's own edit, disabled

plat::DialogTemplate looksTemplate() {
    using plat::WindowClass;
    plat::DialogTemplate t;
    t.caption = "Masked Looks";
    t.cx = 150;
    t.cy = 112;
    t.controls = {
        {WindowClass::Edit, kPlainEdit, "Teller", 0, 7, 7, 80, 12, true, kOVEditClassName},
        {WindowClass::Edit, kAmountEdit, "", 0, 7, 24, 80, 12, true, kOVEditClassName},
        {WindowClass::Edit, kDateEdit, "", 0, 7, 41, 80, 12, true, kOVEditClassName},
        {WindowClass::Edit, kFlatEdit, "", 0, 7, 58, 80, 12, true, kOVEditClassName},
        {WindowClass::Edit, kChoiceList, "", 0, 7, 75, 80, 40, true, kOVEditClassName},
        {WindowClass::Edit, kStandardEdit, "plain", 0, 7, 92, 80, 12},
        {WindowClass::Button, plat::kIdOk, "OK", plat::style::DefaultButton, 93, 7, 50, 14},
    };
    t.factory = makeOVEditControl;
    return t;
}

// Gives its masked edits their kinds and values, and keeps where each
// control stands in its picture (the frame's insets added).
class LooksDialog : public plat::Dialog {
public:
    explicit LooksDialog(bool openTheList = false) : Dialog(looksTemplate()), openTheList_(openTheList) {}
    std::map<int, plat::Rect> placed;
    bool droppedAtOk = false;

protected:
    void onOK() override {
        if (auto* list = controlAs<COVEditList>(kChoiceList)) droppedAtOk = list->dropped();
        endDialog(plat::kIdOk);
    }
    void onInitDialog() override {
        SetOVEditKind(*this, kAmountEdit, ovedit::kind::Currency, true);
        controlAs<COVEdit>(kAmountEdit)->SetValue(plat::Variant(plat::Currency::fromUnits(12345000)));
        SetOVEditKind(*this, kDateEdit, ovedit::kind::Date, true);
        controlAs<COVEdit>(kDateEdit)->SetValue(plat::Variant(*plat::Date::fromCivil(2026, 7, 25)));
        control(kDateEdit)->enable(false);
        controlAs<COVEdit>(kFlatEdit)->setClientEdge(false);
        SetOVEditKind(*this, kFlatEdit, ovedit::kind::UpperText, true);
        controlAs<COVEdit>(kFlatEdit)->SetValue(plat::Variant::fromAnsi("FLAT"));
        if (auto* list = dynamic_cast<COVEditList*>(SetOVEditKind(*this, kChoiceList, ovedit::kind::DropDownList, true))) {
            list->addItem("Savings");
            list->addItem("Checking");
            list->select(1);
        }
        if (openTheList_) SetOVEditKind(*this, kChoiceList, ovedit::kind::OpenList, false);
        control(kStandardEdit)->enable(false);
        const plat::FrameInsets f = plat::frameInsets(*this);
        for (int id : {kPlainEdit, kAmountEdit, kDateEdit, kFlatEdit, kChoiceList, kStandardEdit}) {
            const plat::Rect& r = control(id)->rect();
            placed[id] = {r.left + f.left, r.top + f.top, r.right + f.left, r.bottom + f.top};
        }
    }

private:
    bool openTheList_;
};

// The picture of the dialog as it opens, and where its controls stand in it.
std::pair<plat::Canvas, std::map<int, plat::Rect>> looksPicture(bool openTheList) {
    plat::ManualClock clock;
    plat::setClock(&clock);
    std::map<int, plat::Rect> placed;
    plat::Canvas picture = testing::PictureAsItOpens([&placed, openTheList] {
        LooksDialog d(openTheList);
        d.runModal();
        placed = d.placed;
    });
    plat::setClock(nullptr);
    return {std::move(picture), std::move(placed)};
}

TEST(OVEditLooks, TheBackgroundIsWhiteAndTheClientEdgeSunkenUnlessTurnedOff) {
    const auto [picture, placed] = looksPicture(false);
    ASSERT_EQ(placed.size(), 6u);
    const struct {
        int id;
        plat::Color corner;     // the top-left pixel: the edge's shadow, or the background
        plat::Color inside;     // a pixel of the background clear of the text
        const char* what;
    } cases[] = {
        {kPlainEdit, plat::colors::Shadow, plat::colors::Window, "a template's masked edit"},
        {kAmountEdit, plat::colors::Shadow, plat::colors::Window, "re-created with the edge"},
        {kDateEdit, plat::colors::Shadow, plat::colors::Window, "disabled: still the white brush"},
        {kFlatEdit, plat::colors::Window, plat::colors::Window, "re-created without the edge"},
        {kChoiceList, plat::colors::Shadow, plat::colors::Window, "the drop-down list"},
        {kStandardEdit, plat::colors::Shadow, plat::colors::Face, "the platform's disabled edit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const plat::Rect& r = placed.at(c.id);
        EXPECT_EQ(picture.pixel(r.left, r.top), c.corner);
        EXPECT_EQ(picture.pixel(r.left + 2, r.top + 2), c.inside);
    }
}

TEST(OVEditLooks, EveryKindButTheDropDownListShowsTheIBeam) {
    const struct {
        int kind;
        plat::CursorShape shape;
    } cases[] = {
        {ovedit::kind::Text, plat::CursorShape::IBeam},     {ovedit::kind::Integer, plat::CursorShape::IBeam},
        {ovedit::kind::Currency, plat::CursorShape::IBeam}, {ovedit::kind::Date, plat::CursorShape::IBeam},
        {ovedit::kind::Time, plat::CursorShape::IBeam},     {ovedit::kind::TaxId, plat::CursorShape::IBeam},
        {ovedit::kind::Zip, plat::CursorShape::IBeam},      {ovedit::kind::UpperText, plat::CursorShape::IBeam},
        {ovedit::kind::Decimal, plat::CursorShape::IBeam},  {ovedit::kind::DropDownList, plat::CursorShape::Arrow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        plat::ControlTemplate entry;
        entry.cls = c.kind == ovedit::kind::DropDownList ? plat::WindowClass::ComboBox : plat::WindowClass::Edit;
        entry.className = kOVEditClassName;
        plat::Window parent(plat::WindowClass::Static, nullptr, 0, "", 0, {0, 0, 100, 100});
        const auto made = makeOVEditControl(parent, entry, {0, 0, 80, 20});
        ASSERT_NE(made, nullptr);
        if (auto* edit = dynamic_cast<COVEdit*>(made.get())) edit->SetKind(c.kind);
        EXPECT_EQ(made->cursorShape(), c.shape);
    }
    // Over the rest of a dialog the pointer is the arrow.
    const plat::ButtonControl button(nullptr, 1, "OK", 0, {0, 0, 50, 14});
    EXPECT_EQ(button.cursorShape(), plat::CursorShape::Arrow);
}

TEST(OVEditLooks, AnOpenListIsDrawnBelowItsBoxWithTheChoiceHighlighted) {
    const auto [closed, placed] = looksPicture(false);
    const auto open = looksPicture(true).first;
    // The list's room: below the closed box, down to the end of its rectangle.
    const plat::Rect& r = placed.at(kChoiceList);
    auto highlighted = [&r](const plat::Canvas& picture) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += picture.pixel(x, y) == plat::colors::Selection;
        return n;
    };
    EXPECT_EQ(highlighted(closed), 0);   // closed and without the focus: no highlight
    EXPECT_GT(highlighted(open), 0);
    // Everything else of the dialog is as the closed list leaves it.
    int elsewhere = 0;
    for (int y = 0; y < open.height(); ++y)
        for (int x = 0; x < open.width(); ++x)
            if (!(x >= r.left && x < r.right && y >= r.top && y < r.bottom))
                elsewhere += open.pixel(x, y) != closed.pixel(x, y);
    EXPECT_EQ(elsewhere, 0);
}

class OVEditListTest : public plat::testing::ScriptedDesktopTest {};

TEST_F(OVEditListTest, AClickOpensTheListAndAChoiceEnterEscapeOrLeavingItClosesIt) {
    const struct {
        const char* then;
        bool open;
    } cases[] = {
        {"", true},
        {"  select \"Savings\"\n", false},
        {"  key Enter\n", false},    // not the default button
        {"  key Escape\n", false},   // not the dialog's Cancel
        {"  focus 3001\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        const std::string text = std::string("on caption \"Masked Looks\"\n  click 3005\n") + c.then + "  press \"OK\"\n";
        script(text.c_str());
        LooksDialog d;
        EXPECT_EQ(d.runModal(), plat::kIdOk);
        EXPECT_EQ(d.droppedAtOk, c.open);
    }
}

// With CORVID_UPDATE_GOLDEN=1 the pictures become the golden images.
TEST(OVEditLooks, ADialogOfMaskedEditsLooksAsItsGoldenImage) {
    testing::CompareWithGolden(looksPicture(false).first, "masked_edit_looks.png");
    testing::CompareWithGolden(looksPicture(true).first, "masked_edit_list_open.png");
}

}  // namespace
}  // namespace marten
