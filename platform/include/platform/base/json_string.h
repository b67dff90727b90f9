// JSON string literals, for every line the system writes as JSON (tellerctl's
// results, the desktop's transcript).
//
// '"' and '\' are always escaped. How other bytes are written depends on what
// the text is:
//   Utf8         \n \r \t by name, other bytes below 0x20 as \u00XX, the
//                rest as they are (the text is UTF-8 already);
//   Bytes        bytes outside printable ASCII (below 0x20, 0x7F and up) as
//                \u00XX, each byte as its own code point: a host's reply
//                buffer, whose bytes are not known to be text;
//   Windows1252  \n \r \t by name, every other byte outside printable ASCII
//                as the character it stands for in Windows-1252 (0x80 is the
//                euro sign): the single-byte texts of windows.
#pragma once

#include <string>
#include <string_view>

namespace plat {

enum class JsonText { Utf8, Bytes, Windows1252 };

std::string jsonString(std::string_view text, JsonText kind);

}  // namespace plat
