// Text from a client or a rules file, made safe to put on one line of a log
// or a report: line breaks, tabs and other control characters become
// escapes, so each line stays one event and nothing reaches the reader's
// terminal raw.
#pragma once

#include <string>
#include <string_view>

namespace hostsim {

// "\n", "\r", "\t" for those three, "\xHH" for the other control characters
// and DEL; every other byte as it is.
std::string PrintableText(std::string_view text);

}  // namespace hostsim
