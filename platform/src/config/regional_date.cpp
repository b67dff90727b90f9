// parseDateTime: dates and times typed the way the locale writes them.
#include "platform/config/regional.h"

#include "base/text_compare.h"

#include <array>

namespace plat {
namespace {

enum class Field { Day, Month, Year };
using FieldOrder = std::array<Field, 3>;

// The order in which d, M and y first appear in the picture, outside quoted
// literals. A picture that lacks one of them falls back to month/day/year.
FieldOrder fieldOrder(std::string_view picture) {
    // An unfilled slot reads as Day, the first enumerator, so only the first found entries of
    // order mean anything.
    FieldOrder order{};
    std::size_t found = 0;
    bool quoted = false;
    for (const char c : picture) {
        // The quote mark itself is no field letter and is skipped below; a doubled quote flips the
        // flag twice and so changes nothing.
        if (c == '\'') quoted = !quoted;
        if (quoted || (c != 'd' && c != 'M' && c != 'y')) continue;
        const Field field = c == 'd' ? Field::Day : c == 'M' ? Field::Month : Field::Year;
        bool seen = false;
        // Looking only at the filled slots matters: a search of the whole array would take the
        // zeroed slots for a Day already seen. With "dd.MM.yyyy" the second d finds Day in slot 0
        // and adds nothing, and the result is Day, Month, Year.
        for (std::size_t i = 0; i < found; ++i) seen = seen || order[i] == field;
        if (!seen && found < order.size()) order[found++] = field;
    }
    if (found != order.size()) return {Field::Month, Field::Day, Field::Year};
    return order;
}

// A reading position in a text it does not own, so the text must outlive it. A read that fails
// leaves the position where it was, and the position never passes the end as long as rewind() gets
// a value that position() gave.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ == text_.size(); }
    std::size_t position() const { return at_; }
    void rewind(std::size_t to) { at_ = to; }

    // Between minCount and maxCount digits, as many as there are.
    std::optional<int> number(std::size_t minCount, std::size_t maxCount, std::size_t* count = nullptr) {
        std::size_t n = 0;
        int value = 0;
        while (n < maxCount && at_ + n < text_.size() && text_[at_ + n] >= '0' && text_[at_ + n] <= '9') {
            value = value * 10 + (text_[at_ + n] - '0');
            ++n;
        }
        // Too few digits consume nothing and leave *count unset. Callers ask for at most four
        // digits, so value cannot overflow.
        if (n < minCount) return std::nullopt;
        at_ += n;
        if (count) *count = n;
        return value;
    }

    bool literal(std::string_view expected, bool ignoreCase = false) {
        // An empty literal never matches; otherwise a locale without an AM symbol would have every
        // time read as AM.
        if (expected.empty() || text_.size() - at_ < expected.size()) return false;
        const std::string_view here = text_.substr(at_, expected.size());
        if (ignoreCase ? !detail::equalsNoCase(here, expected) : here != expected) return false;
        at_ += expected.size();
        return true;
    }

    bool blanks() {
        const std::size_t start = at_;
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
        return at_ > start;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

struct DayPart {
    int year, month, day;
};

struct TimePart {
    int hour, minute, second;
};

// Reads the three fields in the picture's order with the separator between them. Only digit counts
// are checked here: a month of 13 goes on to Date::fromCivil as it is.
std::optional<DayPart> parseDayPart(Cursor& in, const RegionalSettings& settings) {
    DayPart date{};
    const FieldOrder order = fieldOrder(settings.shortDatePicture);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && !in.literal(settings.dateSeparator)) return std::nullopt;
        if (order[i] == Field::Year) {
            std::size_t digits = 0;
            const auto year = in.number(2, 4, &digits);
            // number() takes two to four digits, so a year of three has to be refused separately.
            if (!year || digits == 3) return std::nullopt;
            // Two digits fall in 1930 to 2029: 29 gives 2029 and 30 gives 1930. Four digits are
            // taken as written.
            date.year = digits == 4 ? *year : *year + (*year < 30 ? 2000 : 1900);
        } else {
            const auto value = in.number(1, 2);
            if (!value) return std::nullopt;
            (order[i] == Field::Day ? date.day : date.month) = *value;
        }
    }
    return date;
}

// Hour and minutes are required, seconds and an AM or PM symbol optional. What follows the time is
// left unread, for the caller to refuse through atEnd().
std::optional<TimePart> parseTimePart(Cursor& in, const RegionalSettings& settings) {
    const auto hour = in.number(1, 2);
    if (!hour || !in.literal(settings.timeSeparator)) return std::nullopt;
    const auto minute = in.number(2, 2);
    if (!minute) return std::nullopt;
    TimePart time{*hour, *minute, 0};
    const std::size_t afterMinutes = in.position();
    if (in.literal(settings.timeSeparator)) {
        const auto second = in.number(2, 2);
        if (!second) {
            // The separator was consumed but no seconds follow, so it is given back. Without this
            // "9:05:" would end at the end of the text and pass as 9:05.
            in.rewind(afterMinutes);
        } else {
            time.second = *second;
        }
    }
    const std::size_t beforeSymbol = in.position();
    in.blanks();
    const bool am = in.literal(settings.amSymbol, true);
    const bool pm = !am && in.literal(settings.pmSymbol, true);
    if (!am && !pm) {
        in.rewind(beforeSymbol);
        return time;
    }
    // The hour is checked only when a symbol was given, as "13:00 PM" has no meaning on a
    // twelve-hour clock.
    if (time.hour < 1 || time.hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives 12
    // and 3 PM gives 15.
    time.hour = time.hour % 12 + (pm ? 12 : 0);
    return time;
}

}  // namespace

// Tries a date, then a date and a time with blanks between, then a time alone; each reading must
// use up the whole trimmed text.
std::optional<Date> parseDateTime(std::string_view text, const RegionalSettings& settings) {
    text = detail::trimBlanks(text);
    Cursor in(text);
    if (const auto date = parseDayPart(in, settings)) {
        // A text that reads as a date to its end is settled here, and the time reading is not
        // tried afterwards, whatever fromCivil answers.
        if (in.atEnd()) return Date::fromCivil(date->year, date->month, date->day);
        if (in.blanks()) {
            const auto time = parseTimePart(in, settings);
            if (time && in.atEnd()) {
                return Date::fromCivil(date->year, date->month, date->day, time->hour,
                                       time->minute, time->second);
            }
        }
    }
    // The date attempt may have consumed digits and separators before it failed, so the time
    // reading starts over.
    in.rewind(0);
    const auto time = parseTimePart(in, settings);
    if (!time || !in.atEnd()) return std::nullopt;
    // A time alone gets 30 December 1899, day zero of OLE Automation dates.
    return Date::fromCivil(1899, 12, 30, time->hour, time->minute, time->second);
}

}  // namespace plat
