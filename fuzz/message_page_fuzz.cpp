// The message page layout on any host text: the reply's 1,200 characters
// are the host's and may be anything.
//
// Checked:
// - nothing is written outside the 2,100 bytes of the page (guard bytes on
//   both sides), and the terminator stays;
// - the size is the unknown-format page's (60 x 6, the page starting with
//   its text) or 62 wide with 1 to 34 lines, and no byte below the last
//   line reported is written.
#include "fuzz_check.h"
#include "message_page.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marten;
    std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, kMessageTextChars));
    text.resize(kMessageTextChars, ' ');
    constexpr std::size_t kGuard = 64;
    char buffer[kGuard + kMessagePageBytes + kGuard];
    std::memset(buffer, 0x5A, sizeof buffer);
    char* page = buffer + kGuard;
    std::memset(page, ' ', kMessagePageBytes);
    page[kMessagePageBytes - 1] = '\0';
    const MessagePageSize laid = FormatMessagePage(text, page);
    for (std::size_t i = 0; i < kGuard; ++i) {
        CHECK(buffer[i] == 0x5A, fuzzcheck::escaped(text));
        CHECK(buffer[kGuard + kMessagePageBytes + i] == 0x5A, fuzzcheck::escaped(text));
    }
    CHECK(page[kMessagePageBytes - 1] == '\0', fuzzcheck::escaped(text));
    if (laid.width == 60) {
        CHECK(laid.lines == 6, fuzzcheck::escaped(text));
        CHECK(std::string_view(page, kUnknownMessageFormat.size()) == kUnknownMessageFormat, fuzzcheck::escaped(text));
    } else {
        CHECK(laid.width == kMessagePageColumns, fuzzcheck::escaped(text));
        CHECK(laid.lines >= 1 && laid.lines <= 34, fuzzcheck::escaped(text));
        const std::size_t below = static_cast<std::size_t>(laid.lines) * kMessagePageColumns;
        for (std::size_t i = below; i + 1 < kMessagePageBytes; ++i) CHECK(page[i] == ' ', fuzzcheck::escaped(text));
    }
    return 0;
}
