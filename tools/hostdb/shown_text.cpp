/*
 * Rewrites control bytes one at a time; a tab becomes \x09.
 */
#include "shown_text.h"

#include <cstdio>

namespace hostdb {

std::string shown(std::string_view text) {
    std::string out;
    for (char c : text) {
        // As a signed char, bytes from 0x80 up would be negative and get escaped too.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace hostdb
