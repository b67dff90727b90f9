// The fixed conversions by which the automation setters fill record fields.
//
// Every function writes only inside the field it is given, whatever the
// length of its input: an over-long text is cut, never allowed to overflow.
// Input texts are Windows-1252.
#pragma once

#include "platform/currency.h"
#include "platform/date.h"
#include "platform/regional.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marten {

// The currency value as 12 characters of hundredths, '0'-filled on the left,
// a leading '-' kept after the fill ("00000-123456" for -1,234.56). Fraction
// digits beyond two are cut, not rounded; beyond twelve digits the low ones
// are lost. `locale` is the system default locale.
std::string FormatAmountText(plat::Currency value, const plat::RegionalSettings& locale);

// Conversion A into a 13-position amount field (12 characters, terminator).
void FormatAmountField(char (&field)[13], plat::Currency value, const plat::RegionalSettings& locale);

// An account number as the engine keeps it: every character that is not a
// digit removed (unless keepAll, in simulation, where letters choose the
// canned reply), then the first 16 characters, '0'-filled on the left to 16
// when pad is set.
std::string FormatAccountText(std::string_view text, bool pad, bool keepAll);

// D: MMDDYY; D4: MMDDYYYY; T: HHMMSS. An impossible date stores an empty text.
void StoreDate6(char* field, std::size_t width, plat::Date value);
void StoreDate8(char* field, std::size_t width, plat::Date value);
void StoreTime6(char* field, std::size_t width, plat::Date value);

// K(text, n): the first n characters and a terminator (width must be > n).
void StoreCut(char* field, std::size_t width, std::string_view text, std::size_t n);
// F(text, n): the first n characters; a terminator only when the text is shorter.
void StoreFill(char* field, std::size_t width, std::string_view text, std::size_t n);

// The text's leading integer with its sign, 0 when there is none (as atoi,
// without its overflow: the value saturates).
std::int64_t LeadingInteger(std::string_view text);

// Copies `text` over the start of `field`, at most `n` characters, without a
// terminator; the rest of the field keeps its content.
void Overlay(char* field, std::size_t width, std::string_view text, std::size_t n);

template <std::size_t W>
void StoreCut(char (&field)[W], std::string_view text, std::size_t n) { StoreCut(field, W, text, n); }
template <std::size_t W>
void StoreFill(char (&field)[W], std::string_view text, std::size_t n) { StoreFill(field, W, text, n); }
template <std::size_t W>
void StoreDate6(char (&field)[W], plat::Date value) { StoreDate6(field, W, value); }
template <std::size_t W>
void StoreDate8(char (&field)[W], plat::Date value) { StoreDate8(field, W, value); }
template <std::size_t W>
void StoreTime6(char (&field)[W], plat::Date value) { StoreTime6(field, W, value); }

}  // namespace marten
