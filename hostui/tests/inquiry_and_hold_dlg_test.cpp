/*
 * Plays scripted keys and button presses against the host inquiry, start date and hold dialogs,
 * then checks what each dialog hands back once runModal() returns. A test loads its script first,
 * builds the dialog, sets any presets and only then runs it, since the script is what closes the
 * modal loop. Complaints reach the tests through a process-wide message box handler that records
 * them and answers Ok. Texts and control states are read from the desktop's transcript. The last
 * test bypasses the scripts and compares pictures of the freshly opened dialogs with golden
 * images.
 */
#include "hostui_golden.h"
#include "hostui/host_inquiry_dlg.h"
#include "hostui/place_hold_dlg.h"
#include "hostui/start_date_dlg.h"

#include "platform/ui/message_box.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marten {
namespace {

// The test clock's day (plat::ManualClock): 2026-01-05.
const plat::Date kToday = *plat::Date::fromCivil(2026, 1, 5);

// Shared by the inquiry, start date and hold tests. The message box handler is global and its
// lambda holds this fixture's address, so the destructor has to clear it before the object goes
// away.
class InquiryDlgTest : public plat::testing::ScriptedDesktopTest {
protected:
    InquiryDlgTest() {
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            // Focus is sampled while the box is being asked for, so it shows where the dialog had
            // put it before complaining; 0 stands for no focused window.
            focusAtBox.push_back(plat::focusWindow() ? plat::focusWindow()->controlId() : 0);
            return plat::MessageResult::Ok;
        });
    }
    ~InquiryDlgTest() override { plat::setMessageBoxHandler({}); }

    // Filled in step: entry i of both vectors belongs to the same box. They live as long as the
    // fixture, so a test that loops over cases must clear them for each case.
    std::vector<std::string> boxes;
    std::vector<int> focusAtBox;
};

TEST_F(InquiryDlgTest, EachKindIsAButtonThatEndsTheDialogOnceThereIsAnAccount) {
    struct Case {
        const char* offered;
        const char* script;
        int result, kind;
        const char* account;
        std::vector<std::string> boxes;
    };
    // Kinds here are 1 for Balance, 2 for Stops and Holds and 4 for Account Search; 3, History,
    // has its own test because it opens a second dialog. In the SMITH row the typed name replaces
    // the offered 5551234 rather than joining it, and Enter acts as Balance. The row that ends in
    // Escape still expects kind 2: the press records the kind before the account is found missing,
    // and cancelling does not take it back.
    const Case cases[] = {
        {"5551234", "  press \"Balance\"\n", plat::kIdOk, 1, "5551234", {}},
        {"5551234", "  press \"Stops and Holds\"\n", plat::kIdOk, 2, "5551234", {}},
        {"5551234", "  press \"Account Search\"\n", plat::kIdOk, 4, "5551234", {}},
        {"5551234", "  type \"SMITH\"\n  key Enter\n", plat::kIdOk, 1, "SMITH", {}},
        // Empty: only Stops and Holds can be pressed, and it says what is missing.
        {"", "  press \"Stops and Holds\"\n  key Escape\n", plat::kIdCancel, 2, "",
         {"An Account Number or Name must be entered"}},
        // The first change enables the rest, and emptying the field again
        // does not disable them: the button then complains.
        {"", "  type \"7\"\n  key Back\n  press \"Balance\"\n  type \"77\"\n  press \"Balance\"\n", plat::kIdOk, 1,
         "77", {"An Account Number or Name must be entered"}},
        // At most 16 characters.
        {"", "  type \"ABCDEFGHIJKLMNOPQRST\"\n  press \"Account Search\"\n", plat::kIdOk, 4, "ABCDEFGHIJKLMNOP", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offered) + " / " + c.script);
        boxes.clear();
        focusAtBox.clear();
        script((std::string("on caption \"Host Inquiry\"\n") + c.script).c_str());
        CHostInquiryDlg dlg;
        dlg.SetAccountText(c.offered);
        EXPECT_EQ(dlg.runModal(), c.result);
        EXPECT_EQ(dlg.Kind(), c.kind);
        // The account is compared only after OK, so the empty account in the cancelled row is
        // never checked.
        if (c.result == plat::kIdOk) {
            EXPECT_EQ(dlg.AccountText(), c.account);
        }
        EXPECT_EQ(boxes, c.boxes);
        // By the time a complaint shows, focus must already be on the account field, so the teller
        // can type straight away. With no boxes the loop checks nothing.
        for (int focus : focusAtBox) EXPECT_EQ(focus, CHostInquiryDlg::kAccountEdit);
    }
}

