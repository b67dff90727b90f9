// One reply of the host as the rules describe it: fields, not columns.
//
// A rule gives the kind, the balance (or none), the page flag and the text or
// the passbook lines; reply_builder lays them out in the reply record. The
// limits below are those of the record: 1,219 characters, of which the text
// area (from position 19) holds 1,200 including its closing "~E".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hostsim {

inline constexpr std::size_t kReplyLength = 1219;
inline constexpr std::size_t kTextOffset = 19;
inline constexpr std::size_t kTextArea = kReplyLength - kTextOffset;   // 1,200 with "~E"
inline constexpr std::size_t kMaxText = kTextArea - 2;                  // text before "~E"
inline constexpr std::size_t kPassbookLineLength = 22;
inline constexpr std::size_t kMaxPassbookLines = (kMaxText - 2) / kPassbookLineLength;   // 54
inline constexpr std::size_t kRowWidth = 60;                                            // message page rows
inline constexpr long long kMaxBalanceCents = 9'999'999'998;   // all nines would read as "no balance"

struct ReplyPage {
    char kind = 0;                            // 'A', 'N', 'R', 'T', 'S', 'P', 'Z' or, on purpose, any other
    std::optional<long long> balanceCents;    // none: "9999999999"
    std::optional<std::string> time;          // fixed HHMMSS; none: the session's time
    std::optional<char> flag;                 // 'L' or 'M'; none: 'M' on all but the last page
    std::string text;                         // message text without its closing "~E"
    std::vector<std::string> passbookLines;   // kind 'P': 22 characters each
    bool fill = false;                        // pad the text area with blanks to the full record
};

}  // namespace hostsim
