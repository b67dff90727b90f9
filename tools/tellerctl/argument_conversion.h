// Turning typed words into automation arguments.
//
// Each word converts to the member's declared parameter type: integers for
// short and long; 0, 1, true or false for BOOL; a decimal text with up to four
// decimals for currency; YYYY-MM-DD, YYYY-MM-DDTHH:MM:SS or HH:MM:SS for a
// date; strings as given (UTF-8). A word that does not fit gets an error that
// says what was expected.
#pragma once

#include "platform/base/result.h"
#include "platform/automation/variant.h"

#include <string_view>

namespace tellerctl {

plat::Result<plat::Variant> ConvertWord(std::string_view word, plat::VarType type);

}  // namespace tellerctl
