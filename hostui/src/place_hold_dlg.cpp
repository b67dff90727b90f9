/*
 * One dialog takes the account, number and amount both for placing a hold and for removing one;
 * m_bPlace picks the caption, the number's label and its refusal text. The three fields are masked
 * edits, given their kinds in onInitDialog before any preset goes in. onOK reads them back as
 * typed values, stores them in the members, and ends the dialog only when all three pass. The
 * members are filled before the checks, so they count only after the dialog has ended with OK.
 */
#include "hostui/place_hold_dlg.h"

#include "ovedit/covedit.h"

#include "platform/ui/message_box.h"

namespace marten {

namespace {

plat::DialogTemplate placeHoldTemplate() {
    using plat::WindowClass;
    namespace style = plat::style;
    plat::DialogTemplate t;
    t.caption = "Place Hold";
    t.cx = 194;
    t.cy = 64;
    t.controls = {
        {WindowClass::Static, -1, "Account #:", 0, 7, 9, 62, 8},
        {WindowClass::Edit, CPlaceHoldDlg::kAccountEdit, "", 0, 72, 7, 60, 12, true, kOVEditClassName},
        {WindowClass::Static, CPlaceHoldDlg::kNumberLabel, "Number of Days:", 0, 7, 26, 62, 8},
        {WindowClass::Edit, CPlaceHoldDlg::kNumberEdit, "", 0, 72, 24, 60, 12, true, kOVEditClassName},
        {WindowClass::Static, -1, "Amount:", 0, 7, 43, 62, 8},
        {WindowClass::Edit, CPlaceHoldDlg::kAmountEdit, "", 0, 72, 41, 60, 12, true, kOVEditClassName},
        {WindowClass::Button, plat::kIdOk, "OK", style::DefaultButton, 137, 6, 50, 14},
        {WindowClass::Button, plat::kIdCancel, "Cancel", 0, 137, 23, 50, 14},
    };
    // The three edits name the masked edit's window class, and this factory makes the controls for
    // it. The code below casts number and amount to COVEdit without a null check, so it depends on
    // this line.
    t.factory = makeOVEditControl;
    return t;
}

// Each name carries its own trailing space so that CaptionFor can join the parts directly; an
// unknown code adds nothing.
const char* accountTypeOf(std::int16_t code) {
    switch (code) {
    case 402: case 403: return "Checking ";
    case 405: case 406: return "Savings ";
    case 408: case 409: return "Certificate ";
    case 411: case 412: return "Club ";
    default: return "";
    }
}

}  // namespace

CPlaceHoldDlg::CPlaceHoldDlg(std::int16_t code, bool place)
    : Dialog(placeHoldTemplate()), m_nCode(code), m_bPlace(place) {}

// Code 402 with `place` true gives "Place Checking Hold"; a code outside the table with `place`
// false gives "Remove Hold".
std::string CPlaceHoldDlg::CaptionFor(std::int16_t code, bool place) {
    return std::string(place ? "Place " : "Remove ") + accountTypeOf(code) + "Hold";
}

void CPlaceHoldDlg::onInitDialog() {
    // The kinds come before the presets because a new kind resets the text to its empty value, and
    // because the kind decides how a preset is converted.
    SetOVEditKind(*this, kAccountEdit, ovedit::kind::UpperText, true);
    SetOVEditKind(*this, kNumberEdit, ovedit::kind::Integer, true);
    SetOVEditKind(*this, kAmountEdit, ovedit::kind::Currency, true);
    if (auto* account = controlAs<plat::EditControl>(kAccountEdit)) account->setLimit(kAccountLimit);
    setText(CaptionFor(m_nCode, m_bPlace));
    control(kNumberLabel)->setText(m_bPlace ? "Number of Days:" : "Hold Reference #:");
    if (m_bPresets) {
        (void)controlAs<COVEdit>(kNumberEdit)->SetValue(plat::Variant(m_lPresetNumber));
        (void)controlAs<COVEdit>(kAmountEdit)->SetValue(plat::Variant(m_curPresetAmount));
    }
    plat::setFocus(control(kAccountEdit));
}

void CPlaceHoldDlg::onOK() {
    // The text is cut to the limit here too, so the stored account stays within it even if the box
    // holds more.
    m_strAccount = control(kAccountEdit)->text().substr(0, kAccountLimit);
    const plat::Variant number = controlAs<COVEdit>(kNumberEdit)->GetValue();
    const plat::Variant amount = controlAs<COVEdit>(kAmountEdit)->GetValue();
    const std::int32_t* days = number.get<std::int32_t>();
    const plat::Currency* money = amount.get<plat::Currency>();
    // A field that cannot be read as its type gives null and falls back to zero, so unreadable
    // input meets the same refusal as a missing value.
    m_lNumber = days ? *days : 0;
    m_curAmount = money ? *money : plat::Currency{};

    // Answers nothing, so that `return refuse(...)` can show the message, move the focus and leave
    // onOK in one step with the dialog still open.
    const auto refuse = [this](const char* text, int field) {
        plat::messageBox({text, "Marten"});
        plat::setFocus(control(field));
    };
    if (m_strAccount.empty()) return refuse("An account number must be entered!", kAccountEdit);
    // Zero and negative numbers are both refused. The same test serves days and reference numbers;
    // only the wording differs.
    if (m_lNumber <= 0)
        return refuse(m_bPlace ? "Number of days must be greater than zero!" : "A hold reference number must be entered!",
                      kNumberEdit);
    if (m_curAmount.units == 0) return refuse("A dollar value must be entered!", kAmountEdit);
    endDialog(plat::kIdOk);
}

}  // namespace marten
