// The date kind's keystroke table and its day stepping.
#include "ovedit/ov_date_format.h"

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/config/regional.h"
#include "support/locale_patterns.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace marten::ovedit {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int twoDigits(const std::string& t, std::size_t at) { return std::atoi(t.substr(at, 2).c_str()); }

// February has 29 days here: the year is checked on its own, when both it
// and the day are there.
int monthLength(int month) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? kDays[month - 1] : 31;
}

// The length the day steps use: February has 28 days in a year not
// divisible by 4.
int stepMonthLength(int month, int year) { return month == 2 && year % 4 != 0 ? 28 : monthLength(month); }

using Field = DateLayout::Field;

// Where a keystroke leaves the caret, or how many beeps refuse it.
struct Step {
    std::size_t next = 0;
    int beeps = 0;
};
Step beep(int beeps = 1) { return {0, beeps}; }
Step to(std::size_t next) { return {next, 0}; }

// One keystroke on the text padded to the layout's length.
class DateKeys {
public:
    DateKeys(std::string& text, const DateLayout& layout, char sep) : t_(text), layout_(layout), sep_(sep) {}

    Step key(std::size_t caret, char c) {
        for (std::size_t i = 0; i < layout_.slots.size(); ++i) {
            const DateLayout::Slot& s = layout_.slots[i];
            if (caret >= s.start && caret < s.start + s.width) return field(i, caret - s.start, c, false);
            if (!last(i) && caret == end(i)) {
                t_[caret] = sep_;
                if (!isDigit(c)) return to(caret + 1);
                return field(i + 1, 0, c, false);
            }
        }
        return beep();
    }

private:
    Step field(std::size_t i, std::size_t offset, char c, bool pushed) {
        switch (layout_.slots[i].field) {
        case Field::Month: return month(i, offset, c);
        case Field::Day: return day(i, offset, c, pushed);
        case Field::Year: return year(i, offset, c);
        }
        return beep();
    }

    Step month(std::size_t i, std::size_t offset, char c) {
        const std::size_t p = layout_.slots[i].start;
        const bool digit = isDigit(c);
        if (offset == 0) {
            if (!digit) return beep();
            if (c <= '1') {
                t_[p] = c;
                return to(p + 1);
            }
            t_[p] = '0', t_[p + 1] = c;
            return monthDone(i, to(closeField(i)));
        }
        const char first = t_[p];
        if (!isDigit(first)) return beep();
        if (digit && first == '1' && c > '2') return beep();   // month over 12
        Step r;
        if (!digit) {
            t_[p] = '0', t_[p + 1] = first;
            r = to(closeField(i));
        } else if (first <= '1') {
            t_[p + 1] = c;
            r = to(closeField(i));
        } else {
            t_[p] = '0', t_[p + 1] = first;
            closeField(i);
            r = field(i + 1, 0, c, true);
            if (r.beeps) return r;
        }
        if (twoDigits(t_, p) == 0) return beep();
        return monthDone(i, r);
    }

    Step day(std::size_t i, std::size_t offset, char c, bool pushed) {
        const std::size_t p = layout_.slots[i].start;
        const bool digit = isDigit(c);
        if (offset == 0) {
            if (!digit) return beep();
            // Between month and year the second digit decides, as the entry
            // table has it; opening or closing the text, a digit that cannot
            // begin a day is its second digit at once.
            if (i == 1) {
                // Typed in front of a separator standing there, the day's
                // first digit pushes it on.
                if (!pushed && t_[p] == sep_) t_.insert(p, 1, c);
                else t_[p] = c;
                return to(p + 1);
            }
            if (c <= '3') {
                t_[p] = c;
                return to(p + 1);
            }
            t_[p] = '0', t_[p + 1] = c;
            return dayDone(i, to(closeField(i)));
        }
        const char first = t_[p];
        if (digit && first == '0' && c < '1') return beep();   // day 00
        if (digit && first == '3' && c > '1') return beep();   // day over 31
        if (!digit && first == sep_) return beep();
        Step r;
        if (!digit) {
            if (last(i)) return beep();
            t_[p] = '0', t_[p + 1] = first;
            r = to(closeField(i));
        } else if (first > '3' && isDigit(first)) {
            if (last(i)) return beep();
            t_[p] = '0', t_[p + 1] = first;
            closeField(i);
            r = field(i + 1, 0, c, true);
            if (r.beeps) return r;
        } else {
            t_[p + 1] = c;
            r = to(closeField(i));
        }
        return dayDone(i, r);
    }

    Step year(std::size_t i, std::size_t offset, char c) {
        const std::size_t p = layout_.slots[i].start;
        if (!isDigit(c)) return beep();
        if (i == 0) {
            // Opening the text the year has all four digits; the separator
            // follows the last.
            t_[p + offset] = c;
            if (offset + 1 < layout_.slots[i].width) return to(p + offset + 1);
            const Step r = to(closeField(i));
            return leapYearFits() ? r : beep(2);
        }
        if (offset == 1) {
            // The two-digit year stands where the table puts it only after
            // the separator in front of it.
            if (t_.rfind(sep_) != p - 1) return to(p + 1);
            t_[p + 1] = c;
            return leapYearFits() ? to(p + 2) : beep(2);
        }
        t_[p + offset] = c;
        return to(p + offset + 1);
    }

