#include "platform/config/regional.h"

#include "base/decimal_digits.h"
#include "config/directory_watch.h"
#include "platform/config/directories.h"
#include "config/ini_document.h"
#include "base/text_compare.h"
#include "platform/config/profile.h"
#include "config/profile_file.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cstdint>
#include <ctime>

namespace plat {
namespace {

using detail::trimBlanks;

RegionalSettings readIntlSection() {
    RegionalSettings settings;
    // One read, so the settings come from one version of the file.
    const auto text = detail::readProfileText(resolveProfilePath("win.ini"));
    if (!text) return settings;
    const detail::IniDocument document(*text);

    // An empty separator or picture would make texts ambiguous: keep the
    // default. An empty thousands separator or AM/PM symbol is a real choice.
    const auto take = [&](std::string_view key, std::string& field, bool mayBeEmpty) {
        if (auto value = document.value("intl", key); value && (mayBeEmpty || !value->empty())) {
            field = std::move(*value);
        }
    };
    take("sDecimal", settings.decimalSeparator, false);
    take("sThousand", settings.thousandSeparator, true);
    take("sDate", settings.dateSeparator, false);
    take("sShortDate", settings.shortDatePicture, false);
    take("sTime", settings.timeSeparator, false);
    take("sTimeFormat", settings.timePicture, false);
    take("s1159", settings.amSymbol, true);
    take("s2359", settings.pmSymbol, true);

    if (const auto style = document.value("intl", "iNegNumber")) {
        int value = -1;
        std::from_chars(style->data(), style->data() + style->size(), value);
        if (value >= 0 && value <= 4) settings.negativeNumberStyle = value;
    }
    return settings;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string groupedDigits(const std::string& digits, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::string withNegativeStyle(const std::string& number, int style) {
    switch (style) {
        case 0: return "(" + number + ")";
        case 2: return "- " + number;
        case 3: return number + "-";
        case 4: return number + " -";
        default: return "-" + number;
    }
}

// The digits, thousands separators and decimal separator of a number text.
std::optional<Currency> parseUnsignedNumber(std::string_view body, bool negative,
                                            const RegionalSettings& settings) {
    const std::string_view decimal = settings.decimalSeparator;
    const std::string_view thousand = settings.thousandSeparator;
    std::string whole, fraction;
    bool inFraction = false;
    std::size_t at = 0;
    while (at < body.size()) {
        const std::string_view rest = body.substr(at);
        if (isDigit(rest.front())) {
            (inFraction ? fraction : whole) += rest.front();
            ++at;
        } else if (!inFraction && !decimal.empty() && rest.starts_with(decimal)) {
            inFraction = true;
            at += decimal.size();
        } else if (!inFraction && !thousand.empty() && rest.starts_with(thousand) && at > 0 &&
                   isDigit(body[at - 1]) && rest.size() > thousand.size() &&
                   isDigit(rest[thousand.size()])) {
            // Any group sizes are taken, as automation's conversion does.
            at += thousand.size();
        } else {
            return std::nullopt;
        }
    }
    if (whole.empty() && fraction.empty()) return std::nullopt;
    return detail::currencyFromDigits(negative, whole, fraction);
}

}  // namespace

// The settings are kept between calls, as the system keeps them for a
// process: every amount the teller keys is formatted in the locale, and
// reading win.ini for each one would cost more than the rest of the call.
// They are read again after refreshRegionalSettings(), when the Windows
// directory is another one, or when the directory's watch reports a change;
// the watch is looked at no more than every 100 ms, and started by the first
// look (which reads once more, as it knows nothing yet).
struct SettingsCache {
    detail::DirectoryWatch watch;
    RegionalSettings settings;
    std::string windowsDir;
    std::chrono::nanoseconds nextCheck{};
    bool valid = false;
};

// The coarse monotonic clock: its few milliseconds of resolution are plenty
// for a look every 100 ms, and it reads in a fraction of the fine clock's
// time, which every amount the teller keys would otherwise pay.
std::chrono::nanoseconds coarseNow() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

SettingsCache& cache() {
    static SettingsCache c;
    return c;
}

const RegionalSettings& currentSettings() {
    SettingsCache& c = cache();
    const auto now = coarseNow();
    std::string dir = windowsDirectory();
    if (!c.valid || dir != c.windowsDir || now >= c.nextCheck) {
        // A read takes in the watch's notes first when it watches this
        // directory already; else the watch is started by the first look, so
        // that a process that formats once and ends never waits at its exit
        // for the kernel to retire a watch.
        const bool known = c.valid && dir == c.windowsDir;
        if (!known && c.watch.watching(dir)) (void)c.watch.changed(dir);
        if (!known || c.watch.changed(dir)) {
            c.settings = readIntlSection();
            c.windowsDir = std::move(dir);
            c.valid = true;
        }
        c.nextCheck = now + std::chrono::milliseconds(100);
    }
    return c.settings;
}

void refreshRegionalSettings() { cache().valid = false; }

RegionalSettings userRegionalSettings() { return currentSettings(); }

const RegionalSettings& keptRegionalSettings() { return currentSettings(); }

// This platform has a single set of regional settings; the two stay separate
// calls because callers mean different things by them.
RegionalSettings systemRegionalSettings() { return currentSettings(); }

std::string formatNumber(Currency value, const RegionalSettings& settings, NumberFormat format) {
    const bool negative = value.units < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.units)
                                       : static_cast<std::uint64_t>(value.units);
    std::uint64_t whole = magnitude / Currency::kScale;
    std::string fraction = std::to_string(magnitude % Currency::kScale + Currency::kScale).substr(1);
    bool shownAsZero = magnitude == 0;
    if (format.fractionDigits < 0) {
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    } else if (format.fractionDigits < 4) {
        // Rounded half away from zero, as the number formatting of Windows does.
        std::uint64_t step = 1;
        for (int i = format.fractionDigits; i < 4; ++i) step *= 10;
        const std::uint64_t kept = magnitude / step + (magnitude % step * 2 >= step ? 1 : 0);
        const std::uint64_t fractionScale = Currency::kScale / step;
        whole = kept / fractionScale;
        fraction = std::to_string(kept % fractionScale + fractionScale).substr(1);
        shownAsZero = kept == 0;
    } else {
        // Digits past the fourth are all zero; the bound keeps a wild count cheap.
        fraction.append(static_cast<std::size_t>(std::min(format.fractionDigits, 30) - 4), '0');
    }
    std::string number = std::to_string(whole);
    if (format.grouping) number = groupedDigits(number, settings.thousandSeparator);
    if (!fraction.empty()) number += settings.decimalSeparator + fraction;
    // A value that rounds to zero is shown without a sign.
    if (!negative || shownAsZero) return number;
    return format.localeNegative ? withNegativeStyle(number, settings.negativeNumberStyle)
                                 : "-" + number;
}

std::optional<Currency> parseCurrency(std::string_view text, const RegionalSettings& settings) {
    std::string_view body = trimBlanks(text);
    if (body.empty()) return std::nullopt;
    bool negative = false;
    // Every negative form is taken whatever the style, and each sign only once.
    if (body.size() >= 2 && body.front() == '(' && body.back() == ')') {
        negative = true;
        body = trimBlanks(body.substr(1, body.size() - 2));
    } else if (body.front() == '-' || body.front() == '+') {
        negative = body.front() == '-';
        body = trimBlanks(body.substr(1));
    } else if (body.back() == '-' || body.back() == '+') {
        negative = body.back() == '-';
        body = trimBlanks(body.substr(0, body.size() - 1));
    }
    return parseUnsignedNumber(body, negative, settings);
}

}  // namespace plat
