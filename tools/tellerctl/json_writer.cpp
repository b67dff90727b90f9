/*
 * Writes values as JSON text: strings go through the platform's escaping, a result is written by
 * the type it holds, and an object grows field by field behind a brace that str closes.
 */
#include "json_writer.h"

#include "platform/automation/dispatch.h"
#include "platform/base/json_string.h"

#include <cstdio>

namespace tellerctl {

std::string JsonString(std::string_view utf8) { return plat::jsonString(utf8, plat::JsonText::Utf8); }

std::string JsonBytes(std::string_view bytes) { return plat::jsonString(bytes, plat::JsonText::Bytes); }

std::string JsonValue(const plat::Variant& value) {
    // A by-reference result is shown by what it points at, so that storage must still be alive
    // here.
    plat::Variant v = value.dereferenced();
    if (v.isEmpty()) return "null";
    if (auto p = v.get<std::int16_t>()) return std::to_string(*p);
    if (auto p = v.get<std::int32_t>()) return std::to_string(*p);
    if (auto p = v.get<double>()) {
        char buf[64];
        // 17 significant digits are enough to read back the same double; 0.1 prints as
        // 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", *p);
        return buf;
    }
    if (auto p = v.get<plat::Bool>()) return p->value ? "true" : "false";
    if (auto p = v.get<plat::Currency>()) return JsonString(p->toFixed4());
    if (auto p = v.get<plat::Date>()) return JsonString(p->toIso());
    if (auto p = v.get<plat::AutoString>()) return JsonString(p->toUtf8());
    if (auto p = v.get<plat::DispatchPtr>()) return *p ? JsonString("<object " + std::string((*p)->className()) + ">") : "null";
    if (v.get<plat::Address>()) return JsonString("<address>");
    return "null";
}

JsonObject& JsonObject::raw(std::string_view key, std::string_view json) {
    // body_ starts as "{", so a length over 1 means a field is already there. json goes in
    // unescaped and must be valid by itself.
    if (body_.size() > 1) body_ += ',';
    body_ += JsonString(key);
    body_ += ':';
    body_ += json;
    return *this;
}

}  // namespace tellerctl
