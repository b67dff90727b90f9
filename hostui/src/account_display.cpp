/*
 * Cuts an account field to the display width, drops characters outside '0' to 'z' and zero-pads
 * the left.
 */
#include "hostui/account_display.h"

namespace marten {

std::string AccountDisplayForm(std::string_view accountField) {
    std::string kept;
    for (const char c : accountField.substr(0, kAccountDisplayChars))
        if (c >= '0' && c <= 'z') kept += c;
    return std::string(kAccountDisplayChars - kept.size(), '0') + kept;
}

}  // namespace marten
