// One answer as a person writes it, on the command line (--answer), in a
// script line or at the prompt: "grant 42 "Ann Lee" ok", "deny not today",
// "2: wait "one moment"".
//
// Words are cut as the tools' scripts cut them (platform/base/quoted_words.h:
// double quotes with escapes); a word may also be single-quoted, taken as it
// is up to the next single quote. A first word ending in ':' names the only
// station the answer is for. Every line is outside input: an error says what
// is wrong and at which column; a text too long for its field is cut, and the
// parsed answer says so.
#pragma once

#include "answer_record.h"
#include "platform/base/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace supervisor {

// What an answer takes when the line leaves it out (--number, --name).
struct AnswerDefaults {
    std::optional<int> number;   // 0 to 9999; a grant needs one, given or here
    std::string name = "Supervisor";
};

struct AnswerLine {
    std::string station;               // empty: for whichever request comes
    Answer answer;                     // fitted to its fields
    std::vector<std::string> cuts;     // "name cut to 25 characters", ...
};

// The words of a line: blanks separate them; "..." as in quoted_words.h,
// '...' verbatim.
plat::Result<std::vector<std::string>> splitAnswerWords(std::string_view line);

// A line of words; nullopt for a blank line or a '#' comment.
plat::Result<std::optional<AnswerLine>> parseAnswerLine(std::string_view line, const AnswerDefaults& defaults);

// A station name as the mailbox's file names carry it: 1 to 11 letters,
// digits, '_' or '-'.
bool isStationName(std::string_view name);

// The answer in words, as the program reports it ("grant 0042 "Ann Lee" ok");
// it parses back to the same answer given the answer's name and number as
// the defaults.
std::string describeAnswer(const Answer& answer);

}  // namespace supervisor
