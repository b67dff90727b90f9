// The syntax of one tellerctl call: a member name followed by its arguments,
// separated by blanks, each a word as platform/base/quoted_words.h reads it. A
// line starting with '#' (after blanks) is a comment.
#pragma once

#include "platform/base/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace tellerctl {

struct CallText {
    std::string member;
    std::vector<std::string> args;   // unquoted, escapes resolved (bytes, UTF-8 as typed)
};

// Splits a line into words; an empty line or a comment gives no words.
plat::Result<std::vector<std::string>> SplitWords(std::string_view line);

// The call a line holds; an error for an unterminated quote or a bad escape.
// A blank or comment line gives a call with an empty member.
plat::Result<CallText> ParseCall(std::string_view line);

}  // namespace tellerctl
