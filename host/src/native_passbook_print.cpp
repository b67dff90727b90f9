// One book's print: the lines of the passbook pages a posting or a passbook
// update brings, handed to the passbook printer one at a time with the
// running balance.
//
// Each print starts from the balance the teller application set for the book
// in front of the teller, never from what the last customer's book came to.
// A line that does not read stops the print there: every later line would
// carry a balance that misses its amount. The teller is told which line, and
// the passbook log ("pbtrace.txt") keeps it for the help desk.
#include "native_host.h"

#include "host_reply_parser.h"
#include "host_request_builder.h"
#include "passbook_driver.h"

#include "platform/ui/message_box.h"
#include "support/dump_file.h"
#include "support/station_name.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace marten {

void CNativeHost::StartPassbookPrint(PassbookPrint& print) {
    print = PassbookPrint{};
    const std::optional<plat::Currency> balance = ReadAmountText(std::span<const char>(rec_.szPbBalance, 12));
    if (!balance)
        m_trace.LineText(1, support::CTraceLog::kPlain,
                         "The passbook balance \"" +
                             support::PrintableName(std::string_view(rec_.szPbBalance, 12)) +
                             "\" is not an amount; the print starts from 0");
    curPassbookBalance = balance.value_or(plat::Currency{});
}

void CNativeHost::PrintPassbookPage(const CHostReply& reply, PassbookPrint& print) {
    ++print.nPages;
    const int lines = PassbookLineCount(reply);
    for (int i = 0; i < lines && !print.bStopped; ++i) {
        const std::span<const char> text = PassbookLineText(reply, i);
        std::memcpy(szPassbookLine, text.data(), std::min(text.size(), sizeof szPassbookLine));
        const std::optional<PassbookLine> line = ReadPassbookLine(text);
        if (!line) {
            print.bStopped = true;
            ReportUnreadablePassbookLine(print.nPages, i + 1, text);
            break;
        }
        bLineNegative = line->bNegative;
        if (pPassbook)
            pPassbook->PrintLine(line->nCode, line->dtDate, curPassbookBalance, line->curAmount,
                                 static_cast<std::int16_t>(static_cast<unsigned char>(line->chKind)),
                                 line->bNegative);
        curPassbookBalance = NextPassbookBalance(curPassbookBalance, *line);
    }
}

void CNativeHost::ReportUnreadablePassbookLine(int page, int line, std::span<const char> text) {
    const std::string shown = support::PrintableName(std::string_view(text.data(), text.size()));
    char where[64];
    std::snprintf(where, sizeof where, "Passbook line %d of page %d", line, page);
    m_trace.LineText(1, support::CTraceLog::kPlain, std::string(where) + " does not read; the print stops there");
    // Kept whatever the trace mode: the book now has a gap the help desk must close.
    if (auto written = support::WriteDumpFile(TraceDirectoryFile("pbtrace.txt"),
                                              std::string(where) + " does not read, not printed: " + shown + "\r\n",
                                              support::DumpMode::Append);
        !written)
        m_trace.LineText(1, support::CTraceLog::kPlain, written.error().message);
    plat::messageBox({std::string(where) + " could not be read:\n\n" + shown +
                          "\n\nIt was not printed, and neither was any line after it. The book ends with the line "
                          "before it; please call the help desk.",
                      "Marten", plat::MessageIcon::Warning});
}

void CNativeHost::ReportPassbookPageLimit() {
    char text[320];
    std::snprintf(text, sizeof text,
                  "The host sent more than %d passbook pages for one book, so the print was stopped after page %d.\n\n"
                  "The lines printed so far are in the book; please call the help desk.",
                  static_cast<int>(nPassbookPageLimit), static_cast<int>(nPassbookPageLimit));
    m_trace.Line(1, support::CTraceLog::kPlain, "Passbook page limit of %d reached; no more pages asked for",
                 static_cast<int>(nPassbookPageLimit));
    plat::messageBox({text, "Marten", plat::MessageIcon::Stop});
}

}  // namespace marten
