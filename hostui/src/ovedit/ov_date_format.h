// The date and time kinds of the masked edit, and the date kind's keystroke
// aid: typed digits build month, day and year with two-digit fields and the
// locale's separator, and '+' and '-' step the shown date by a day.
//
// The keystroke rules lay the text out in the locale's field order: month
// (0-1), separator (2), day (3-4), separator (5), year (6-9) when the month
// comes first; day and month swapped when the day does; year (0-3),
// separator (4), month (5-6), separator (7), day (8-9) when the year does.
// The formats follow the locale's short-date and time pictures. "Today" and "now"
// come from the platform clock. Rule: the keystroke functions are pure (text,
// caret and character in, text, caret and verdict out) and never read the
// clock.
#pragma once

#include "ovedit/ov_format.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace marten::ovedit {

// What a keystroke of the date aid did: accepted with the new text and
// caret, or refused with `beeps` beeps and the text as it was.
struct DateKeyResult {
    bool accepted = false;
    int beeps = 0;
    std::string text;
    std::size_t caret = 0;
};

// The order a strftime date pattern writes its fields in: the letter after
// its first '%' (month first when it is neither a day nor a year).
enum class DateOrder { MonthFirst, DayFirst, YearFirst };
DateOrder dateOrderOf(const std::string& pattern);

// Where the keystroke rules keep each field of a date text.
struct DateLayout {
    enum class Field { Month, Day, Year };
    struct Slot {
        Field field;
        std::size_t start;
        std::size_t width;
    };
    static constexpr std::size_t kLength = 10;

    DateOrder order;
    std::array<Slot, 3> slots;   // in the text's order, a separator after each but the last

    static DateLayout of(DateOrder order);
    const Slot& slot(Field field) const;
};

// A character typed into a date field without a selection, at `caret`.
DateKeyResult dateEntryKey(const std::string& text, std::size_t caret, char c, char separator, DateOrder order);
// '+' (forward) or '-' a day from the date the text shows; nullopt when the
// text gives no date to step from.
std::optional<std::string> stepDate(const std::string& text, bool forward, const EditLocale& locale);

class COVDateFormat : public COVFormat {
public:
    COVDateFormat(std::string& text, const EditLocale& locale);
    CharVerdict characterTest(char c, std::size_t position) override;
    // Completes a short date from today, then writes the date (today when the
    // text is no date) with the locale's pattern.
    void format() override;
    int validate() override;
    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
};

class COVTimeFormat : public COVFormat {
public:
    COVTimeFormat(std::string& text, const EditLocale& locale);
    // The time the text shows, or now when it shows none, in the locale's pattern.
    void format() override;
    int validate() override;
    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
};

// The date part (whole days) of the date a text shows in the locale, if any.
std::optional<double> parseDatePart(const std::string& text, const EditLocale& locale);
// The time part (the fraction of a day) of the time a text shows, if any.
std::optional<double> parseTimePart(const std::string& text, const EditLocale& locale);
// An automation date written with a strftime pattern.
std::string writeDate(double value, const std::string& pattern);

}  // namespace marten::ovedit
