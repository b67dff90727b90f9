// The masked edit in a dialog, driven as a person drives it: a UI script
// types, presses keys and moves the focus, and the transcript shows the
// formatted fields and a beep for each refused key.
#include "ovedit/covedit.h"

#include "platform/base/clock.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/input.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marten {
namespace {

constexpr int kDateEdit = 2001;
constexpr int kAmountEdit = 2002;
constexpr int kCountEdit = 2003;
constexpr int kNameEdit = 2004;
constexpr int kChoiceList = 2005;

plat::DialogTemplate maskedTemplate() {
    using plat::WindowClass;
    plat::DialogTemplate t;
    t.caption = "Masked Entry";
    t.cx = 200;
    t.cy = 120;
    t.controls = {
        {WindowClass::Edit, kDateEdit, "", 0, 7, 7, 80, 12, true, kOVEditClassName},
        {WindowClass::Edit, kAmountEdit, "", 0, 7, 24, 80, 12, true, kOVEditClassName},
        {WindowClass::Edit, kCountEdit, "", 0, 7, 41, 80, 12, true, kOVEditClassName},
        {WindowClass::Edit, kNameEdit, "", 0, 7, 58, 80, 12, true, kOVEditClassName},
        {WindowClass::Edit, kChoiceList, "", 0, 7, 75, 80, 40, true, kOVEditClassName},
        {WindowClass::Button, plat::kIdOk, "OK", plat::style::DefaultButton, 143, 7, 50, 14},
        {WindowClass::Button, plat::kIdCancel, "Cancel", 0, 143, 24, 50, 14},
    };
    t.factory = makeOVEditControl;
    return t;
}

// Hosts a date, an amount, a count, an upper-case name and a drop-down
// list, and records the notices its masked edits send.
class MaskedDialog : public plat::Dialog {
public:
    MaskedDialog() : Dialog(maskedTemplate()) {}
    std::vector<std::string> heard;
    std::vector<plat::Variant> values;
    std::vector<int> weights;   // each masked edit's font weight at OK
    bool swallowClicks = false;