    // The day against a month typed after it.
    Step monthDone(std::size_t i, Step r) {
        const DateLayout::Slot& d = layout_.slot(Field::Day);
        if (d.start > layout_.slots[i].start || !allDigits(d)) return r;
        return twoDigits(t_, d.start) > monthLength(value(Field::Month)) ? beep() : r;
    }

    Step dayDone(std::size_t, Step r) {
        const int d = value(Field::Day);
        if (d == 0 || d > monthLength(value(Field::Month))) return beep();
        // A year typed before the day has all its digits to check.
        const DateLayout::Slot& y = layout_.slot(Field::Year);
        if (y.start < layout_.slot(Field::Day).start && !leapYearFits()) return beep(2);
        return r;
    }

    // February 29 needs a year divisible by 4: the two digits after the
    // separator, or all four when the year opens the text.
    bool leapYearFits() const {
        if (value(Field::Month) != 2 || value(Field::Day) != 29) return true;
        const DateLayout::Slot& y = layout_.slot(Field::Year);
        if (y.start == 0) return !allDigits(y) || std::atoi(t_.substr(0, y.width).c_str()) % 4 == 0;
        return twoDigits(t_, y.start) % 4 == 0;
    }

    bool last(std::size_t i) const { return i + 1 == layout_.slots.size(); }
    std::size_t end(std::size_t i) const { return layout_.slots[i].start + layout_.slots[i].width; }
    // The separator after a field but the last; the caret goes past it.
    std::size_t closeField(std::size_t i) {
        if (last(i)) return end(i);
        t_[end(i)] = sep_;
        return end(i) + 1;
    }
    int value(Field f) const { return twoDigits(t_, layout_.slot(f).start); }
    bool allDigits(const DateLayout::Slot& s) const {
        for (std::size_t k = s.start; k < s.start + s.width; ++k)
            if (k >= t_.size() || !isDigit(t_[k])) return false;
        return true;
    }

    std::string& t_;
    const DateLayout& layout_;
    char sep_;
};

}  // namespace

DateOrder dateOrderOf(const std::string& pattern) {
    const std::size_t percent = pattern.find('%');
    if (percent == std::string::npos || percent + 1 >= pattern.size()) return DateOrder::MonthFirst;
    switch (std::toupper(static_cast<unsigned char>(pattern[percent + 1]))) {
    case 'D': return DateOrder::DayFirst;
    case 'Y': return DateOrder::YearFirst;
    default: return DateOrder::MonthFirst;
    }
}

DateLayout DateLayout::of(DateOrder order) {
    switch (order) {
    case DateOrder::DayFirst: return {order, {{{Field::Day, 0, 2}, {Field::Month, 3, 2}, {Field::Year, 6, 4}}}};
    case DateOrder::YearFirst: return {order, {{{Field::Year, 0, 4}, {Field::Month, 5, 2}, {Field::Day, 8, 2}}}};
    case DateOrder::MonthFirst: break;
    }
    return {order, {{{Field::Month, 0, 2}, {Field::Day, 3, 2}, {Field::Year, 6, 4}}}};
}

const DateLayout::Slot& DateLayout::slot(Field field) const {
    for (const Slot& s : slots)
        if (s.field == field) return s;
    return slots[0];
}

DateKeyResult dateEntryKey(const std::string& text, std::size_t caret, char c, char sep, DateOrder order) {
    if (!isDigit(c) && c != sep) return {false, 1, {}, 0};
    const DateLayout layout = DateLayout::of(order);
    std::string t = text;
    if (t.size() < DateLayout::kLength) t.resize(DateLayout::kLength, ' ');
    const Step r = DateKeys(t, layout, sep).key(caret, c);
    if (r.beeps) return {false, r.beeps, {}, 0};
    t.erase(t.find_last_not_of(' ') + 1);
    return {true, 0, t, std::min(r.next, t.size())};
}

std::optional<std::string> stepDate(const std::string& text, bool forward, const EditLocale& locale) {
    int year = 0, month = 0, day = 0;
    if (const auto parsed = parseDatePart(text, locale)) {
        const plat::CivilDateTime civil = plat::Date{*parsed}.toCivil();
        year = civil.year, month = civil.month, day = civil.day;
    } else {
        if (text.size() < 5) return std::nullopt;
        const DateLayout layout = DateLayout::of(dateOrderOf(locale.datePattern));
        const std::size_t monthAt = layout.slot(Field::Month).start, dayAt = layout.slot(Field::Day).start;
        if (text.size() <= std::max(monthAt, dayAt)) return std::nullopt;
        month = twoDigits(text, monthAt);
        day = twoDigits(text, dayAt);
        // Opening the text the year is written out; otherwise its last two
        // characters are a two-digit year.
        const int yy = layout.order == DateOrder::YearFirst ? std::atoi(text.substr(0, 4).c_str())
                                                            : std::atoi(text.substr(text.size() - 2).c_str());
        // Stepping back reaches further into the last century than forward.
        if (yy >= 100) year = yy;
        else year = yy < (forward ? 98 : 79) ? 2000 + yy : 1900 + yy;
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
