// Wiping a secret held in a string: the bytes are overwritten in a way the
// compiler may not drop (explicit_bzero), then the string is emptied. Plain
// clear() leaves the old bytes in the buffer.
#pragma once

#include <string>

#include <string.h>

namespace support {

inline void WipeString(std::string& s) {
    if (!s.empty()) ::explicit_bzero(s.data(), s.size());
    s.clear();
}

}  // namespace support
