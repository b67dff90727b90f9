// Test fixture piece: the two locales the masked edit's tests run in, an
// en-US style one (1,234.50, month first, M/d/yy) and a day-first one that
// writes ',' for decimals and '.' for thousands (1.234,50, dd.MM.yyyy).
#pragma once

#include "ovedit/edit_locale.h"

namespace marten::testing {

inline ovedit::EditLocale enUsLocale() { return ovedit::EditLocale::of(plat::RegionalSettings{}); }

inline ovedit::EditLocale dayFirstLocale() {
    plat::RegionalSettings s;
    s.decimalSeparator = ",";
    s.thousandSeparator = ".";
    s.negativeNumberStyle = 0;
    s.dateSeparator = ".";
    s.shortDatePicture = "dd.MM.yyyy";
    s.timePicture = "HH:mm:ss";
    return ovedit::EditLocale::of(s);
}

}  // namespace marten::testing
