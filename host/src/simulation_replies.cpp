/*
 * Builds a fixed table of ready-made host replies and hands it out as pairs of event number and
 * text. Small builders compose the texts: Reply puts a fixed-width header in front of a body,
 * Screen lays out display rows, and two passbook builders format transaction lines. The Replies
 * constructor makes the table in a local array, then copies each text into its own storage and
 * points a view at that copy. This happens once, on the first call of SimulationReplies; later
 * calls return the same data.
 */
#include "simulation_replies.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace marten {

namespace {

constexpr std::size_t kScreenWidth = 60;

// The header of a reply: kind, balance and sign, the host's time, page flag.
std::string Reply(char kind, std::string_view balance, std::string_view time, char page, std::string_view text) {
    // The pieces are joined without separators or checks, so the argument widths are the layout: 1
    // kind, 11 balance with sign, 6 time and 1 page flag put the text at position 19. A balance
    // one digit short would move everything after it.
    std::string reply(1, kind);
    reply += balance;
    reply += time;
    reply += page;
    reply += text;
    return reply;
}

// Rows of a screen, each padded to the 60 columns the message page breaks
// its lines at, then the end marker.
std::string Screen(std::initializer_list<std::string_view> rows) {
    std::string text;
    for (std::string_view row : rows) {
        // substr stops at the row's end, so a short or empty row is taken whole, while a row over
        // 60 characters loses its tail instead of pushing the next rows out of place.
        std::string padded(row.substr(0, kScreenWidth));
        padded.resize(kScreenWidth, ' ');
        text += padded;
    }
    return text + "~E";
}

// One passbook line before formatting. Values must fit the widths PassbookLines prints: code up to
// 9999, two digits for month, day and year, ten for hundredths. The sign travels in negative, so
// hundredths itself is not below zero.
struct LineSpec {
    char kind;
    int code;
    int month, day, year;   // two-digit year
    long long hundredths;
    bool negative;
};

// Writes the number of lines as two digits, then 22 characters a line with no separator. {'D',
// 111, 12, 31, 91, 654321, false} becomes D01111231910000654321 and a blank.
std::string PassbookLines(std::initializer_list<LineSpec> lines) {
    // Two digits and the terminator, so 99 lines is the limit.
    char count[3];
    std::snprintf(count, sizeof count, "%02zu", lines.size());
    std::string text = count;
    for (const LineSpec& l : lines) {
        // 1 + 4 + 2 + 2 + 2 + 10 + 1 = 22 characters and the terminator. The format's widths are
        // minimums: a longer number would push the sign out of the buffer.
        char line[23];
        std::snprintf(line, sizeof line, "%c%04d%02d%02d%02d%010lld%c", l.kind, l.code, l.month, l.day, l.year,
                      l.hundredths, l.negative ? '-' : ' ');
        text += line;
    }
    return text + "~E";
}

// Fifty lines from spring 1998 into 2002, across the turn of the century
// (years below 90 are in the 2000s).
std::string FiftyPassbookLines() {
    static constexpr char kKinds[] = {'D', 'W', 'D', 'I', 'W'};
    static constexpr int kCodes[] = {111, 222, 111, 333, 224};
    // The count is written out, so it has to change together with the loop bound.
    std::string text = "50";
    for (int i = 0; i < 50; ++i) {
        // i + 3 counts months from January 1998: i = 0 gives April 98, i = 9 January 99, i = 21
        // January with (98 + 2) % 100 = 0, printed as 00, and i = 49 May 02.
        const int month = (i + 3) % 12 + 1;
        const int year = (98 + (i + 3) / 12) % 100;
        // (i * 7) % 28 yields 0, 7, 14 or 21, so the day is 1, 8, 15 or 22 and exists in every
        // month.
        const int day = 1 + (i * 7) % 28;
        // Varied but repeatable amounts from 1000 up to at most 250999: 1000 for i = 0, 8919 for i
        // = 1, and 4408 for i = 32, where 253408 wraps.
        const long long hundredths = 1000 + (i * 7919LL) % 250000;
        char line[23];
        std::snprintf(line, sizeof line, "%c%04d%02d%02d%02d%010lld ", kKinds[i % 5], kCodes[i % 5], month, day,
                      year, hundredths);
        text += line;
    }
    return text + "~E";
}

// Owns the texts and the views into them. A copied or moved object would have views into its
// source, so the one instance stays where it is made.
struct Replies {
    std::array<std::string, 17> texts;
    std::array<SimReply, 17> replies;