TEST_F(InquiryDlgTest, AnEmptyAccountDisablesTheButtonsThatNeedOneAndATitleReplacesTheCaption) {
    script("on caption \"Checking Inquiry\"\n  key Escape\n");
    CHostInquiryDlg dlg;
    dlg.SetTitle("Checking Inquiry");
    EXPECT_EQ(dlg.runModal(), plat::kIdCancel);
    const std::string shown = transcriptText();
    // Cuts one control's record out of the transcript, from its id up to the next closing brace.
    // The comma after the number keeps a short id from matching the start of a longer one. The
    // first match is used, and an absent control gives "missing", which fails the searches below.
    const auto state = [&](int id) {
        const auto at = shown.find("\"id\":" + std::to_string(id) + ",");
        return at == std::string::npos ? std::string("missing") : shown.substr(at, shown.find('}', at) - at);
    };
    for (int id : {CHostInquiryDlg::kBalanceButton, CHostInquiryDlg::kHistoryButton, CHostInquiryDlg::kSearchButton})
        EXPECT_NE(state(id).find("\"enabled\":false"), std::string::npos) << state(id);
    EXPECT_NE(state(CHostInquiryDlg::kStopsButton).find("\"enabled\":true"), std::string::npos);
    for (int id : {CHostInquiryDlg::kExtra1Button, CHostInquiryDlg::kExtra2Button})
        EXPECT_NE(state(id).find("\"visible\":false"), std::string::npos) << state(id);
}

TEST_F(InquiryDlgTest, HistoryAsksForTheStartDateAndACancelThereLeavesTheInquiryOpen) {
    // Cancelled: the inquiry dialog is still up, its kind 3.
    script("on caption \"Host Inquiry\"\n  press \"History\"\n"
           "on caption \"Starting History Date\"\n  key Escape\n"
           "on caption \"Host Inquiry\" class dialog\n  wait 10\n  key Escape\n");
    CHostInquiryDlg cancelled;
    cancelled.SetAccountText("5551234");
    EXPECT_EQ(cancelled.runModal(), plat::kIdCancel);
    EXPECT_EQ(cancelled.Kind(), 3);
    // A cancelled date dialog leaves the start date at its default value, although the kind has
    // already become 3.
    EXPECT_EQ(cancelled.HistoryStartDate(), plat::Date{});

    // Taken: today's date, the date part alone, and OK.
    script("on caption \"Host Inquiry\"\n  press \"History\"\n"
           "on caption \"Starting History Date\"\n  press \"OK\"\n");
    CHostInquiryDlg taken;
    taken.SetAccountText("5551234");
    EXPECT_EQ(taken.runModal(), plat::kIdOk);
    EXPECT_EQ(taken.Kind(), 3);
    EXPECT_EQ(taken.HistoryStartDate(), kToday);
}

