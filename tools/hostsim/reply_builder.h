// Lays a reply page out in the host's reply record.
//
// Position 0 the kind, 1-10 the balance (8 units, 2 cents, or "9999999999"
// for none), 11 its sign ('-' or blank), 12-17 the host time, 18 the page flag,
// then the message text or, for kind 'P', the two-digit line count and the
// 22-character passbook lines; always ended by "~E".
//
// Rule for callers: the page must have passed the rules parser's checks (text
// and lines within the record's limits); the builder lays out, it does not
// judge.
#pragma once

#include "reply_page.h"

#include <optional>
#include <string>
#include <string_view>

namespace hostsim {

// The 11 characters of positions 1-11.
std::string FormatBalance(std::optional<long long> cents);

// "D01111231910000654321 ": kind, four-digit code, MMDDYY, amount and sign.
std::string FormatPassbookLine(char kind, int code, std::string_view date, long long cents);

// The text area before its "~E": the text, or the line count and the lines.
std::string PageBody(const ReplyPage& page);

// The whole reply; `time` (6 characters) is used when the page fixes none.
std::string BuildReply(const ReplyPage& page, std::string_view time, char flag);

}  // namespace hostsim
