// The parts of the host's reply record a dialog shows: its kind, whether it
// is the last page, and its message text.
//
// The engine makes one from its reply record for each dialog it opens; the
// view points into that record, which must outlive the dialog.
#pragma once

#include <string_view>

namespace marten {

struct ShownReply {
    char chStatus = ' ';        // the reply kind, position 0 ('A', 'N', 'R', 'S', 'T', ...)
    bool bLastPage = true;      // the page marker, position 18, is 'L'
    std::string_view strText;   // the 1,200 characters of message text, positions 19 to 1218
};

}  // namespace marten
