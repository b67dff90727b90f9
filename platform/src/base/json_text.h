// JSON string literals for the layer's own records (the transcript): window
// texts are Windows-1252 bytes.
#pragma once

#include "platform/base/json_string.h"

#include <string>
#include <string_view>

namespace plat::detail {

inline std::string jsonString(std::string_view text) { return plat::jsonString(text, JsonText::Windows1252); }

}  // namespace plat::detail
