/*
 * Escapes control characters byte by byte.
 */
#include "printable_text.h"

namespace hostsim {

std::string PrintableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, or bytes from 0x80 up could be negative and be escaped as control characters;
        // 0x1b becomes \x1b.
        auto u = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u == 0x7f) out += {'\\', 'x', kHex[u >> 4], kHex[u & 15]};
        else out += c;
    }
    return out;
}

}  // namespace hostsim
