// Reading JSON: enough of it for tellerctl to follow the desktop's transcript
// lines (an object per line) and tell a person what is on the screen.
#pragma once

#include "platform/base/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace tellerctl {

struct JsonField;

struct JsonNode {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;                                       // a string, as UTF-8
    std::vector<JsonNode> items;                            // an array
    std::vector<JsonField> fields;                          // an object, in order

    // The field named key of an object, or nullptr.
    const JsonNode* field(std::string_view key) const;
    // The field's string, or "" when there is none.
    std::string textOf(std::string_view key) const;
};

struct JsonField {
    std::string name;
    JsonNode value;
};

// One JSON value, the whole text (blanks around it allowed). Nesting deeper
// than 64 is refused.
plat::Result<JsonNode> ParseJson(std::string_view text);

}  // namespace tellerctl
