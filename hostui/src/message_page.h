// The host's message text laid out as a page: rows of 62 characters, text in
// columns 1 to 60, moved by the host's "~C" sequences and ended by "~E".
// The host message and host rejection dialogs show the page.
#pragma once

#include <string_view>

namespace marten {

inline constexpr int kMessagePageBytes = 2100;
struct MessagePageSize { int width = 0; int lines = 0; };
// Lays the 1,200-character message text out on a 2,100-byte page (filled with blanks, last byte NUL).
MessagePageSize FormatMessagePage(std::string_view text, char* page);

}  // namespace marten
