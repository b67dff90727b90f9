// JSON string literals for the layer's own records (the transcript).
#pragma once

#include "platform/auto_string.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace plat::detail {

inline std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                // Window texts are Windows-1252 bytes, not UTF-8: each byte is
                // given as the character it stands for (0x80 is the euro sign).
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(windows1252ToUnicode(c)));
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

}  // namespace plat::detail
