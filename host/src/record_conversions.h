// The fixed conversions by which the automation setters fill record fields.
//
// Every function writes only inside the field it is given, whatever the
// length of its input: an over-long text is cut, never allowed to overflow.
// Input texts are Windows-1252.
#pragma once

#include "platform/base/currency.h"
#include "platform/base/date.h"
#include "platform/config/regional.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace marten {

// The currency value as 12 characters of hundredths, '0'-filled on the left,
// a leading '-' kept after the fill ("00000-123456" for -1,234.56). Fraction
// digits beyond two are cut, not rounded; beyond twelve digits the low ones
// are lost. `locale` is the system default locale.
std::string FormatAmountText(plat::Currency value, const plat::RegionalSettings& locale);

// Conversion A into an amount field (12 characters and a terminator).
void FormatAmountField(std::span<char> field, plat::Currency value, const plat::RegionalSettings& locale);

// An account number as the engine keeps it: every character that is not a
// digit removed (unless keepAll, in simulation, where letters choose the
// canned reply), then the first 16 characters, '0'-filled on the left to 16
// when pad is set. A value of its own, not a string: every account setter
// makes one, and 16 characters are one more than a short string holds in
// place.
class AccountNumber {
public:
    static constexpr std::size_t kLength = 16;
    AccountNumber(std::string_view text, bool pad, bool keepAll);
    std::string_view text() const { return {chars_, length_}; }

private:
    char chars_[kLength];
    std::size_t length_ = 0;
};

// D: MMDDYY; D4: MMDDYYYY; T: HHMMSS. An impossible date stores an empty text.
void StoreDate6(std::span<char> field, plat::Date value);
void StoreDate8(std::span<char> field, plat::Date value);
void StoreTime6(std::span<char> field, plat::Date value);

// K(text, n): the first n characters and a terminator. Without n, as many as
// the field holds before its terminator position.
void StoreCut(std::span<char> field, std::string_view text, std::size_t n);
void StoreCut(std::span<char> field, std::string_view text);
// F(text, n): the first n characters; a terminator only when the text is
// shorter. Without n, the whole field.
void StoreFill(std::span<char> field, std::string_view text, std::size_t n);
void StoreFill(std::span<char> field, std::string_view text);
// K of the text cut to what the field holds before its terminator position,
// filled with '0' on the left to that length (a check serial number).
void StoreZeroFilled(std::span<char> field, std::string_view text);

// The text's leading integer with its sign, 0 when there is none (as atoi,
// without its overflow: the value saturates).
std::int64_t LeadingInteger(std::string_view text);

// Copies `text` over the start of `field`, at most `n` characters (without n,
// at most the field's width), without a terminator; the rest of the field
// keeps its content.
void Overlay(std::span<char> field, std::string_view text, std::size_t n);
void Overlay(std::span<char> field, std::string_view text);

}  // namespace marten
