/*
 * Turns what was typed in a date or time field into its finished text, and checks that it reads as
 * a date or a time. Both formatters work in place on text_: they parse it with the locale's
 * settings into a day number or a fraction of a day, then write it back through pattern_. The date
 * formatter first fills in missing parts from today's date. Text that cannot be parsed is replaced
 * by the current date or time.
 */
#include "ovedit/ov_date_format.h"

#include <algorithm>

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/config/regional.h"
#include "support/locale_patterns.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace marten::ovedit {

namespace {

plat::LocalDateTime localOf(const plat::CivilDateTime& c) {
    plat::LocalDateTime when;
    when.year = c.year, when.month = c.month, when.day = c.day;
    when.hour = c.hour, when.minute = c.minute, when.second = c.second;
    return when;
}

std::string twoDigitText(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

}  // namespace

std::optional<double> parseDatePart(const std::string& text, const EditLocale& locale) {
    const auto d = plat::parseDateTime(text, locale.settings);
    if (!d) return std::nullopt;
    return std::trunc(d->value);
}

// The time is the fraction of the date value. The sign is dropped because in a date before day
// zero the fraction still counts forward from midnight: -1.25 gives 0.25, which is 6:00.
std::optional<double> parseTimePart(const std::string& text, const EditLocale& locale) {
    const auto d = plat::parseDateTime(text, locale.settings);
    if (!d) return std::nullopt;
    return std::fabs(d->value - std::trunc(d->value));
}

std::string writeDate(double value, const std::string& pattern) {
    const plat::LocalDateTime when = localOf(plat::Date{value}.toCivil());
    // A year before 1000 keeps four digits, or leaving the field again would
    // take it for a three-digit year.
    std::string fixed = pattern;
    char year[16];
    std::snprintf(year, sizeof year, "%04d", when.year);
    // The search resumes four characters on, past the digits just put in.
    for (std::size_t at = fixed.find("%Y"); at != std::string::npos; at = fixed.find("%Y", at + 4))
        fixed.replace(at, 2, year);
    return support::FormatDateTime(fixed, when);
}

COVDateFormat::COVDateFormat(std::string& text, const EditLocale& locale)
    : COVFormat(text, locale), pattern_(locale.datePattern) {}

CharVerdict COVDateFormat::characterTest(char c, std::size_t position) {
    if (c == '+' || c == '-') return CharVerdict::special();
    return COVFormat::characterTest(c, position);
}

void COVDateFormat::format() {
    const plat::LocalDateTime today = plat::clock().now();
    const char sep = locale_.dateSeparator;
    std::string t = text_;
    const DateOrder dateOrder = dateOrderOf(pattern_);
    if (dateOrder == DateOrder::YearFirst && !t.empty() && t.size() <= 8) {
        // Year first, the fields missing are counted, not the characters:
        // a teller types the year with four digits, and "2026" or "2026-12"
        // left so are a year and a year and month, not a date to throw away.
        if (t.back() == sep) t.pop_back();
        // With today 2026-03-15 and '-' as separator, "2026" has one field and becomes
        // "2026-03-15", and "2026-12" has two and becomes "2026-12-15". Three fields, as in
        // "2026-1-5", are left alone.
        const auto fields = std::count(t.begin(), t.end(), sep) + 1;
        if (fields == 1) t += sep + twoDigitText(today.month) + sep + twoDigitText(today.day);
        else if (fields == 2) t += sep + twoDigitText(today.day);
    } else if (!t.empty() && t.size() <= 6) {
        // The length is taken before a separator is added, since it decides what is missing. Month
        // first, with today 03/15/2026, "04" becomes "04/15/2026" and "04/20" becomes
        // "04/20/2026". Day first, a lone day gets today's month instead.
        const std::size_t typed = t.size();
        if (typed < 6 && t.back() != sep) t += sep;
        const char order = dateOrder == DateOrder::DayFirst ? 'D' : 'M';
        const std::string year = std::to_string(today.year);
        if (typed <= 3) {
            if (order == 'D') t += twoDigitText(today.month) + sep + year;
            else t += twoDigitText(today.day) + sep + year;
        } else {
            t += year;
        }
    }
    // A three-digit year is taken to have lost its first digit.
    if (dateOrderOf(pattern_) == DateOrder::YearFirst) {
        // The digit comes from the current year: in 2026, "026-03-15" becomes "2026-03-15", and in
        // the branch below "03/15/026" becomes "03/15/2026".
        if (t.size() == 9 && t[3] == sep) t.insert(0, 1, std::to_string(today.year)[0]);
    } else if (t.size() == 9 && t[5] == sep) {
        t.insert(6, 1, std::to_string(today.year)[0]);
    }
    if (const auto day = parseDatePart(t, locale_)) {
        text_ = writeDate(*day, pattern_);
    } else {
        plat::LocalDateTime date;
        date.year = today.year, date.month = today.month, date.day = today.day;
        text_ = support::FormatDateTime(pattern_, date);
    }
}

int COVDateFormat::validate() { return parseDatePart(text_, locale_) ? range::Valid : range::NotDate; }

COVTimeFormat::COVTimeFormat(std::string& text, const EditLocale& locale)
    : COVFormat(text, locale), pattern_(locale.timePattern) {}

void COVTimeFormat::format() {
    // The fraction alone is written, so a date typed along with the time is dropped.
    if (const auto time = parseTimePart(text_, locale_)) {
        text_ = writeDate(*time, pattern_);
        return;
    }
    plat::LocalDateTime now = plat::clock().now();
    now.millisecond = 0;
    text_ = support::FormatDateTime(pattern_, now);
}

int COVTimeFormat::validate() { return parseTimePart(text_, locale_) ? range::Valid : range::NotTime; }

}  // namespace marten::ovedit
