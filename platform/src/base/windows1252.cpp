/*
 * Maps Windows-1252 bytes to Unicode code points and back. Bytes outside 0x80 to 0x9F keep their
 * value; a code point with no byte gives -1.
 */
#include "platform/base/windows1252.h"

#include <algorithm>

namespace plat {

char32_t windows1252ToUnicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) return kWindows1252High[c - 0x80];
    return c;
}

int unicodeToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    const auto found = std::find(kWindows1252High.begin(), kWindows1252High.end(), c);
    if (found == kWindows1252High.end()) return -1;
    return 0x80 + static_cast<int>(found - kWindows1252High.begin());
}

}  // namespace plat
