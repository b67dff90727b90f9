/*
 * Escapes a name in one pass over its bytes.
 */
#include "record_line.h"

namespace setup {

std::string RecordText(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would index outside kHex; byte
        // 0x1b gives digits 1 and b.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u >= 0x7f) out += {'\\', 'x', kHex[u >> 4], kHex[u & 15]};
        else out += c;
    }
    return out;
}

}  // namespace setup
