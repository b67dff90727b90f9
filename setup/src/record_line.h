// The text of Setup's record of what it did to the disk ("copied A to B"),
// one line a thing done, for the technician to read and keep.
//
// A media file's name is anyone's bytes: a newline in it would make a line
// of its own, an escape sequence would write to the technician's terminal.
// Every path goes into a record line through RecordText, which shows each
// byte outside printable ASCII as a C-style escape (\n, \r, \t, else \xHH
// in lower case) and the backslash as \\, so that the line reads back to
// exactly the bytes of the name.
#pragma once

#include <string>
#include <string_view>

namespace setup {

std::string RecordText(std::string_view bytes);

}  // namespace setup
