/*
 * Turns number texts between a bare form for editing and a grouped form for show, and checks them
 * against a range. Formatting reads the text as a value, prints it bare, fixes the decimals,
 * groups the whole part and writes the sign last; un-formatting strips all that again. Each bound
 * is held as text and as a double, and validation compares the doubles. Whole numbers and decimals
 * are validated on a bared copy, while currency is parsed as shown.
 */
#include "ovedit/ov_number_format.h"

#include "platform/base/currency.h"
#include "platform/config/regional.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace marten::ovedit {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr const char* kCurrencyUpper = "922337203685477.5807";
constexpr const char* kCurrencyLower = "-922337203685477.5807";

// Rounds a bare number text half up at `decimals` places after `sep`,
// carrying into the higher digits, and cuts the rest; pads with '0' to
// exactly `decimals`.
void toDecimals(std::string& bare, int decimals, char sep) {
    std::size_t at = bare.find(sep);
    if (at == std::string::npos) {
        at = bare.size();
        bare.push_back(sep);
    }
    // The length of the finished text, separator included. "1.005" with two decimals gives 1 + 1 +
    // 2 = 4, so the character at index 4, a '5', decides the rounding and "1.00" becomes "1.01".
    // The digits are a magnitude, so "-1.005" goes to "-1.01", away from zero.
    const std::size_t keep = at + 1 + static_cast<std::size_t>(decimals);
    if (bare.size() > keep) {
        const bool up = bare[keep] >= '5';
        bare.resize(keep);
        if (up) {
            std::size_t i = bare.size();
            bool carry = true;
            while (carry && i > 0) {
                --i;
                // The carry steps over the separator and the sign without being used up.
                if (!isDigit(bare[i])) continue;
                if (bare[i] == '9') {
                    bare[i] = '0';
                } else {
                    ++bare[i];
                    carry = false;
                }
            }
            // A carry left over means that every digit was a 9 and is now a 0, so the number needs
            // one more digit, behind the sign: "-9.99" to one decimal becomes "-0.0" and then
            // "-10.0".
            if (carry) {
                const std::size_t first = bare[0] == '-' ? 1 : 0;
                bare.insert(first, 1, '1');
            }
        }
    }
    while (bare.size() < keep) bare += '0';
    if (decimals == 0) bare.pop_back();   // no separator without decimals
}

}  // namespace

// --- Shared by every number kind ------------------------------------------------

COVNumberFormat::COVNumberFormat(std::string& text, const EditLocale& locale)
    : COVFormat(text, locale), decimalSep_(locale.decimal), thousandSep_(locale.thousand) {}

void COVNumberFormat::unformat() {
    // From the right, so that the last decimal separator is the one kept: a
    // pasted "1.234.5" edits as 1234.5.
    std::string kept;
    bool separatorMet = false, parenthesis = false;
    for (auto it = text_.rbegin(); it != text_.rend(); ++it) {
        const char c = *it;
        if (isDigit(c) || c == '-') {
            kept += c;
        } else if (c == decimalSep_) {
            if (!separatorMet) kept += c;
            separatorMet = true;
        } else if (c == '(' || c == ')') {
            parenthesis = true;
        }
    }
    std::reverse(kept.begin(), kept.end());
    // Parentheses are one of the negative styles display() writes, so "(1,234.50)" has to edit as
    // "-1234.50".
    if (parenthesis) kept.insert(kept.begin(), '-');
    // A text with nothing to keep, such as "abc" or an empty one, edits as "0".
    text_ = kept.empty() ? "0" : kept;
}

void COVNumberFormat::setUpperBound(const std::string& bound) {
    upper_ = bound;
    // The derived kind reads the bound in its own way, so this one setter serves them all.
    upperValue_ = boundValue(bound);
    // Tells the whole-number kind that this bound came from a caller and not from its constructor,
    // so that it counts towards the maximum length.
    upperSet_ = true;
    negatives_ = upperValue_ < 0;
}

void COVNumberFormat::setLowerBound(const std::string& bound) {
    lower_ = bound;
    lowerValue_ = boundValue(bound);
    lowerSet_ = true;
    negatives_ = lowerValue_ < 0;
}

CharVerdict COVNumberFormat::integerTest(char c, std::size_t position) const {
    if (!lengthAllows(position)) return CharVerdict::refuse(2);
    if (isDigit(c) || c == '\b' || c == '.') return CharVerdict::accept();
    if (c == '-' && position == 0 && negatives_) return CharVerdict::accept();
    return CharVerdict::refuse();
}

std::string COVNumberFormat::grouped(const std::string& bare) const {
    const bool negative = !bare.empty() && bare[0] == '-';
    std::string digits = negative ? bare.substr(1) : bare;
    std::size_t end = digits.find(decimalSep_);
    if (end == std::string::npos) end = digits.size();
    // Works from right to left so that an insertion never shifts a place still to come.
    // "1234567.89" starts at i = 7, gets a separator at 4 and then at 1, and stops at i = 1.
    // Testing for more than 3 keeps "123" from gaining one in front.
    for (std::size_t i = end; i > 3; i -= 3) digits.insert(i - 3, 1, thousandSep_);
    return negative ? "-" + digits : digits;
}

