// tellerctl's table of tellers for the override verification (--verify and
// --verify-file lines), on any text.
//
// Checked, for the text as one entry:
// - an entry that reads has a four-digit ID from 0001 to 9999, and written
//   out again as ID:PASSWORD:LEVEL reads back the same; a table holding it
//   answers its level for its password and -1 for any other;
// - an error is one of the fixed forms, quoting exactly the ID or the level
//   with bytes outside printable ASCII escaped: the password is in no message.
// And for the text as a file: an error names the source and a line of it,
// and holds no control character.
#include "fuzz_check.h"
#include "verify_table.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The quoting the messages use.
std::string quoted(std::string_view word) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char c : word) {
        if (c >= 0x20 && c < 0x7F && c != '\\') out += static_cast<char>(c);
        else out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
    }
    return out + "\"";
}

bool printable(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7F) return false;
    return true;
}

void checkEntry(std::string_view text) {
    auto entry = tellerctl::ParseVerifyEntry(text);
    if (!entry) {
        const std::string& message = entry.error().message;
        std::size_t first = text.find(':'), last = text.rfind(':');
        bool known = message == "expected ID:PASSWORD:LEVEL, such as 7:secret:4";
        if (!known && first != std::string_view::npos) {
            known = message == "the teller ID must be a number from 1 to 9999, got " + quoted(text.substr(0, first));
            const std::string levelPrefix = "the level of teller ";
            if (!known && message.starts_with(levelPrefix) && message.size() > levelPrefix.size() + 4)
                known = message.substr(levelPrefix.size() + 4) == " must be an integer, got " + quoted(text.substr(last + 1));
        }
        CHECK(known, message + " for " + fuzzcheck::escaped(text));
        return;
    }
    const tellerctl::VerifyEntry& e = entry.value();
    CHECK(e.tellerId.size() == 4 && e.tellerId != "0000" &&
              e.tellerId.find_first_not_of("0123456789") == std::string::npos,
          fuzzcheck::escaped(e.tellerId));
    auto again = tellerctl::ParseVerifyEntry(e.tellerId + ":" + e.password + ":" + std::to_string(e.level));
    CHECK(again && again.value().tellerId == e.tellerId && again.value().password == e.password &&
              again.value().level == e.level,
          fuzzcheck::escaped(text));
    tellerctl::VerifyTable table;
    CHECK(table.add(e).ok());
    CHECK(table.answer(e.tellerId, e.password) == e.level);
    CHECK(table.answer(e.tellerId, e.password + "x") == tellerctl::kNotAccepted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkEntry(text);

    tellerctl::VerifyTable table;
    auto read = tellerctl::ParseVerifyText(text, "tellers.txt", table);
    if (!read) {
        const std::string& message = read.error().message;
        std::size_t digits = message.find_first_not_of("0123456789", 12);
        CHECK(message.starts_with("tellers.txt:") && digits > 12 && digits != std::string::npos &&
                  message.compare(digits, 2, ": ") == 0,
              message);
        CHECK(printable(message), fuzzcheck::escaped(message));
    }
    return 0;
}
