/*
 * Turns a host message into a grid of characters by moving a row and column cursor through it:
 * plain characters are written and advance the cursor, and '~' sequences move it, are skipped or
 * end the page.
 */
#include "message_page.h"

#include <cstring>

namespace marten {

namespace {

// Two more than the 60 text columns: columns 0 and 61 of a row normally stay blank as margins.
constexpr int kRow = 62;
constexpr const char* kUnknownFormat =
    "\nUnknown Message Format!\n\n If this message persists, please enable the log file,\n"
    " and contact your system administrator.                     ";

// Two characters read as a decimal number: leading blanks, then digits up to
// the first other character.
int TwoDigits(std::string_view s) {
    // " 7" gives 7, "1x" gives 1 and two blanks give 0.
    int value = 0;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + (s[i] - '0');
    return value;
}

}  // namespace

MessagePageSize FormatMessagePage(std::string_view text, char* page) {
    const bool hasEnd = text.find("~E") != std::string_view::npos;
    if (!hasEnd || text.find_first_not_of(' ') == std::string_view::npos) {
        std::memcpy(page, kUnknownFormat, std::strlen(kUnknownFormat) + 1);
        return {60, 6};
    }
    int row = 0, column = 1, highest = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '~') {
            // What falls outside the page (the terminator's byte included) is dropped.
            const long at = static_cast<long>(row) * kRow + column;
            // A dropped character still moves the cursor. The last byte is kept for the
            // terminator, so row 33, which starts at 2046, takes characters up to column 52.
            if (row >= 0 && column >= 0 && column < kRow && at < kMessagePageBytes - 1) {
                page[at] = text[i];
                if (row > highest) highest = row;
            }
            // Text wraps from column 60 to column 1 of the next row. A cursor placed beyond 60
            // never meets this test, so what follows is dropped until the next "~C".
            if (column == 60) row += 1, column = 1;
            else ++column;
            ++i;
            continue;
        }
        const char code = i + 1 < text.size() ? text[i + 1] : '\0';
        if (code == 'E') break;
        if (code == 'C') {
            // The operands count from 1: "~C0510" gives row 4 and column 9, which is byte 4 * 62 +
            // 9 = 257. A sequence cut short ends the page.
            const std::string_view operands = text.substr(i + 2, 4);
            if (operands.size() < 4) break;
            row = TwoDigits(operands.substr(0, 2)) - 1;
            column = TwoDigits(operands.substr(2, 2)) - 1;
            i += 6;
        } else if (code == 'B') {
            // Skips the sequence together with the two characters after its code.
            i += 4;
        } else {
            break;
        }
    }
    return {62, highest + 1};
}

}  // namespace marten
