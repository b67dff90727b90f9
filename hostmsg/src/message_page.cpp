#include "hostmsg/message_page.h"

#include <cstring>

namespace marten {

namespace {

constexpr int kLastByte = kMessagePageBytes - 1;   // the terminator's place
constexpr int kFirstTextColumn = 1;
constexpr int kLastTextColumn = 60;

// Two characters read as the C library's atoi reads them: leading blanks,
// an optional sign, digits up to the first other character.
int TwoDigitNumber(const char* p) {
    int i = 0;
    while (i < 2 && (p[i] == ' ' || p[i] == '\t')) ++i;
    bool negative = false;
    if (i < 2 && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
    int value = 0;
    for (; i < 2 && p[i] >= '0' && p[i] <= '9'; ++i) value = value * 10 + (p[i] - '0');
    return negative ? -value : value;
}

struct WritePosition {
    int row = 0;
    int column = kFirstTextColumn;

    // Ordinary text wraps only after column 60; a position put past it by
    // "~C" runs on off the page until the next "~C".
    void Advance() {
        if (column == kLastTextColumn) {
            ++row;
            column = kFirstTextColumn;
        } else {
            ++column;
        }
    }
    // The byte of the page, or -1 when the position is off the page.
    int Offset() const {
        if (row < 0 || column < 0 || column >= kMessagePageColumns) return -1;
        const long offset = static_cast<long>(row) * kMessagePageColumns + column;
        return offset < kLastByte ? static_cast<int>(offset) : -1;
    }
};

// Whether the end marker starts among the `count` characters at `from`
// (its 'E' may be the character after them).
bool EndMarkerWithin(std::string_view text, std::size_t from, std::size_t count) {
    for (std::size_t k = from; k < from + count && k + 1 < text.size(); ++k)
        if (text[k] == '~' && text[k + 1] == 'E') return true;
    return false;
}

bool IsPrintable(std::string_view text) {
    bool anyNonBlank = false, endMarker = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') anyNonBlank = true;
        if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == 'E') endMarker = true;
    }
    return anyNonBlank && endMarker;
}

MessagePageSize WriteUnknownFormat(char* page) {
    // Followed by 21 blanks, then the terminator.
    constexpr std::size_t kTrailingBlanks = 21;
    std::memcpy(page, kUnknownMessageFormat.data(), kUnknownMessageFormat.size());
    std::memset(page + kUnknownMessageFormat.size(), ' ', kTrailingBlanks);
    page[kUnknownMessageFormat.size() + kTrailingBlanks] = '\0';
    return {60, 6};
}

}  // namespace

MessagePageSize FormatMessagePage(std::string_view text, char* page) {
    if (text.size() > static_cast<std::size_t>(kMessageTextChars)) text = text.substr(0, kMessageTextChars);
    if (!IsPrintable(text)) return WriteUnknownFormat(page);

    const char* const p = text.data();
    const std::size_t n = text.size();
    WritePosition at;
    int highestRow = 0;
    for (std::size_t i = 0; i < n;) {
        if (p[i] == '~' && i + 1 < n) {
            const char code = p[i + 1];
            if (code == 'E') break;
            if (code == 'C' || code == 'B') {
                const std::size_t length = code == 'C' ? 6 : 4;
                // The host cut the sequence off, by the end of the text or by
                // the end marker inside its operand: there is nothing sound to
                // lay out after it.
                if (i + length > n || EndMarkerWithin(text, i + 2, length - 2)) break;
                if (code == 'C') {
                    at.row = TwoDigitNumber(p + i + 2) - 1;
                    at.column = TwoDigitNumber(p + i + 4) - 1;
                } else {
                    for (int skip = TwoDigitNumber(p + i + 2); skip > 0; --skip) at.Advance();
                }
                i += length;
                continue;
            }
            // Any other '~' is text; the character after it is looked at afresh.
        }
        if (const int offset = at.Offset(); offset >= 0) {
            page[offset] = p[i];
            if (at.row > highestRow) highestRow = at.row;
        }
        at.Advance();
        ++i;
    }
    return {kMessagePageColumns, highestRow + 1};
}

}  // namespace marten