// --- Whole numbers ------------------------------------------------------------

COVIntegerFormat::COVIntegerFormat(std::string& text, const EditLocale& locale) : COVNumberFormat(text, locale) {
    // The limits are written directly, which leaves upperSet_ and lowerSet_ false: the eleven
    // characters of the default lower bound then don't widen a field whose caller sets only the
    // upper one.
    upper_ = "2147483647";
    lower_ = "-2147483648";
    upperValue_ = 2147483647.0;
    lowerValue_ = -2147483648.0;
    grouping_ = false;
}

CharVerdict COVIntegerFormat::characterTest(char c, std::size_t position) { return integerTest(c, position); }

std::int32_t COVIntegerFormat::leadingInteger(const std::string& text) {
    // Reading stops at the first character that doesn't belong to the number, so "12abc" gives 12
    // and "abc" gives 0. strtoll holds an overlong number to the 64-bit limits, and the clamp then
    // brings it to 32 bits.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

void COVIntegerFormat::format() {
    const std::string plain = std::to_string(leadingInteger(text_));
    text_ = grouping_ ? grouped(plain) : plain;
}

double COVIntegerFormat::boundValue(const std::string& bound) const { return leadingInteger(bound); }

void COVIntegerFormat::setUpperBound(const std::string& bound) {
    COVNumberFormat::setUpperBound(bound);
    // Both bounds must fit: with "-100" set below and "99" above, the field takes four characters,
    // not two.
    maxLength_ = lowerSet_ ? std::max(bound.size(), lower_.size()) : bound.size();
}

void COVIntegerFormat::setLowerBound(const std::string& bound) {
    COVNumberFormat::setLowerBound(bound);
    maxLength_ = upperSet_ ? std::max(bound.size(), upper_.size()) : bound.size();
}

int COVIntegerFormat::validate() {
    std::string bare = text_;
    // Bound to the copy, the second formatter bares that and leaves the control's text as shown.
    // Without this step a grouped "1,234" would be read as 1.
    COVIntegerFormat reader(bare, locale_);
    reader.unformat();
    const double v = leadingInteger(bare);
    return v < lowerValue_ || v > upperValue_ ? range::OutOfRange : range::Valid;
}

std::string COVIntegerFormat::rangeMessageText() const {
    char line[128];
    std::snprintf(line, sizeof line, "Range Error!\nEnter a number from %ld to %ld.", static_cast<long>(lowerValue_),
                  static_cast<long>(upperValue_));
    return line;
}

// --- Currency and decimals ------------------------------------------------------

COVFractionFormat::COVFractionFormat(std::string& text, const EditLocale& locale)
    : COVNumberFormat(text, locale), negativeStyle_(locale.negativeStyle) {
    // Only the texts are set here. boundValue() is still pure virtual while this constructor runs,
    // so the derived constructors work out the doubles.
    upper_ = kCurrencyUpper;
    lower_ = kCurrencyLower;
    decimals_ = 2;
    maxLength_ = 21;
}

CharVerdict COVFractionFormat::characterTest(char c, std::size_t position) {
    const std::size_t separator = text_.find(decimalSep_);
    // With two decimals, a separator typed into "1234" at position 2 leaves "34" behind it and
    // passes (2 + 2 >= 4); at position 1 three digits would follow, and it is refused silently.
    if (c == decimalSep_) {
        // One separator, and only where at most the wanted decimals follow it.
        if (separator == std::string::npos && position + static_cast<std::size_t>(decimals_) >= text_.size())
            return CharVerdict::accept();
        return CharVerdict::refuse(0);
    }
    // Once the decimals are full, nothing more goes in behind the separator, though the whole part
    // can still grow. "12.34" has 5 - 2 - 1 = 2 decimals and is full.
    if (separator != std::string::npos && position > separator &&
        text_.size() - separator - 1 >= static_cast<std::size_t>(decimals_))
        return CharVerdict::refuse(beepsAfterSeparator() ? 1 : 0);
    return integerTest(c, position);
}

void COVFractionFormat::display(std::string bare) {
    // Comes before grouping because a carry can add a digit: "999.995" becomes "1000.00", and only
    // then "1,000.00". The sign comes off next, so that parentheses can enclose the grouped
    // digits.
    toDecimals(bare, decimals_, decimalSep_);
    const bool negative = !bare.empty() && bare[0] == '-';
    if (negative) bare.erase(0, 1);
    if (grouping_) bare = grouped(bare);
    // The negative style as the Part's table numbers it: 1 is parentheses.
    if (negative) bare = negativeStyle_ == 1 ? "(" + bare + ")" : "-" + bare;
    text_ = bare;
}

COVCurrencyFormat::COVCurrencyFormat(std::string& text, const EditLocale& locale)
    : COVFractionFormat(text, locale) {
    upperValue_ = boundValue(upper_);
    lowerValue_ = boundValue(lower_);
}

double COVCurrencyFormat::boundValue(const std::string& bound) const {
    // Bounds are parsed without the locale's settings, unlike the field's text. One that can't be
    // read counts as 0 and doesn't leave its side open.
    const auto v = plat::Currency::parseInvariant(bound);
    return v ? v->toDouble() : 0.0;
}

void COVCurrencyFormat::format() {
    const auto value = text_.empty() ? std::nullopt : plat::parseCurrency(text_, locale_.settings);
    if (!value) return reset();
    std::string bare = plat::formatNumber(*value, locale_.settings);
    // display() knows a negative only by a leading '-', so one is put there when the printed
    // number doesn't start with it.
    if (value->units < 0 && (bare.empty() || bare[0] != '-')) bare.insert(bare.begin(), '-');
    display(std::move(bare));
}

int COVCurrencyFormat::validate() {
    const auto value = plat::parseCurrency(text_, locale_.settings);
    if (!value) return range::NotCurrency;
    const double v = value->toDouble();
    return v < lowerValue_ || v > upperValue_ ? range::OutOfRange : range::Valid;
}

void COVCurrencyFormat::reset() {
    // format() comes back here for any text it can't read, so "0" must stay readable as currency
    // or the two would call each other without end.
    text_ = "0";
    format();
}

std::string COVCurrencyFormat::rangeMessageText() const {
    return "Range Error!\nEnter a value from " + lower_ + " to " + upper_ + ".";
}

COVDecimalFormat::COVDecimalFormat(std::string& text, const EditLocale& locale)
    : COVFractionFormat(text, locale) {
    upperValue_ = leadingDouble(upper_);
    lowerValue_ = leadingDouble(lower_);
}

double COVDecimalFormat::leadingDouble(const std::string& text) const {
    std::string c = text;
    if (decimalSep_ != '.') {
        // The dots go first, as grouping marks; in the other order the converted separator would
        // be lost too. With ',' as the separator, "1.234,5" becomes "1234,5" and then "1234.5".
        c.erase(std::remove(c.begin(), c.end(), '.'), c.end());
        std::replace(c.begin(), c.end(), decimalSep_, '.');
    }
    // Only a plain decimal reading: no hexadecimal, infinities or NaN.
    const std::size_t start = c.find_first_not_of(" \t");
    if (start == std::string::npos) return 0.0;
    std::size_t end = start;
    if (c[end] == '-' || c[end] == '+') ++end;
    // Cutting the text here shuts out exponents as well: "1e5" reads as 1.
    end = c.find_first_not_of("0123456789.", end);
    const double v = std::strtod(c.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str(),
                                 nullptr);
    // A run of digits too long for a double comes back infinite and counts as 0.
    return std::isfinite(v) ? v : 0.0;
}

std::string COVDecimalFormat::printed(double value) const {
    char pattern[32];
    std::snprintf(pattern, sizeof pattern, "%%%ld.%df", static_cast<long>(maxLength_), decimals_);
    // The first call only measures; the buffer then gets one more character for the terminator,
    // which the resize drops again.
    const int n = std::snprintf(nullptr, 0, pattern, value);
    std::string out(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, value);
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    // Must precede the un-format, which keeps only the locale's separator. That step also strips
    // the padding: 12.5 under "%21.2f" arrives with sixteen spaces in front and leaves as "12.50".
    if (decimalSep_ != '.') std::replace(out.begin(), out.end(), '.', decimalSep_);
    COVDecimalFormat bare(out, locale_);
    bare.unformat();
    return out;
}

void COVDecimalFormat::format() {
    if (text_.empty()) return reset();
    // The rounding is done by printed(), on the binary value: 1.005 is held slightly below that
    // and shows as 1.00, where toDecimals() would make 1.01 of the text.
    display(printed(leadingDouble(text_)));
}

int COVDecimalFormat::validate() {
    std::string bare = text_;
    COVDecimalFormat reader(bare, locale_);
    // Baring the copy turns a negative in parentheses back into a leading '-'; read as it stands,
    // "(1.50)" would give 0.
    reader.unformat();
    const double v = leadingDouble(bare);
    return v < lowerValue_ || v > upperValue_ ? range::OutOfRange : range::Valid;
}

void COVDecimalFormat::reset() {
    text_ = "0.0";
    if (decimalSep_ != '.') text_[1] = decimalSep_;
    format();
}

std::string COVDecimalFormat::rangeMessageText() const {
    char line[160];
    std::snprintf(line, sizeof line, "Range Error!\nEnter a number from %15.6f to %15.6f.", lowerValue_, upperValue_);
    return line;
}

}  // namespace marten::ovedit
