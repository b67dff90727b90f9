// The account number as the host's dialogs show it beside a message.
#pragma once

#include <string>
#include <string_view>

namespace marten {

inline constexpr std::size_t kAccountDisplayChars = 16;

// The 16-character display form of the engine's account field: only the
// characters '0' to 'z' are kept, in order, right-aligned and '0'-filled on
// the left ("12-3456" and blanks show as "0000000000123456"). The field is
// read for its 16 characters at most.
std::string AccountDisplayForm(std::string_view accountField);

}  // namespace marten
