// The date kind's keystroke table and its day stepping.
#include "ovedit/ov_date_format.h"

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/config/regional.h"
#include "support/locale_patterns.h"

#include <cmath>
#include <cstdlib>

namespace marten::ovedit {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int twoDigits(const std::string& t, std::size_t at) { return std::atoi(t.substr(at, 2).c_str()); }

// February has 29 days here: the year is checked on its own, at the year's
// second digit.
int monthLength(int month) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? kDays[month - 1] : 31;
}

// The length the day steps use: February has 28 days in a year not
// divisible by 4.
int stepMonthLength(int month, int year) { return month == 2 && year % 4 != 0 ? 28 : monthLength(month); }

DateKeyResult refused(int beeps = 1) { return {false, beeps, {}, 0}; }

}  // namespace

DateKeyResult dateEntryKey(const std::string& text, std::size_t caret, char c, char sep) {
    const bool digit = isDigit(c);
    if (!digit && c != sep) return refused();
    if (caret > 9) return refused();
    std::string t = text;
    if (t.size() < 10) t.resize(10, ' ');
    std::size_t next = caret;
    switch (caret) {
    case 0:
        if (!digit) return refused();
        if (c <= '1') {
            t[0] = c;
            next = 1;
        } else {
            t[0] = '0', t[1] = c, t[2] = sep;
            next = 3;
        }
        break;
    case 1: {
        const char first = t[0];
        if (!isDigit(first)) return refused();
        if (digit && first == '1' && c > '2') return refused();   // month over 12
        if (!digit) {
            t[0] = '0', t[1] = first, t[2] = sep;
            next = 3;
        } else if (first <= '1') {
            t[1] = c, t[2] = sep;
            next = 3;
        } else {
            t[0] = '0', t[1] = first, t[2] = sep, t[3] = c;
            next = 4;
        }
        if (twoDigits(t, 0) == 0) return refused();
        break;
    }
    case 2:
    case 3:
        if (caret == 3 && !digit) return refused();
        if (caret == 2) {
            t[2] = sep;
            next = 3;
            if (!digit) break;
        }
        // Typed in front of a separator standing there, the day's first
        // digit pushes it on.
        if (t[3] == sep) t.insert(3, 1, c);
        else t[3] = c;
        next = 4;
        break;
    case 4: {
        const char first = t[3];
        if (digit && first == '0' && c < '1') return refused();   // day 00
        if (digit && first == '3' && c > '1') return refused();   // day over 31
        if (!digit && first == sep) return refused();
        if (!digit) {
            t[3] = '0', t[4] = first, t[5] = sep;
            next = 6;
        } else if (first > '3' && isDigit(first)) {
            t[3] = '0', t[4] = first, t[5] = sep, t[6] = c;
            next = 7;
        } else {
            t[4] = c, t[5] = sep;
            next = 6;
        }
        const int day = twoDigits(t, 3);
        if (day == 0 || day > monthLength(twoDigits(t, 0))) return refused();
        break;
    }
    case 5:
        t[5] = sep;
        next = 6;
        if (digit) t[6] = c, next = 7;
        break;
    case 6:
        if (!digit) return refused();
        t[6] = c;
        next = 7;
        break;
    case 7:
        if (!digit) return refused();
        if (t.rfind(sep) == 5) {
            t[7] = c;
            next = 8;
            if (twoDigits(t, 0) == 2 && twoDigits(t, 3) == 29 && twoDigits(t, 6) % 4 != 0) return refused(2);
        }
        break;
    default:   // 8 and 9
        if (!digit) return refused();
        t[caret] = c;
        next = caret + 1;
        break;
    }
    t.erase(t.find_last_not_of(' ') + 1);
    return {true, 0, t, std::min(next, t.size())};
}

std::optional<std::string> stepDate(const std::string& text, bool forward, const EditLocale& locale) {
    int year = 0, month = 0, day = 0;
    if (const auto parsed = parseDatePart(text, locale)) {
        const plat::CivilDateTime civil = plat::Date{*parsed}.toCivil();
        year = civil.year, month = civil.month, day = civil.day;
    } else {
        if (text.size() < 5) return std::nullopt;
        month = twoDigits(text, 0);
        day = twoDigits(text, 3);
        const int yy = std::atoi(text.substr(text.size() - 2).c_str());
        // Stepping back reaches further into the last century than forward.
        year = yy < (forward ? 98 : 79) ? 2000 + yy : 1900 + yy;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    if (forward) {
        if (++day > stepMonthLength(month, year)) {
            day = 1;
            if (++month > 12) month = 1, ++year;
        }
    } else if (--day < 1) {
        if (--month < 1) month = 12, --year;
        day = stepMonthLength(month, year);
    }
    plat::LocalDateTime when;
    when.year = year, when.month = month, when.day = day;
    return support::FormatDateTime(locale.datePattern, when);
}

}  // namespace marten::ovedit