    std::intptr_t query(const plat::Message& m) override {
        return m.id == plat::msg::ClickQuery && swallowClicks ? 1 : 0;
    }
    void handleMessage(const plat::Message& m) override {
        if (m.id == kOVFocusGained) heard.push_back("gained " + std::to_string(m.wParam));
        if (m.id == kOVFocusLost) heard.push_back("lost " + std::to_string(m.wParam));
        Dialog::handleMessage(m);
    }

protected:
    void onInitDialog() override {
        SetOVEditKind(*this, kDateEdit, ovedit::kind::Date, false);
        SetOVEditKind(*this, kAmountEdit, ovedit::kind::Currency, true);
        SetOVEditKind(*this, kCountEdit, ovedit::kind::Integer, true);
        SetOVEditKind(*this, kNameEdit, ovedit::kind::UpperText, true);
        auto* list = dynamic_cast<COVEditList*>(SetOVEditKind(*this, kChoiceList, ovedit::kind::DropDownList, true));
        if (list) {
            list->addItem("Savings");
            list->addItem("Checking");
        }
        plat::setFocus(control(kDateEdit));
    }
    void onOK() override {
        for (int id : {kDateEdit, kAmountEdit, kCountEdit, kNameEdit}) {
            auto* edit = controlAs<COVEdit>(id);
            values.push_back(edit ? edit->GetValue() : plat::Variant());
        }
        for (int id : {kDateEdit, kAmountEdit, kCountEdit, kNameEdit, kChoiceList})
            weights.push_back(control(id)->font().weight);
        auto* list = controlAs<COVEditList>(kChoiceList);
        values.push_back(list ? list->GetValue() : plat::Variant());
        endDialog(plat::kIdOk);
    }
};

class OVEditDialogTest : public plat::testing::ScriptedDesktopTest {
protected:
    OVEditDialogTest() {
        plat::refreshRegionalSettings();
        clock.setNow({2026, 7, 25, 9, 0, 0, 0, 7});
    }

    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(OVEditDialogTest, AScriptTypesIntoTheFieldsAndLeavingThemFormatsThem) {
    script(
        "on caption \"Masked Entry\"\n"
        "  type \"7x\"\n"            // x beeps
        "  focus 2002\n"
        "  type \"1234.5..67\"\n"    // the second '.' and the third decimal are refused silently
        "  focus 2003\n"
        "  type \"5-\"\n"            // '-' only in front: a beep
        "  key Home\n"
        "  type \"-\"\n"
        "  focus 2004\n"
        "  type \"smith\"\n"
        "  focus 2005\n"
        "  press \"OK\"\n");
    MaskedDialog dlg;
    ASSERT_EQ(dlg.runModal(), plat::kIdOk);
    const std::string t = transcriptText();
    EXPECT_EQ(count(t, "\"event\":\"beep\""), 2) << t;
    EXPECT_NE(t.find("07/25/26"), std::string::npos) << t;
    EXPECT_NE(t.find("1,234.56"), std::string::npos) << t;
    EXPECT_NE(t.find("SMITH"), std::string::npos) << t;
    ASSERT_EQ(dlg.values.size(), 5u);
    EXPECT_EQ(dlg.values[0], plat::Variant(*plat::Date::fromCivil(2026, 7, 25)));
    EXPECT_EQ(dlg.values[1], plat::Variant(plat::Currency::fromUnits(12345600)));
    EXPECT_EQ(dlg.values[2], plat::Variant(std::int32_t{-5}));
    EXPECT_EQ(dlg.values[3], plat::Variant::fromAnsi("SMITH"));
    EXPECT_EQ(dlg.values[4], plat::Variant(std::int32_t{0}));   // the list's first item, selected on focus
}

TEST_F(OVEditDialogTest, EnteringAFieldBaresItAndTheParentHearsOfIt) {
    script(
        "on caption \"Masked Entry\"\n"
        "  focus 2002\n"
        "  type \"-1234.5\"\n"
        "  focus 2003\n"
        "  focus 2002\n"
        "  press \"Cancel\"\n");
    MaskedDialog dlg;
    ASSERT_EQ(dlg.runModal(), plat::kIdCancel);
    const std::string t = transcriptText();
    EXPECT_NE(t.find("(1,234.50)"), std::string::npos) << t;   // shown while the field is left
    EXPECT_NE(t.rfind("-1234.50"), std::string::npos) << t;    // bared when it is entered again
    const std::vector<std::string> want = {"gained 2001", "lost 2001",   "gained 2002", "lost 2002",
                                           "gained 2003", "lost 2003",   "gained 2002"};
    EXPECT_EQ(dlg.heard, want);
}

TEST_F(OVEditDialogTest, ShiftArrowsSelectAndShiftDeleteAndInsertCutAndPaste) {
    script(
        "on caption \"Masked Entry\"\n"
        "  focus 2004\n"
        "  type \"abcdef\"\n"
        "  key Left shift+Left shift+Left\n"   // selects "de"
        "  key shift+Delete\n"
        "  key End shift+Insert\n"
        "  focus 2001\n"
        "  press \"OK\"\n");
    MaskedDialog dlg;
    ASSERT_EQ(dlg.runModal(), plat::kIdOk);
    EXPECT_EQ(plat::clipboardText(), "DE");
    EXPECT_EQ(dlg.values[3], plat::Variant::fromAnsi("ABCFDE"));
}

TEST_F(OVEditDialogTest, TheParentMaySwallowAClick) {
    for (bool swallow : {false, true}) {
        SCOPED_TRACE(swallow);
        script(
            "on caption \"Masked Entry\"\n"
            "  click 2003\n"
            "  type \"9\"\n"
            "  press \"OK\"\n");
        MaskedDialog dlg;
        dlg.swallowClicks = swallow;
        ASSERT_EQ(dlg.runModal(), plat::kIdOk);
        // Swallowed, the click leaves the focus on the date, which takes the 9.
        EXPECT_EQ(dlg.values[2], plat::Variant(std::int32_t{swallow ? 0 : 9}));
    }
}

TEST_F(OVEditDialogTest, ReCreationMakesTheKindsWindowInTheOwnFont) {
    script("on caption \"Masked Entry\"\n  press \"OK\"\n");
    MaskedDialog dlg;
    ASSERT_EQ(dlg.runModal(), plat::kIdOk);
    // The template made every one an edit; kind 8 made its one a list.
    const std::string t = transcriptText();
    EXPECT_NE(t.find("{\"id\":2005,\"class\":\"combobox\""), std::string::npos) << t;
    EXPECT_NE(t.find("{\"id\":2002,\"class\":\"edit\""), std::string::npos) << t;
    // The dialog font is 400; a kind given to a live window brings the own
    // font at the configured weight (700 without a profile).
    EXPECT_EQ(dlg.weights, (std::vector<int>{700, 700, 700, 700, 700}));
}

}  // namespace
}  // namespace marten
