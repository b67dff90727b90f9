// Splits a rules-file line into words.
//
// Words are separated by blanks. A double-quoted word may hold blanks and the
// escapes \" \\ \n \r \t and \xHH; a '#' outside quotes starts a comment.
// Errors name the column (1-based), so the parser can point at the spot.
#pragma once

#include "result.h"

#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

struct Word {
    std::string text;
    bool quoted = false;
    std::size_t column = 0;   // 1-based, where the word starts
};

Result<std::vector<Word>> SplitWords(std::string_view line);

}  // namespace hostsim
