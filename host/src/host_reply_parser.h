// Reading the native host's reply: its kind, the balance of an accept, the
// lines of a passbook page and whether its text is a message at all.
//
// Every byte of a reply comes from outside and may be anything. These
// functions read only inside the 1,219 characters, whatever the reply says
// about itself, and never make up a value from characters that are not what
// the layout says: a balance that is not ten digits is no balance, a passbook
// line whose code, date or amount is not digits (or whose date is impossible)
// does not read, and a line count that is not two digits is no lines.
#pragma once

#include "host_messages.h"
#include "host_reply_layout.h"
#include "tran_record.h"

#include "platform/base/currency.h"
#include "platform/base/date.h"

#include <cstdint>
#include <optional>
#include <span>

namespace marten {

enum class ReplyKind { Accepted, Rejected, TellerOverride, SupervisorOverride, Passbook, ShutDown, Invalid };

ReplyKind KindOf(char status);
inline ReplyKind KindOf(const CHostReply& reply) { return KindOf(reply.GetData()[0]); }

// An accept's balance into szBalance ("dddddddd.dd") and chBalanceSign.
// "9999999999", or a balance that is not ten digits, changes nothing: the
// record keeps what the posting started with. Answers whether it took one.
bool ParseAccept(const CHostReply& reply, TranRecord& rec);

struct PassbookLine {
    char chKind = ' ';              // 'D', 'W', 'I' or another letter, passed on
    std::int16_t nCode = 0;         // 0 to 9999
    plat::Date dtDate;              // years below 90 are in the 2000s
    plat::Currency curAmount;       // never negative; bNegative carries the sign
    bool bNegative = false;

    bool operator==(const PassbookLine&) const = default;
};

// The number of lines on a passbook page: its two digits, at most
// kMaxPassbookLines; 0 when they are not two digits.
int PassbookLineCount(const CHostReply& reply);

// The 22 characters of line `index` (0 to kMaxPassbookLines - 1); empty for
// any other index.
std::span<const char> PassbookLineText(const CHostReply& reply, int index);

// A line's fields; nothing when its text is not 22 characters or a field does
// not read.
std::optional<PassbookLine> ReadPassbookLine(std::span<const char> text);

// The running balance after a line is printed: a withdrawal takes the amount
// off, and so do a negative deposit or interest; everything else adds it. It
// stops at the ends of the currency's range rather than wrapping round.
plat::Currency NextPassbookBalance(plat::Currency balance, const PassbookLine& line);

// The reply ends within its record: its end marker "~E" is among its 1,219
// bytes. Only a reply that ends can be read; the rest of one that does not
// may still be on the line.
bool ReplyEnds(const CHostReply& reply);

// The transport filled the whole record (no terminator before its end): what
// a reply longer than the record leaves.
bool ReplyFillsRecord(const CHostReply& reply);

// A message holds its end marker "~E" and is not all blanks; anything else is
// shown as an unknown message format.
bool IsValidMessageText(const CHostReply& reply);

// An accept has nothing to show when its text, after leading blanks, starts
// with "~E".
bool HasTextToShow(const CHostReply& reply);

}  // namespace marten
