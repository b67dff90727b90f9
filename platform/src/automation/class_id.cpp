/*
 * Converts class identifiers between 16 bytes and their written form, hex digits in groups of
 * 8-4-4-4-12. Both directions walk the same group table, so the bytes are stored in the order they
 * are written, with no swapping.
 */
#include "platform/automation/class_id.h"

#include <cstdio>

namespace plat {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr int kGroupLengths[] = {8, 4, 4, 4, 12};

}  // namespace

std::optional<ClassId> ClassId::parse(std::string_view text) {
    // The braced form: 36 characters of digits and dashes plus the two braces.
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}') return std::nullopt;
        text = text.substr(1, 36);
    }
    // 32 digits and 4 dashes: with the length fixed here, the loops below can index the text
    // without checking for its end.
    if (text.size() != 36) return std::nullopt;
    ClassId id;
    std::size_t pos = 0;
    int byte = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        for (int i = 0; i < kGroupLengths[g]; i += 2, pos += 2) {
            int hi = hexValue(text[pos]);
            int lo = hexValue(text[pos + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            id.bytes[static_cast<std::size_t>(byte++)] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    }
    return id;
}

std::string ClassId::toString() const {
    std::string out = "{";
    int byte = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) out += '-';
        for (int i = 0; i < kGroupLengths[g]; i += 2) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", bytes[static_cast<std::size_t>(byte++)]);
            out += hex;
        }
    }
    return out + "}";
}

}  // namespace plat
