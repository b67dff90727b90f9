/*
 * Checks whether a name can stand as a single path component, and turns a name into printable
 * ASCII.
 */
#include "support/station_name.h"

#include <cstdio>

namespace support {

bool IsPlainFileName(std::string_view name) {
    if (name == "." || name == ".." || name.size() > kMaxStationNameBytes) return false;
    for (unsigned char c : name)
        if (c == '/' || c < 0x20 || c == 0x7F) return false;
    return true;
}

std::string PrintableName(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        // The backslash is escaped too, as \x5C, so a literal \x41 in a name cannot pass for an
        // escaped byte.
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace support