TEST_F(InquiryDlgTest, TheStartDateIsTodayInTheUsersFormOrSixBlanks) {
    script("on caption \"Starting History Date\"\n  press \"OK\"\n");
    CStartDateDlg today;
    EXPECT_EQ(today.runModal(), plat::kIdOk);
    // Month, day and two-digit year of kToday, eight characters; the next script sends eight Backs
    // to clear them.
    EXPECT_EQ(today.ResultText(), "01/05/26");

    // A field emptied holds no date.
    script("on caption \"Starting History Date\"\n  key End Back Back Back Back Back Back Back Back\n  press \"OK\"\n");
    CStartDateDlg emptied;
    EXPECT_EQ(emptied.runModal(), plat::kIdOk);
    // Six blanks, not an empty string, so a caller testing for emptiness would not recognise a
    // missing date.
    EXPECT_EQ(emptied.ResultText(), "      ");

    script("on caption \"Starting History Date\"\n  key Escape\n");
    CStartDateDlg cancelled;
    EXPECT_EQ(cancelled.runModal(), plat::kIdCancel);
}

TEST(PlaceHoldCaption, NamesTheAccountTypeOfTheCodeAndWhetherTheHoldIsPlaced) {
    // Neighbouring codes share an account type, as 402 and 403 do for Checking. A code outside the
    // four pairs, such as 401 or 0, gives a caption without a type. The verb comes from the flag.
    const struct {
        std::int16_t code;
        bool place;
        const char* caption;
    } cases[] = {
        {402, true, "Place Checking Hold"},     {403, false, "Remove Checking Hold"},
        {405, true, "Place Savings Hold"},      {406, false, "Remove Savings Hold"},
        {408, true, "Place Certificate Hold"},  {409, false, "Remove Certificate Hold"},
        {411, true, "Place Club Hold"},         {412, false, "Remove Club Hold"},
        {401, true, "Place Hold"},              {0, false, "Remove Hold"},
    };
    for (const auto& c : cases) EXPECT_EQ(CPlaceHoldDlg::CaptionFor(c.code, c.place), c.caption) << c.code;
}

// Notes where the focus is when the dialog is cancelled: after a complaint,
// the field complained about.
class WatchedPlaceHoldDlg : public CPlaceHoldDlg {
public:
    using CPlaceHoldDlg::CPlaceHoldDlg;
    int focusAtCancel = 0;

protected:
    // Focus has to be read before the base class handler runs, because that ends the dialog.
    void onCancel() override {
        if (plat::Window* f = plat::focusWindow()) focusAtCancel = f->controlId();
        CPlaceHoldDlg::onCancel();
    }
};