    Replies() {
        // These strings end with the constructor, hence the copy below. With fewer than 17 entries
        // the rest would compile as event 0 with an empty text.
        const std::array<std::pair<std::int16_t, std::string>, 17> all{{
            {1, Reply('A', "0000000000 ", "hhmmss", 'L', "Signon Complete ~E")},
            {11, Reply('A', "0000031300 ", "hhmmss", 'L', "  Accepted ~E")},
            {14, Reply('A', "0000012345 ", "hhmmss", 'L', "~E")},
            {15, Reply('A', "0000054321 ", "hhmmss", 'L', "~E")},
            {16, Reply('A', "0000000198 ", "hhmmss", 'L', "~E")},
            {4, Reply('T', "0000423556-", "hhmmss", 'L',
                      "Would overdraw the available balance."
                      "~C0210Ledger balance          4,235.56-"
                      "~C0310Holds                     500.00"
                      "~C0410Uncollected funds         250.00"
                      "~C0510Available balance       4,985.56-~E")},
            {5, Reply('S', "0000067890-", "hhmmss", 'L',
                      "Account has negative balance."
                      "~C0210Ledger balance            678.90-"
                      "~C0310Holds                       0.00"
                      "~C0410Available balance         678.90-"
                      "~C0510~E")},
            {3, Reply('R', "0000000000 ", "091435", 'L',
                      Screen({"", "                ***  Account Not Found  ***"}))},
            {6, Reply('Z', "0000000000 ", "hhmmss", 'L', "~C0210Teller Timeout~E")},
            {7, Reply('A', "1234567890 ", "hhmmss", 'L',
                      Screen({"LOAN SUMMARY               INSTALLMENT LOAN - AUTOMOBILE",
                              "CUSTOMER: HARLAN P. WEXFORD         LOAN  0000004471002",
                              "",
                              "ORIGINAL AMOUNT       18,500.00  PRINCIPAL BAL   9,812.44",
                              "PAYMENT AMOUNT           412.37  INTEREST DUE       61.20",
                              "NEXT DUE DATE          01/15/99  LATE CHARGES        0.00",
                              "PAYOFF AMOUNT         9,873.64  RATE              8.250%"}))},
            {8, Reply('A', "1234567890 ", "hhmmss", 'L',
                      Screen({"DEPOSIT INQUIRY            REGULAR SAVINGS",
                              "ACCOUNT 0000007200150093   CIF 0004418812   BRANCH 0012",
                              "CUSTOMER: MARGIT O. QUILLBY",
                              "",
                              "AVAILABLE BALANCE     12,345.67  LEDGER BALANCE 12,845.67",
                              "INTEREST YTD             84.12  ACCRUED INTEREST   6.03",
                              "HOLDS                   500.00  RATE              2.750%"}))},
            {9, Reply('A', "1234567890 ", "hhmmss", 'L',
                      Screen({"STOPS AND HOLDS            ACCOUNT 0000007200150093",
                              "CUSTOMER: MARGIT O. QUILLBY",
                              "",
                              "DATE      TYPE   AMOUNT        EXPIRES   REFERENCE",
                              "11/02/98  HOLD         500.00  12/02/98  CHECK DEPOSIT",
                              "11/20/98  STOP         125.00  05/20/99  CHECK 0000001187",
                              "12/01/98  HOLD         250.00  12/08/98  UNCOLLECTED"}))},
            {10, Reply('A', "1234567890 ", "hhmmss", 'M',
                       Screen({"ACCOUNT HISTORY  PAGE 1     ACCOUNT 0000007200150093",
                               "CUSTOMER: MARGIT O. QUILLBY",
                               "",
                               "DATE      DESCRIPTION              AMOUNT        BALANCE",
                               "12/01/98  DEPOSIT                  250.00      12,845.67",
                               "11/27/98  DEPOSIT                1,200.00      12,595.67",
                               "11/20/98  DEPOSIT                  125.00      11,395.67",
                               "11/13/98  DEPOSIT                  310.50      11,270.67"}))},
            {17, Reply('A', "1234567890 ", "hhmmss", 'L',
                       Screen({"ACCOUNT HISTORY  PAGE 2     ACCOUNT 0000007200150093",
                               "",
                               "DATE      DESCRIPTION              AMOUNT        BALANCE",
                               "11/06/98  DEPOSIT                  540.00      10,960.17",
                               "10/30/98  DEPOSIT                   75.25      10,420.17",
                               "10/23/98  DEPOSIT                  980.00      10,344.92"}))},
            {13, Reply('A', "0034565230 ", "hhmmss", 'L',
                       Screen({"CUSTOMER ACCOUNTS",
                               "NAME: TOBIAS R. FENWORTH          ID 000-00-4821",
                               "ADDRESS: 17 LARKSPUR LANE, MILLBROOK",
                               "TELEPHONE: 555-0147",
                               "",
                               "ACCOUNT           TYPE                       BALANCE",
                               "0000007200150093  REGULAR SAVINGS          12,345.67",
                               "0000003300428810  CHECKING                  1,902.11",
                               "0000009100007716  CERTIFICATE OF DEPOSIT   20,317.52"}))},
            {22, Reply('P', "0000087498 ", "124341", 'M', FiftyPassbookLines())},
            {23, Reply('P', "1234567890 ", "hhmmss", 'L',
                       PassbookLines({{'D', 111, 12, 31, 91, 654321, false},
                                      {'W', 222, 1, 4, 92, 20000, false},
                                      {'D', 111, 1, 11, 92, 12550, false},
                                      {'D', 111, 1, 11, 92, 12550, true},
                                      {'W', 222, 1, 18, 92, 4000, false},
                                      {'I', 333, 1, 31, 92, 1873, false},
                                      {'W', 222, 2, 3, 92, 4000, true},
                                      {'D', 111, 2, 14, 92, 75000, false},
                                      {'I', 333, 2, 29, 92, 1922, false},
                                      {'W', 224, 3, 2, 92, 15000, false},
                                      {'D', 111, 3, 16, 92, 33333, false}}))},
        }};
        for (std::size_t i = 0; i < all.size(); ++i) {
            // The text must be in its final place before the view is taken: a view of
            // all[i].second would dangle once the constructor returns.
            texts[i] = all[i].second;
            replies[i] = SimReply{all[i].first, texts[i]};
        }
    }
};

}  // namespace

std::span<const SimReply> SimulationReplies() {
    // Constructed on the first call, by one thread even if several arrive together. The returned
    // span refers to this object.
    static const Replies replies;
    return replies.replies;
}

}  // namespace marten
