/*
 * Asks for a date and leaves it in m_strResult as text. The template creates the field as an edit,
 * onInitDialog makes it a date field and fills in today's date, and onOK writes the chosen date in
 * the locale's date pattern.
 */
#include "hostui/start_date_dlg.h"

#include "ovedit/covedit.h"

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "support/locale_patterns.h"

namespace marten {

namespace {

plat::DialogTemplate startDateTemplate() {
    using plat::WindowClass;
    namespace style = plat::style;
    plat::DialogTemplate t;
    t.caption = "Starting History Date";
    t.cx = 150;
    t.cy = 46;
    t.controls = {
        {WindowClass::Edit, CStartDateDlg::kDateEdit, "", 0, 7, 7, 80, 12, true, kOVEditClassName},
        {WindowClass::Button, plat::kIdOk, "OK", style::DefaultButton, 93, 6, 50, 14},
        {WindowClass::Button, plat::kIdCancel, "Cancel", 0, 93, 24, 50, 14},
    };
    t.factory = makeOVEditControl;
    return t;
}

}  // namespace

CStartDateDlg::CStartDateDlg() : Dialog(startDateTemplate()) {}

void CStartDateDlg::onInitDialog() {
    // The control keeps its window: the template made it an edit already.
    auto* field = dynamic_cast<COVEdit*>(SetOVEditKind(*this, kDateEdit, ovedit::kind::Date, false));
    const plat::LocalDateTime now = plat::clock().now();
    // The field is filled only when fromCivil accepts the clock's date; otherwise it starts
    // without a value from here.
    if (auto today = plat::Date::fromCivil(now.year, now.month, now.day)) field->SetValue(plat::Variant(*today));
    plat::setFocus(field);
}

void CStartDateDlg::onOK() {
    auto* field = controlAs<COVEdit>(kDateEdit);
    const plat::Variant value = field ? field->GetValue() : plat::Variant();
    // A null pointer means the value holds no date; the result is then six blanks, and OK still
    // closes the dialog.
    const plat::Date* date = value.get<plat::Date>();
    if (!date) {
        m_strResult = std::string(6, ' ');
    } else {
        const plat::CivilDateTime c = date->toCivil();
        // Only the date parts are copied, since the text is made from a date pattern alone.
        plat::LocalDateTime when;
        when.year = c.year;
        when.month = c.month;
        when.day = c.day;
        when.dayOfWeek = c.dayOfWeek;
        m_strResult = support::FormatDateTime(support::LocaleDatePattern(), when);
    }
    endDialog(plat::kIdOk);
}

}  // namespace marten
