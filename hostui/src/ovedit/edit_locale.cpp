/*
 * Reduces regional settings to the one-character separators and the patterns of an EditLocale,
 * from settings handed to of() or from the user's own.
 */
#include "ovedit/edit_locale.h"

#include "support/locale_patterns.h"

namespace marten::ovedit {

namespace {

char firstOr(const std::string& text, char fallback) { return text.empty() ? fallback : text[0]; }

}  // namespace

EditLocale EditLocale::of(const plat::RegionalSettings& settings) {
    EditLocale l;
    // The full settings are kept as well, because parseDatePart and parseTimePart pass them to the
    // platform's parser.
    l.settings = settings;
    l.decimal = firstOr(settings.decimalSeparator, '.');
    l.thousand = firstOr(settings.thousandSeparator, ',');
    l.negativeStyle = settings.negativeNumberStyle;
    l.dateSeparator = firstOr(settings.dateSeparator, '/');
    l.datePattern = support::DatePatternFromPicture(settings.shortDatePicture, settings.dateSeparator);
    l.timePattern = support::TimePatternFromPicture(settings.timePicture, settings.timeSeparator);
    return l;
}

EditLocale EditLocale::user() { return of(plat::userRegionalSettings()); }

}  // namespace marten::ovedit
