// Test fixture piece: the locales the masked edit's tests run in, an en-US
// style one (1,234.50, month first, M/d/yy), a day-first one that writes ','
// for decimals and '.' for thousands (1.234,50, dd.MM.yyyy) and a year-first
// one (yyyy-MM-dd, as Sweden writes dates).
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

inline ovedit::EditLocale yearFirstLocale() {
    plat::RegionalSettings s;
    s.decimalSeparator = ",";
    s.thousandSeparator = " ";
    s.dateSeparator = "-";
    s.shortDatePicture = "yyyy-MM-dd";
    s.timePicture = "HH:mm:ss";
    return ovedit::EditLocale::of(s);
}

}  // namespace marten::testing
