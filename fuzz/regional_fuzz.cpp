// Numbers, currency and dates in the locale: parsing any text, and the round
// trips of formatted values, under a few locales picked by the first byte.
//
// The locales differ where parsers go wrong: the decimal and thousands
// separators swapped, a blank, a no-break space, an apostrophe or nothing
// for thousands, every negative-number style, the date fields in each
// order with '/', '.' or '-', a time separator that is also the date
// separator, and AM/PM symbols or none.
//
// Checked:
// - a currency formatted in the locale (grouped or not, any number of
//   decimals, either negative form) reads back as the value, rounded half
//   away from zero where the format shows fewer decimals;
// - a text that reads as a number has a digit, is negative only if it says
//   so, and its value's own text reads back the same;
// - a text that reads as a date gives a real date, which written in the
//   locale's field order reads back the same; a date and time built from
//   the input does too, with a four-digit or a two-digit year.
#include "fuzz_check.h"
#include "platform/config/regional.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using plat::Currency;
using plat::Date;
using plat::NumberFormat;
using plat::RegionalSettings;

enum Field { D, M, Y };

struct Locale {
    RegionalSettings settings;
    std::array<Field, 3> order;   // of the short-date picture
};

RegionalSettings make(std::string decimal, std::string thousand, int negative, std::string dateSep,
                      std::string picture, std::string timeSep, std::string am, std::string pm) {
    RegionalSettings s;
    s.decimalSeparator = std::move(decimal);
    s.thousandSeparator = std::move(thousand);
    s.negativeNumberStyle = negative;
    s.dateSeparator = std::move(dateSep);
    s.shortDatePicture = std::move(picture);
    s.timeSeparator = std::move(timeSep);
    s.amSymbol = std::move(am);
    s.pmSymbol = std::move(pm);
    return s;
}

const std::array<Locale, 8>& locales() {
    static const std::array<Locale, 8> all{{
        {make(".", ",", 1, "/", "M/d/yy", ":", "AM", "PM"), {M, D, Y}},                     // en-US
        {make(",", ".", 1, ".", "dd.MM.yyyy", ":", "", ""), {D, M, Y}},                      // de-DE
        {make(",", " ", 2, "/", "dd/MM/yyyy", ":", "", ""), {D, M, Y}},                      // fr-FR, "- 1,1"
        {make(".", ",", 0, "/", "dd/MM/yyyy", ":", "am", "pm"), {D, M, Y}},                  // en-GB, "(1.1)"
        {make(",", "\xa0", 3, ".", "d.M.yyyy", ".", "ap.", "ip."), {D, M, Y}},               // fi-FI, "1,1-"
        {make(".", ",", 4, "/", "yyyy/MM/dd", ":", "AM", "PM"), {Y, M, D}},                  // ja-JP, "1.1 -"
        {make(".", "'", 1, ".", "dd.MM.yy", ":", "", ""), {D, M, Y}},                        // de-CH
        {make(",", "", 1, "-", "yyyy-MM-dd 'd' ", ":", "a.m.", "p.m."), {Y, M, D}},         // no grouping
    }};
    return all;
}

std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The date (and the time, unless midnight) as the locale writes it.
std::string writeDate(const plat::CivilDateTime& c, const Locale& locale, bool shortYear) {
    std::string out;
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) out += locale.settings.dateSeparator;
        char year[8];
        std::snprintf(year, sizeof year, "%04d", c.year);
        out += locale.order[i] == D ? std::to_string(c.day)
               : locale.order[i] == M ? std::to_string(c.month)
                                      : shortYear ? twoDigits(c.year % 100) : std::string(year);
    }
    if (c.hour || c.minute || c.second) {
        const std::string& sep = locale.settings.timeSeparator;
        out += " " + std::to_string(c.hour) + sep + twoDigits(c.minute) + sep + twoDigits(c.second);
    }
    return out;
}

// The value that shows `digits` decimals, rounded half away from zero;
// nullopt when that no longer fits.
std::optional<Currency> rounded(Currency c, int digits) {
    if (digits < 0 || digits >= 4) return c;
    std::int64_t step = 1;
    for (int i = digits; i < 4; ++i) step *= 10;
    const __int128 u = c.units;
    const __int128 magnitude = u < 0 ? -u : u;
    __int128 kept = magnitude / step + (magnitude % step * 2 >= step ? 1 : 0);
    const __int128 result = (u < 0 ? -kept : kept) * step;
    if (result > INT64_MAX || result < INT64_MIN) return std::nullopt;
    return Currency::fromUnits(static_cast<std::int64_t>(result));
}

void checkFormatted(Currency c, const Locale& locale, FuzzedDataProvider& input) {
    NumberFormat format;
    format.grouping = input.ConsumeBool();
    format.localeNegative = input.ConsumeBool();
    format.fractionDigits = input.ConsumeIntegralInRange(-1, 6);
    const std::string text = plat::formatNumber(c, locale.settings, format);
    const std::optional<Currency> expected = rounded(c, format.fractionDigits);
    const std::optional<Currency> parsed = plat::parseCurrency(text, locale.settings);
    CHECK(parsed == expected, fuzzcheck::escaped(text) + " from " + c.toFixed4());
    if (parsed && parsed->units == 0) CHECK(text.find('-') == std::string::npos && text.find('(') == std::string::npos, text);
}

void checkParsedNumber(std::string_view text, const Locale& locale) {
    const std::optional<Currency> c = plat::parseCurrency(text, locale.settings);
    if (!c) return;
    CHECK(std::any_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }));
    if (c->units < 0) CHECK(text.find('-') != std::string_view::npos || text.find('(') != std::string_view::npos);
    const std::string again = plat::formatNumber(*c, locale.settings, {true, -1, true});
    CHECK(plat::parseCurrency(again, locale.settings) == c, fuzzcheck::escaped(again));
}

void checkDate(const Date& d, const Locale& locale, bool shortYear, std::string_view from) {
    const plat::CivilDateTime c = d.toCivil();
    const auto rebuilt = Date::fromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
    CHECK(rebuilt.has_value(), fuzzcheck::escaped(from));
    const std::string text = writeDate(c, locale, shortYear);
    const std::optional<Date> again = plat::parseDateTime(text, locale.settings);
    CHECK(again && again->toCivil() == c, fuzzcheck::escaped(text) + " from " + fuzzcheck::escaped(from));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Locale& locale = locales()[data[0] % locales().size()];
    FuzzedDataProvider input(data + 1, size - 1);

    checkFormatted(Currency::fromUnits(input.ConsumeIntegral<std::int64_t>()), locale, input);

    // A date and time from the input, written in the locale and read back.
    const int year = input.ConsumeIntegralInRange(100, 9999);
    const int month = input.ConsumeIntegralInRange(1, 12);
    const int day = input.ConsumeIntegralInRange(1, 31);
    const int seconds = input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange(0, 86399);
    if (const auto built = Date::fromCivil(year, month, day, seconds / 3600, seconds / 60 % 60, seconds % 60)) {
        checkDate(*built, locale, false, "built");
        if (year >= 1930 && year <= 2029) checkDate(*built, locale, true, "built, two-digit year");
    }

    const std::string text = input.ConsumeRemainingBytesAsString();
    checkParsedNumber(text, locale);
    if (const auto d = plat::parseDateTime(text, locale.settings)) checkDate(*d, locale, false, text);
    return 0;
}
