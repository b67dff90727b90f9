/*
 * Turns the regional letter pictures into strftime patterns by a fixed series of text edits, and
 * formats a date with the result. markFields first puts a "%" before each field, then the two
 * FromPicture functions shrink repeated letters to the single one strftime knows. The Locale
 * functions feed them the user's settings, read afresh on each call. The order of the edits
 * matters, since later ones search text that earlier ones have changed.
 */
#include "support/locale_patterns.h"

#include "platform/config/regional.h"

#include <cctype>
#include <ctime>
#include <vector>

namespace support {

namespace {

// "%" in front of the picture and after every separator character, so each
// field of the picture starts a conversion.
std::string markFields(std::string_view picture, std::string_view separator) {
    // "m/d/yy" with "/" becomes "%m/%d/%yy"; the doubled letters are dealt with by the caller.
    std::string pattern = "%";
    for (char c : picture) {
        pattern += c;
        if (!separator.empty() && c == separator.front()) pattern += '%';
    }
    return pattern;
}

// Removes `count` characters where `from` first occurs; false when it does not.
bool shortenFirst(std::string& s, std::string_view from, std::size_t count) {
    std::size_t at = s.find(from);
    if (at == std::string::npos) return false;
    s.erase(at, count);
    return true;
}

bool replaceFirst(std::string& s, std::string_view from, std::string_view to) {
    std::size_t at = s.find(from);
    if (at == std::string::npos) return false;
    // Rebuilt rather than replace()d: g++ 12 warns falsely about overlap there.
    s = s.substr(0, at) + std::string(to) + s.substr(at + from.size());
    return true;
}

// "%m/%d/%y" -> "%y/%m/%d": the field holding the year goes in front.
std::string yearToFront(const std::string& pattern, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = pattern.find(separator, start);
        if (end == std::string::npos) {
            fields.push_back(pattern.substr(start));
            break;
        }
        fields.push_back(pattern.substr(start, end - start));
        start = end + 1;
    }
    // Starts at 1 because a year in field 0 is already in front. Each field carries its own "%",
    // so moving it whole keeps the conversion intact.
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (fields[i].find_first_of("yY") == std::string::npos) continue;
        std::string year = fields[i];
        fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i));
        fields.insert(fields.begin(), year);
        break;
    }
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) joined += separator;
        joined += fields[i];
    }
    return joined;
}

// Counts from 0, as tm_yday does: 1 March 2024 gives 59 + 1 + 1 - 1 = 60. A month outside 1 to 12
// counts as January, which keeps the table index in range.
int dayOfYear(int year, int month, int day) {
    static constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int m = month >= 1 && month <= 12 ? month : 1;
    return kBefore[m - 1] + (leap && m > 2 ? 1 : 0) + day - 1;
}

}  // namespace

std::string DatePatternFromPicture(std::string_view picture, std::string_view separator,
                                   bool fourDigitYear, bool yearFirst) {
    std::string lower(picture);
    // In a date picture "M" is the month, but strftime's "%M" is the minute, so everything is
    // lowered first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string pattern = markFields(lower, separator);

    // A month name ("mmm") comes out as a number too.
    if (!shortenFirst(pattern, "mmm", 2)) shortenFirst(pattern, "mm", 1);
    replaceFirst(pattern, "dd", "d");
    // The longer run is tried first, since "yy" would also match half of "yyyy". "dd.MM.yyyy" has
    // by now gone from "%dd.%mm.%yyyy" to "%d.%m.%yyyy" and ends as "%d.%m.%Y".
    if (!replaceFirst(pattern, "yyyy", "Y")) replaceFirst(pattern, "yy", fourDigitYear ? "Y" : "y");

    bool startsWithYear = !lower.empty() && lower.front() == 'y';
    if (yearFirst && !startsWithYear && !separator.empty())
        pattern = yearToFront(pattern, separator.front());
    return pattern;
}

std::string TimePatternFromPicture(std::string_view picture, std::string_view separator,
                                   bool twentyFourHour) {
    if (twentyFourHour) {
        std::string sep = separator.empty() ? std::string() : std::string(1, separator.front());
        return "%H" + sep + "%M" + sep + "%S";
    }
    // "h:mm:ss tt" starts as "%h:%mm:%ss tt", becomes "%I:%mm:%ss tt", then "%I:%MM:%SS TT" and at
    // last "%I:%M:%S %p".
    std::string pattern = markFields(picture, separator);

    shortenFirst(pattern, "HH", 1);
    // Small "h" means the 12-hour clock. This must run before the upper-casing, which would make
    // it look like the 24-hour "H".
    if (std::size_t h = pattern.find('h'); h != std::string::npos) {
        pattern[h] = 'I';
        if (h + 1 < pattern.size() && pattern[h + 1] == 'h') pattern.erase(h + 1, 1);
    }
    for (char& c : pattern) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    shortenFirst(pattern, "MM", 1);
    shortenFirst(pattern, "SS", 1);
    // The AM/PM designator ("t" or "tt").
    if (std::size_t t = pattern.find('T'); t != std::string::npos) {
        pattern[t] = '%';
        if (t + 1 < pattern.size())
            pattern[t + 1] = 'p';
        else
            pattern += 'p';
    }
    return pattern;
}

std::string LocaleDatePattern(bool fourDigitYear, bool yearFirst) {
    plat::RegionalSettings settings = plat::userRegionalSettings();
    return DatePatternFromPicture(settings.shortDatePicture, settings.dateSeparator, fourDigitYear,
                                  yearFirst);
}

std::string LocaleTimePattern(bool twentyFourHour) {
    plat::RegionalSettings settings = plat::userRegionalSettings();
    return TimePatternFromPicture(settings.timePicture, settings.timeSeparator, twentyFourHour);
}

std::string FormatDateTime(const std::string& pattern, const plat::LocalDateTime& when) {
    std::tm tm{};
    tm.tm_year = when.year - 1900;
    tm.tm_mon = when.month - 1;
    tm.tm_mday = when.day;
    tm.tm_hour = when.hour;
    tm.tm_min = when.minute;
    tm.tm_sec = when.second;
    // tm_wday counts from 0 for Sunday, while dayOfWeek counts from 1.
    tm.tm_wday = when.dayOfWeek - 1;
    tm.tm_yday = dayOfYear(when.year, when.month, when.day);
    // A negative value tells the library that it is not known whether daylight saving time
    // applies.
    tm.tm_isdst = -1;
    char buffer[256];
    std::size_t n = std::strftime(buffer, sizeof buffer, pattern.c_str(), &tm);
    // strftime returns 0 when the text and its NUL do not fit, and the buffer is then unspecified;
    // taking n characters gives an empty string.
    return std::string(buffer, n);
}

}  // namespace support
