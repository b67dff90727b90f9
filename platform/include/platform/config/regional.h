// Regional settings of the user's and the system's default locale, and the
// number, currency and date/time texts that follow them.
//
// The settings come from section [intl] of win.ini in the Windows directory
// (sDecimal, sThousand, iNegNumber, sDate, sShortDate, sTime, sTimeFormat);
// missing keys take the en-US values. The process keeps them as the system
// does: an edit of win.ini shows within a tenth of a second, and at once after
// refreshRegionalSettings() (what a settings-changed broadcast does). A text
// that does not parse yields nullopt, never a crash.
#pragma once

#include "platform/base/currency.h"
#include "platform/base/date.h"

#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct RegionalSettings {
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";
    int negativeNumberStyle = 1;   // 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -"
    std::string dateSeparator = "/";
    std::string shortDatePicture = "M/d/yy";
    std::string timeSeparator = ":";
    std::string timePicture = "h:mm:ss tt";
    std::string amSymbol = "AM";
    std::string pmSymbol = "PM";
};

RegionalSettings userRegionalSettings();
// Drops the kept settings: the next call reads win.ini again.
void refreshRegionalSettings();
RegionalSettings systemRegionalSettings();
// The kept settings themselves, for a caller that formats one text at once
// and need not copy them: the reference stays valid, but what it shows may
// change at the next call of any function here (user-interface thread only).
const RegionalSettings& keptRegionalSettings();

struct NumberFormat {
    bool grouping = false;          // thousands separators between groups of three
    int fractionDigits = -1;        // -1: as many as needed (trailing zeros dropped, no point for a whole number)
                                    // n: exactly n digits, rounded half away from zero
    bool localeNegative = false;    // use the negative-number style; otherwise a leading '-'
};

// The currency value as a number in the locale (no currency symbol). A value
// that rounds to zero is written without a sign.
std::string formatNumber(Currency value, const RegionalSettings& settings, NumberFormat format = {});

// A number text in the locale: blanks around it, a sign or the negative style's
// form, thousands separators between digits, the decimal separator and up to
// four decimals (more are rounded half to even).
std::optional<Currency> parseCurrency(std::string_view text, const RegionalSettings& settings);

// A date, a time, or a date followed by a time, in the locale's short-date
// order and separators, with the time separator and an optional AM/PM symbol.
// A two-digit year of 00-29 is 20xx, 30-99 is 19xx. A time alone falls on
// 1899-12-30.
std::optional<Date> parseDateTime(std::string_view text, const RegionalSettings& settings);

}  // namespace plat
