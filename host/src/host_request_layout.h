// The 191-character request to the native host, described as data: every
// field's place, named as the comm transport's request legend names it.
//
// The builder (host_request_builder.h) writes each field through this table,
// and the legend the comm transport prints above each traced request is made
// from it, so the two cannot drift apart. Positions 156 to 190 carry nothing
// in any exchange of this system and keep the '0' of a cleared request.
#pragma once

#include "host_messages.h"
#include "record_layout.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace marten {

inline constexpr RecordLayout kRequestLayout{static_cast<std::size_t>(CHostRequest::kLength), std::array{
    FilledField("CORVD", 0, 5, '0'),              // the constant "CORVD"
    FilledField("code", 5, 4, '0'),               // host transaction code; "0099" asks for the next page
    FilledField("C", 9, 1, '0'),                  // reversal
    FilledField("R", 10, 1, '0'),                 // re-entry
    FilledField("B", 11, 1, '0'),                 // book: 'S' no passbook, 'Y' book absent, 'N' book present
    FilledField("N", 12, 1, '0'),                 // next business day
    FilledField("W", 13, 1, '0'),                 // new account
    FilledField("O", 14, 1, '0'),                 // override kind 'N', 'T' or 'S'
    FilledField("rsp", 15, 3, '0'),               // previous response time, tenths of a second
    FilledField("BANK", 18, 4, '0'),              // the constant "0001"
    FilledField("brch", 22, 4, '0'),
    FilledField("WS", 26, 2, '0'),
    FilledField("telr", 28, 4, '0'),
    FilledField("SEQ#", 32, 4, '0'),              // journal sequence
    FilledField("mmddyy", 36, 6, '0'),
    FilledField("HHMMSS", 42, 6, '0'),
    FilledField("############", 48, 12, '0'),     // account
    FilledField("$$$$$$$$cc", 60, 10, '0'),       // transaction amount, 8 units and 2 cents
    FilledField("Cash-in", 70, 10, '0'),
    FilledField("On-us", 80, 10, '0'),
    FilledField("Other", 90, 10, '0'),
    FilledField("Cash-out", 100, 10, '0'),
    FilledField("Book-bal", 110, 10, '0'),        // passbook balance, only with the book present
    FilledField(" ", 120, 1, '0'),                // its sign: '-' or a space
    FilledField("TT", 121, 2, '0'),               // transfer or hold code
    FilledField("<Tfr-to-acct-no>", 123, 16, '0'),
    FilledField("OSUP", 139, 4, '0'),             // overriding supervisor
    FilledField("rev#", 143, 4, '0'),             // journal sequence being reversed
    FilledField("Ck-ser#", 147, 9, '0'),          // check serial number
    FilledField("", 156, 35, '0'),                // not used: no name, not in the legend
}};

static_assert(kRequestLayout.IsOrderedWithoutOverlap(), "the request's fields must not overlap");
static_assert(kRequestLayout.Tiles(), "every position of the request belongs to a field");

namespace detail {

// Each named field's name, right-aligned in its width behind '.' fill.
constexpr std::size_t LegendLength() {
    std::size_t n = 0;
    for (const FieldLayout& f : kRequestLayout.fields)
        if (!f.name.empty()) n += f.width;
    return n;
}

constexpr bool LegendNamesFit() {
    for (const FieldLayout& f : kRequestLayout.fields)
        if (f.name.size() > f.width) return false;
    return true;
}

constexpr std::array<char, LegendLength()> MakeLegend() {
    std::array<char, LegendLength()> legend{};
    std::size_t at = 0;
    for (const FieldLayout& f : kRequestLayout.fields) {
        if (f.name.empty()) continue;
        for (std::size_t i = f.name.size(); i < f.width; ++i) legend[at++] = '.';
        for (char c : f.name) legend[at++] = c;
    }
    return legend;
}

inline constexpr std::array<char, LegendLength()> kRequestLegendChars = MakeLegend();

}  // namespace detail

static_assert(detail::LegendNamesFit(), "a legend name wider than its field");
// Only the unused tail may go without a name, or the legend would shift.
static_assert(detail::LegendLength() == kRequestLayout[""].offset, "the legend must cover positions 0 to 155");

// The one-line legend the comm transport prints over each traced request
// (SetLegend(TRUE, ...)).
inline constexpr std::string_view kRequestLegend{detail::kRequestLegendChars.data(),
                                                 detail::kRequestLegendChars.size()};

static_assert(kRequestLegend ==
                  "CORVDcodeCRBNWOrspBANKbrchWStelrSEQ#mmddyyHHMMSS############$$$$$$$$cc...Cash-in.....On-us....."
                  "Other..Cash-out..Book-bal TT<Tfr-to-acct-no>OSUPrev#..Ck-ser#",
              "the legend the host's operators read");

// A field of the request by its legend name, checked when the program is
// compiled: Field(request, "SEQ#") is the 4 bytes of the journal sequence.
struct RequestField {
    consteval RequestField(const char* name) : index(kRequestLayout.IndexOf(name)) {}
    std::size_t index;
};

inline std::span<char> Field(CHostRequest& request, RequestField field) {
    return kRequestLayout.Bytes(request.GetData(), field.index);
}
inline std::span<const char> Field(const CHostRequest& request, RequestField field) {
    return kRequestLayout.Bytes(request.GetData(), field.index);
}

}  // namespace marten
