// Two text helpers of the whole layer: blanks trimmed as Windows trims a
// profile value, and names compared without regard to ASCII case (section
// and key names, member names of automation, key names of UI scripts).
// Neither knows a locale: bytes above 0x7F compare as they are.
#pragma once

#include <string_view>

namespace plat::detail {

// Without the blanks (space, tab, CR, VT, FF) at either end.
std::string_view trimBlanks(std::string_view text);
// Equal when they differ at most in the case of ASCII letters.
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace plat::detail
