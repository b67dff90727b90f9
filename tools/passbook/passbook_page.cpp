/*
 * Renders passbook lines as a fixed-width text page and finds the page number to use next from the
 * text of earlier pages. The header line ties the two together: RenderPage writes it and
 * HeaderNumber reads it back, so a change to its form has to be made in both. No counter is kept
 * here; the numbering rests on the text passed in.
 */
#include "passbook_page.h"

#include <charconv>
#include <cstdio>

namespace siskin {

namespace {

constexpr std::string_view kHeader = "Passbook page ";
// Nine digits of page counter; a header numbered beyond them is not one of ours.
constexpr int kLastPage = 999999999;

std::string Row(std::string_view date, std::string_view kind, std::string_view code, std::string_view amount,
                std::string_view balance) {
    // The columns take 60 characters with the newline, well within the buffer. The views need not
    // end in a zero byte, so each is passed with its length as the precision.
    char row[128];
    std::snprintf(row, sizeof row, "%-10.*s  %-4.*s  %-5.*s  %16.*s  %16.*s\n", static_cast<int>(date.size()),
                  date.data(), static_cast<int>(kind.size()), kind.data(), static_cast<int>(code.size()),
                  code.data(), static_cast<int>(amount.size()), amount.data(), static_cast<int>(balance.size()),
                  balance.data());
    return row;
}

std::string KindText(std::int16_t kind) {
    const std::optional<unsigned char> byte = KindByte(kind);
    if (byte && *byte > 0x20 && *byte < 0x7F) return std::string(1, static_cast<char>(*byte));
    return "?";
}

std::string CodeText(std::int16_t code) {
    char text[8];
    std::snprintf(text, sizeof text, code >= 0 && code <= 9999 ? "%04d" : "%d", code);
    return text;
}

// The page number of a header line as RenderPage writes it (no sign, no
// leading zero, nothing after it); 0 for any other line.
int HeaderNumber(std::string_view line) {
    if (!line.starts_with(kHeader)) return 0;
    line.remove_prefix(kHeader.size());
    // from_chars would accept a minus sign and leading zeros, so the first character is checked
    // before it.
    if (line.empty() || line.front() < '1' || line.front() > '9') return 0;
    int n = 0;
    auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
    // A number too large for int fails in from_chars; one that fits but has ten digits, such as
    // 1000000000, is caught by the limit.
    if (ec != std::errc() || rest != line.data() + line.size() || n > kLastPage) return 0;
    return n;
}

}  // namespace

std::string MoneyText(plat::Currency amount) {
    std::string text = amount.toFixed4();
    // Only two zeros at the end are dropped: 1234.5600 becomes 1234.56, while 1234.5678 and
    // 1234.5670 keep all four decimals.
    if (text.ends_with("00")) text.resize(text.size() - 2);
    return text;
}

std::string RenderPage(int number, std::span<const PassbookLine> lines) {
    std::string page = std::string(kHeader) + std::to_string(number) + "\n";
    if (lines.empty()) return page + "No entries\n\n";
    page += Row("", "", "", "Balance forward", MoneyText(lines.front().curBalance) + " ");
    page += Row("Date", "Kind", "Code", "Amount ", "Balance ");
    for (const PassbookLine& line : lines) {
        const std::optional<std::string> date = EntryDateText(line.dtEntry);
        const std::optional<plat::Currency> after = BalanceAfter(line);
        // Each balance comes from the line's own starting balance, not from a running total. The
        // blank after an amount that is not negative keeps its digits in line with those followed
        // by a minus.
        page += Row(date ? *date : "no date", KindText(line.nKind), CodeText(line.nLineCode),
                    MoneyText(line.curAmount) + (line.bNegative ? "-" : " "),
                    after ? MoneyText(*after) + " " : "out of range");
    }
    return page + "\n";
}

int LastPageNumber(std::string_view pages) {
    int last = 0;
    for (std::size_t start = 0; start < pages.size();) {
        std::size_t end = pages.find('\n', start);
        if (end == std::string_view::npos) end = pages.size();
        // The last header in the text wins, even over a higher number before it; 0 means the line
        // is no header.
        if (const int n = HeaderNumber(pages.substr(start, end - start))) last = n;
        start = end + 1;
    }
    return last;
}

int NextPageNumber(std::string_view pages) {
    const int last = LastPageNumber(pages);
    // Text without a header gives page 1, and after page 999999999 the count starts again at 1,
    // since HeaderNumber would not recognise a longer number.
    return last >= kLastPage ? 1 : last + 1;
}

}  // namespace siskin
