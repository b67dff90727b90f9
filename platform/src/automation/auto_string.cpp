#include "platform/automation/auto_string.h"

#include "platform/base/windows1252.h"

#include <algorithm>
#include <array>

namespace plat {
namespace {


constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point at units[i], advancing i; a lone surrogate comes back as itself.
char32_t nextCodePoint(const std::u16string& units, std::size_t& i) {
    const char32_t first = units[i++];
    if (isHighSurrogate(first) && i < units.size() && isLowSurrogate(units[i])) {
        const char32_t second = units[i++];
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }
    return first;
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character from text[i...], advancing i. An ill-formed sequence gives one
// U+FFFD for its longest valid-looking start (the usual practice), and the byte
// that broke it is read again as the start of the next character.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int trailing = 0;
    char32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;   // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;         // no overlong forms
        if (lead == 0xED) high = 0x9F;        // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;        // nothing past U+10FFFF
    } else {
        return kReplacement;
    }
    for (int n = 0; n < trailing; ++n) {
        if (i >= text.size()) return kReplacement;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < (n == 0 ? low : 0x80) || byte > (n == 0 ? high : 0xBF)) return kReplacement;
        c = (c << 6) | (byte & 0x3F);
        ++i;
    }
    return c;
}

}  // namespace

AutoString AutoString::fromAnsi(std::string_view windows1252) {
    // Sized once and filled in place: a setter converts every argument, and
    // growing the string a unit at a time was a third of a setter's cost.
    std::u16string units(windows1252.size(), u'\0');
    char16_t* out = units.data();
    for (const char c : windows1252) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return AutoString(std::move(units));
}

AutoString AutoString::fromUtf8(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) appendUtf16(units, decodeUtf8(utf8, i));
    return AutoString(std::move(units));
}

std::string AutoString::toAnsi() const {
    // At most one byte a unit: sized once, filled in place and cut to what
    // was written.
    std::string out(units_.size(), '\0');
    out.resize(toAnsi(std::span<char>(out)).size());
    return out;
}

std::string_view AutoString::toAnsi(std::span<char> buffer) const {
    // Runs of ASCII, nearly all of what tellers type, are copied without a
    // look at the table.
    const std::size_t size = units_.size();
    const char16_t* in = units_.data();
    char* const start = buffer.data();
    char* to = start;
    char* const end = start + buffer.size();
    for (std::size_t i = 0; i < size && to != end;) {
        while (i < size && to != end && in[i] < 0x80) *to++ = static_cast<char>(in[i++]);
        if (i == size || to == end) break;
        const int byte = unicodeToWindows1252(nextCodePoint(units_, i));
        *to++ = byte < 0 ? '?' : static_cast<char>(byte);
    }
    return std::string_view(start, static_cast<std::size_t>(to - start));
}

std::string AutoString::toUtf8() const {
    std::string out;
    out.reserve(units_.size());
    for (std::size_t i = 0; i < units_.size();) {
        const char32_t c = nextCodePoint(units_, i);
        appendUtf8(out, isHighSurrogate(c) || isLowSurrogate(c) ? kReplacement : c);
    }
    return out;
}

}  // namespace plat
