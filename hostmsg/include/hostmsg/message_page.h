// The message page: the host's free-form message text laid out on the fixed
// grid the host message and rejection dialogs show.
//
// The host writes its text as a stream with a few control sequences ("~E"
// ends it, "~Crrcc" moves to row rr and column cc, "~Bnn" skips nn columns);
// the page is read as rows of 62 characters, ordinary text filling columns 1
// to 60 of each row. The text is the host's and may be anything: nothing is
// ever written outside the page, and a position off the page writes nothing.
// A pure function, no state.
#pragma once

#include <string_view>

namespace marten {

inline constexpr int kMessagePageBytes = 2100;
// One row of the page: columns 0 and 61 are the margins ordinary text leaves blank.
inline constexpr int kMessagePageColumns = 62;
// The host's message text is this long; a longer view is read only this far.
inline constexpr int kMessageTextChars = 1200;

struct MessagePageSize { int width = 0; int lines = 0; };

// The text shown, in its place, for a message without an end marker or with
// nothing but blanks.
inline constexpr std::string_view kUnknownMessageFormat =
    "\nUnknown Message Format!\n\n If this message persists, please enable the log file,\n and contact your system "
    "administrator.";

// Lays the 1,200-character message text out on a 2,100-byte page (filled with blanks, last byte NUL).
MessagePageSize FormatMessagePage(std::string_view text, char* page);

}  // namespace marten
