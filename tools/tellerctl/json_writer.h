// The JSON that tellerctl prints: one object per line, built field by field.
#pragma once

#include "platform/automation/variant.h"

#include <string>
#include <string_view>

namespace tellerctl {

// A JSON string literal of UTF-8 text; control characters are escaped.
std::string JsonString(std::string_view utf8);

// A JSON string literal of raw bytes: printable ASCII as it is, every other
// byte as \u00XX (a reply buffer holds single-byte host text, not UTF-8).
std::string JsonBytes(std::string_view bytes);

// A result as JSON: null for none, numbers, true/false, currency as a string
// with four decimals, a date as ISO text, a VARIANT by its content.
std::string JsonValue(const plat::Variant& value);

class JsonObject {
public:
    JsonObject& raw(std::string_view key, std::string_view json);
    JsonObject& text(std::string_view key, std::string_view utf8) { return raw(key, JsonString(utf8)); }
    JsonObject& number(std::string_view key, long long n) { return raw(key, std::to_string(n)); }
    std::string str() const { return body_ + "}"; }

private:
    std::string body_ = "{";
};

}  // namespace tellerctl
