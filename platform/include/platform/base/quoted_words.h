// Quoted words: how the lines that people type are cut into words, the same
// for tellerctl's calls and for UI scripts (docs/quoted-strings.md).
//
// A word is a run of characters other than blanks (space, tab, CR, LF), or a
// double-quoted string with the escapes \" \\ \n \r \t and \xHH (two hex
// digits, any byte). Any other escape is an error. Errors give the 1-based
// column where the fault is.
#pragma once

#include "platform/base/result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

bool isWordBlank(char c);

// The quoted string that starts at text[pos], which must be '"'. On success
// pos is just past the closing quote; nothing is required to follow it.
Result<std::string> readQuotedString(std::string_view text, std::size_t& pos);

// The words of a line. A closing quote must be followed by a blank or the end
// of the line.
Result<std::vector<std::string>> splitQuotedWords(std::string_view line);

// A quoted string that reads back as text: the inverse of readQuotedString.
std::string quoteWord(std::string_view text);

}  // namespace plat
