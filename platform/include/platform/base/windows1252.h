// Windows-1252, the single-byte code page of the host, the INI files and the
// windows' texts, against Unicode.
//
// Bytes below 0x80 and from 0xA0 are their own code point; 0x80..0x9F are the
// table below. The five codes Windows-1252 leaves undefined keep their own
// value as C1 controls, so that any byte string survives a round trip.
#pragma once

#include <array>

namespace plat {

inline constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Single characters to Unicode and back.
char32_t windows1252ToUnicode(unsigned char c);
int unicodeToWindows1252(char32_t c);   // -1 when unmappable

}  // namespace plat
