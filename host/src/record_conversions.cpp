#include "record_conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace marten {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when `text` at `pos` starts with the separator `sep` (which may be
// longer than one character).
// The first character is looked at before the rest is compared: most
// positions hold a digit, and a compare call for each would cost more than
// the rest of the conversion.
bool startsWithAt(const std::string& text, std::size_t pos, const std::string& sep) {
    return !sep.empty() && text[pos] == sep[0] && text.compare(pos, sep.size(), sep) == 0;
}

bool validDate(plat::Date value) {
    return std::isfinite(value.value) && value.value >= -657434.0 && value.value < 2958466.0;
}

}  // namespace

std::string FormatAmountText(plat::Currency value, const plat::RegionalSettings& locale) {
    const std::string& dec = locale.decimalSeparator.empty() ? std::string(".") : locale.decimalSeparator;
    const std::string& thou = locale.thousandSeparator;

    // 1. The number in the locale, no currency symbol, as many decimals as it needs.
    std::string text = plat::formatNumber(value, locale);

    // 2. Exactly two fraction digits: appended, filled or cut (never rounded).
    std::size_t point = text.find(dec);
    if (point == std::string::npos) {
        text += dec + "00";
    } else {
        std::size_t digits = text.size() - (point + dec.size());
        if (digits < 2) text.append(2 - digits, '0');
        else text.resize(point + dec.size() + 2);
    }

    // 3. Thousands separators before every group of three integer digits.
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    point = text.find(dec);
    if (point > 3 && !thou.empty()) {
        for (std::size_t at = point; at > 3; at -= 3) text.insert(at - 3, thou);
    }
    if (negative) text.insert(0, "-");

    // 4. Separators and inner signs go; the text is then the amount in
    // hundredths. The locale's own separators go as well as ',' and '.', or a
    // locale that groups with a blank would send the host "1 23456".
    std::string digits;
    for (std::size_t i = 0; i < text.size();) {
        if (i > 0) {
            if (startsWithAt(text, i, dec) && !isDigit(dec[0])) { i += dec.size(); continue; }
            if (startsWithAt(text, i, thou) && !isDigit(thou[0])) { i += thou.size(); continue; }
            if (text[i] == ',' || text[i] == '.' || text[i] == '-') { ++i; continue; }
        }
        digits += text[i++];
    }

    // 5. Twelve characters: cut, then '0'-filled on the left.
    if (digits.size() > 12) digits.resize(12);
    return std::string(12 - digits.size(), '0') + digits;
}

void FormatAmountField(std::span<char> field, plat::Currency value, const plat::RegionalSettings& locale) {
    StoreCut(field, FormatAmountText(value, locale));
}

AccountNumber::AccountNumber(std::string_view text, bool pad, bool keepAll) {
    // The separators go first: cutting first would drop the account's last
    // digits for each dash or blank the teller typed.
    for (const char c : text) {
        if (length_ == kLength) break;
        if (keepAll || isDigit(c)) chars_[length_++] = c;
    }
    if (!pad) return;
    const std::size_t fill = kLength - length_;
    std::memmove(chars_ + fill, chars_, length_);
    std::memset(chars_, '0', fill);
    length_ = kLength;
}

void StoreCut(std::span<char> field, std::string_view text, std::size_t n) {
    if (field.empty()) return;
    std::size_t len = std::min({text.size(), n, field.size() - 1});
    std::memcpy(field.data(), text.data(), len);
    field[len] = '\0';
}

void StoreCut(std::span<char> field, std::string_view text) { StoreCut(field, text, field.size()); }

void StoreFill(std::span<char> field, std::string_view text, std::size_t n) {
    n = std::min(n, field.size());
    std::size_t len = std::min(text.size(), n);
    std::memcpy(field.data(), text.data(), len);
    if (len < n) field[len] = '\0';
}

void StoreFill(std::span<char> field, std::string_view text) { StoreFill(field, text, field.size()); }

void StoreZeroFilled(std::span<char> field, std::string_view text) {
    if (field.empty()) return;
    const std::size_t digits = field.size() - 1;
    text = text.substr(0, digits);
    StoreCut(field, std::string(digits - text.size(), '0').append(text));
}

void Overlay(std::span<char> field, std::string_view text, std::size_t n) {
    std::size_t len = std::min({text.size(), n, field.size()});
    std::memcpy(field.data(), text.data(), len);
}

void Overlay(std::span<char> field, std::string_view text) { Overlay(field, text, field.size()); }

void StoreDate6(std::span<char> field, plat::Date value) {
    if (!validDate(value)) return StoreCut(field, "", 0);
    plat::CivilDateTime c = value.toCivil();
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", c.month, c.day, c.year % 100);
    StoreCut(field, text, 6);
}

void StoreDate8(std::span<char> field, plat::Date value) {
    if (!validDate(value)) return StoreCut(field, "", 0);
    plat::CivilDateTime c = value.toCivil();
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%04d", c.month, c.day, c.year);
    StoreCut(field, text, 8);
}

void StoreTime6(std::span<char> field, plat::Date value) {
    if (!validDate(value)) return StoreCut(field, "", 0);
    plat::CivilDateTime c = value.toCivil();
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", c.hour, c.minute, c.second);
    StoreCut(field, text, 6);
}

std::int64_t LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit + 1) value = kLimit + 1;   // saturate: only the sign and "big" matter to callers
    }
    if (!negative && value > kLimit) value = kLimit;
    return negative ? -value : value;
}

}  // namespace marten