TEST_F(InquiryDlgTest, PlaceHoldChecksTheAccountTheNumberAndTheAmountInThatOrder) {
    const std::string account = "  focus 1004\n  type \"ab12\"\n";
    const std::string number = "  focus 1007\n  type \"5\"\n";
    const std::string amount = "  focus 1008\n  type \"12.50\"\n";
    struct Case {
        std::int16_t code;
        bool place;
        std::string fill;   // script lines typing into the fields
        std::vector<std::string> boxes;
        int focus;          // at the Escape after the complaint
    };
    // The flag decides how a missing number is worded: days when placing, a reference when
    // removing. The row with an amount but no number still complains about the number, which
    // proves the order of the checks.
    const Case cases[] = {
        {402, true, "", {"An account number must be entered!"}, CPlaceHoldDlg::kAccountEdit},
        {402, true, account, {"Number of days must be greater than zero!"}, CPlaceHoldDlg::kNumberEdit},
        {409, false, account, {"A hold reference number must be entered!"}, CPlaceHoldDlg::kNumberEdit},
        {409, false, account + amount, {"A hold reference number must be entered!"}, CPlaceHoldDlg::kNumberEdit},
        {402, true, account + number, {"A dollar value must be entered!"}, CPlaceHoldDlg::kAmountEdit},
        {402, true, account + number + amount, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        boxes.clear();
        const std::string caption = CPlaceHoldDlg::CaptionFor(c.code, c.place);
        // After a complaint the dialog stays open, and the Escape closes it, giving kIdCancel and
        // the focus reading. In the complete row OK has already ended it.
        script(("on caption \"" + caption + "\"\n" + c.fill + "  press \"OK\"\n  key Escape\n").c_str());
        WatchedPlaceHoldDlg dlg(c.code, c.place);
        const int result = dlg.runModal();
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(result, c.boxes.empty() ? plat::kIdOk : plat::kIdCancel);
        if (result == plat::kIdOk) {
            // Typed as ab12, so the account comes back in upper case.
            EXPECT_EQ(dlg.AccountText(), "AB12");
            EXPECT_EQ(dlg.DaysOrReference(), 5);
            // Amounts count ten-thousandths: 12.50 is 125000 units.
            EXPECT_EQ(dlg.Amount().units, 125000);
        } else {
            EXPECT_EQ(dlg.focusAtCancel, c.focus);
        }
    }
}

TEST_F(InquiryDlgTest, PlaceHoldPresetsAreWhatOKTakesUnlessTheTellerChangesThem) {
    struct Case {
        std::string fill;
        std::int32_t number;
        std::int64_t units;
    };
    // The preset of 10000 units is 1.00, and 3.25 becomes 32500. End moves the caret behind the
    // preset text so that the Backs delete it before the new value is typed.
    const Case cases[] = {
        {"", 1, 10000},
        {"  focus 1007\n  key End Back\n  type \"7\"\n", 7, 10000},
        {"  focus 1008\n  key End Back Back Back Back Back Back Back Back Back Back\n  type \"3.25\"\n", 1, 32500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        boxes.clear();
        script(("on caption \"Place Checking Hold\"\n  focus 1004\n  type \"77\"\n" + c.fill +
                "  press \"OK\"\n  key Escape\n").c_str());
        CPlaceHoldDlg dlg(402, true);
        dlg.SetPresets(1, plat::Currency::fromUnits(10000));
        EXPECT_EQ(dlg.runModal(), plat::kIdOk);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(dlg.DaysOrReference(), c.number);
        EXPECT_EQ(dlg.Amount().units, c.units);
    }
}

TEST_F(InquiryDlgTest, PlaceHoldSaysWhatTheNumberIs) {
    for (bool place : {true, false}) {
        // Matched by window class because the caption differs between the two passes. Code 409
        // serves both, showing that the flag alone selects label and verb.
        script("on class dialog\n  key Escape\n");
        CPlaceHoldDlg dlg(409, place);
        dlg.runModal();
        const std::string shown = transcriptText();
        EXPECT_NE(shown.find(place ? "\"Number of Days:\"" : "\"Hold Reference #:\""), std::string::npos) << shown;
        EXPECT_NE(shown.find(place ? "\"Place Certificate Hold\"" : "\"Remove Certificate Hold\""), std::string::npos);
    }
}

// With CORVID_UPDATE_GOLDEN=1 the pictures become the golden images.
TEST(InquiryDlgPicture, TheInquiryDateAndHoldDialogsLookAsTheirGoldenImages) {
    // No fixture stands behind this test, so it installs a clock itself; the start date dialog
    // shows today's date, and its picture would otherwise change daily.
    plat::ManualClock clock;
    plat::setClock(&clock);
    testing::CompareWithGolden(testing::PictureAsItOpens([] {
                                   CHostInquiryDlg d;
                                   d.SetAccountText("5551234");
                                   d.SetTitle("Checking Inquiry");
                                   d.runModal();
                               }),
                               "host_inquiry_dialog.png");
    testing::CompareWithGolden(testing::PictureAsItOpens([] { CStartDateDlg().runModal(); }), "start_date_dialog.png");
    testing::CompareWithGolden(testing::PictureAsItOpens([] { CPlaceHoldDlg(402, true).runModal(); }), "place_hold_dialog.png");
    // The clock is a local variable, so the global pointer must be reset before it goes out of
    // scope.
    plat::setClock(nullptr);
}

}  // namespace
}  // namespace marten
