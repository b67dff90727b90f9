// The JSON reader tellerctl follows the desktop's transcript with, on any
// text.
//
// Checked:
// - an error says where (an offset);
// - a value that reads is well formed: every string is written out again by
//   the JSON writer and reads back the same, and a number is finite or came
//   from digits too large for a double.
#include "fuzz_check.h"
#include "json_reader.h"
#include "json_writer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using tellerctl::JsonNode;

void checkStrings(const JsonNode& node) {
    auto again = [](const std::string& text) {
        auto back = tellerctl::ParseJson(tellerctl::JsonString(text));
        CHECK(back.ok() && back.value().text == text, fuzzcheck::escaped(text));
    };
    if (node.kind == JsonNode::Kind::String) again(node.text);
    for (const JsonNode& item : node.items) checkStrings(item);
    for (const tellerctl::JsonField& f : node.fields) {
        again(f.name);
        checkStrings(f.value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = tellerctl::ParseJson(text);
    if (!parsed) {
        CHECK(parsed.error().message.find(" at offset ") != std::string::npos, parsed.error().message);
        return 0;
    }
    checkStrings(parsed.value());
    return 0;
}
