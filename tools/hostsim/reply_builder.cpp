/*
 * Joins fixed-width fields into one reply string, with the body from PageBody() last before the
 * end mark.
 */
#include "reply_builder.h"

#include <cstdio>
#include <cstdlib>

namespace hostsim {
namespace {

std::string Digits(long long value, int width) {
    char buf[32];
    // The width is a minimum: a longer number is not cut and would shift the columns after it.
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

}  // namespace

std::string FormatBalance(std::optional<long long> cents) {
    if (!cents) return "9999999999 ";
    // The sign follows the digits: -5 cents gives "0000000005-".
    return Digits(std::llabs(*cents), 10) + (*cents < 0 ? '-' : ' ');
}

std::string FormatPassbookLine(char kind, int code, std::string_view date, long long cents) {
    return std::string(1, kind) + Digits(code, 4) + std::string(date) + Digits(std::llabs(cents), 10) +
           (cents < 0 ? '-' : ' ');
}

std::string PageBody(const ReplyPage& page) {
    // Three passbook lines give "03" and then the lines.
    if (page.kind != 'P') return page.text;
    std::string body = Digits(static_cast<long long>(page.passbookLines.size()), 2);
    for (const std::string& line : page.passbookLines) body += line;
    return body;
}

std::string BuildReply(const ReplyPage& page, std::string_view time, char flag) {
    std::string reply(1, page.kind);
    reply += FormatBalance(page.balanceCents);
    reply += page.time ? std::string_view(*page.time) : time;
    reply += page.flag.value_or(flag);
    std::string body = PageBody(page);
    // Pads to 1,198 characters: 19 before the body and 2 after make 1,219.
    if (page.fill && body.size() < kMaxText) body.append(kMaxText - body.size(), ' ');
    reply += body;
    reply += "~E";
    return reply;
}

}  // namespace hostsim
