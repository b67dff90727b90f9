// The 1,219-character reply of the native host and the 22-character passbook
// line inside a passbook page, described as data.
//
// The first character says what kind of answer it is; a balance, its sign,
// the host's time and a page flag follow; the remaining 1,200 characters are
// message text ended by "~E", or, on a passbook page ('P'), a two-digit line
// count and the lines themselves.
#pragma once

#include "host_messages.h"
#include "record_layout.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace marten {

inline constexpr RecordLayout kReplyLayout{static_cast<std::size_t>(CHostReply::kLength), std::array{
    FilledField("kind", 0, 1, '0'),        // 'A', 'N', 'R', 'T', 'S', 'P', 'Z'; anything else is invalid
    FilledField("balance", 1, 10, '0'),    // 8 units and 2 cents; "9999999999" means no balance
    FilledField("sign", 11, 1, '0'),       // '-' for a negative balance
    FilledField("time", 12, 6, '0'),       // the host's time HHMMSS
    FilledField("page", 18, 1, '0'),       // 'L' last page, 'M' more pages follow
    FilledField("text", 19, 1200, '0'),    // message text or passbook lines
}};

// A passbook page reuses the text for its lines.
inline constexpr RecordLayout kPassbookPageLayout{static_cast<std::size_t>(CHostReply::kLength), std::array{
    FilledField("header", 0, 19, '0'),
    FilledField("count", 19, 2, '0'),      // lines on this page, two digits
    FilledField("lines", 21, 1198, '0'),   // 22 characters each
}};

inline constexpr RecordLayout kPassbookLineLayout{22, std::array{
    FilledField("kind", 0, 1, ' '),        // 'D' deposit, 'W' withdrawal, 'I' interest, others passed on
    FilledField("code", 1, 4, '0'),        // line code, four digits
    FilledField("date", 5, 6, '0'),        // MMDDYY
    FilledField("amount", 11, 10, '0'),    // 8 units and 2 cents
    FilledField("sign", 21, 1, ' '),       // '-' for a negative amount
}};

static_assert(kReplyLayout.IsOrderedWithoutOverlap() && kReplyLayout.Tiles());
static_assert(kPassbookPageLayout.IsOrderedWithoutOverlap() && kPassbookPageLayout.Tiles());
static_assert(kPassbookLineLayout.IsOrderedWithoutOverlap() && kPassbookLineLayout.Tiles());
static_assert(kReplyLayout["text"].offset == CHostReply::kTextOffset);

// As many whole lines as fit after the count: a page that claims more is
// read as this many, never past the record.
inline constexpr int kMaxPassbookLines =
    static_cast<int>(kPassbookPageLayout["lines"].width / kPassbookLineLayout.length);
static_assert(kMaxPassbookLines == 54);

// The legend the comm transport prints over each traced reply
// (SetLegend(FALSE, ...)): positions 0 to 21.
inline constexpr std::string_view kReplyLegend = "C$$$$$$$$$$ hhmmssL...";
static_assert(kReplyLegend.size() == kReplyLayout["text"].offset + 3);

}  // namespace marten
