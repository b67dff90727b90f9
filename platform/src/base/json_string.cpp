/*
 * Writes a byte string as a quoted JSON literal, with the kind deciding what becomes of bytes from
 * 0x7F up: Bytes escapes the raw value, Windows1252 escapes the mapped code point, and otherwise
 * the byte is copied unchanged.
 */
#include "platform/base/json_string.h"

#include "platform/base/windows1252.h"

#include <cstdio>

namespace plat {

namespace {

// Four hex digits reach up to 0xFFFF; value must not exceed that.
void codePoint(std::string& out, unsigned value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04X", value);
    out += buf;
}

}  // namespace

std::string jsonString(std::string_view text, JsonText kind) {
    std::string out = "\"";
    // Unsigned, because a negative char would pass the c < 0x20 test.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (kind != JsonText::Bytes && (c == '\n' || c == '\r' || c == '\t')) {
            out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
        } else if (c < 0x20 || (c >= 0x7F && kind == JsonText::Bytes)) {
            codePoint(out, c);
        } else if (c >= 0x7F && kind == JsonText::Windows1252) {
            codePoint(out, static_cast<unsigned>(windows1252ToUnicode(c)));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace plat
