// The message page layout on any host text: the reply's 1,200 characters
// are the host's and may be anything. The text after what the host sent is
// the reply record's '0' fill, as a real reply has it.
//
// Checked:
// - nothing is written outside the 2,100 bytes of the page (guard bytes on
//   both sides), and the terminator stays;
// - the size is the unknown-format page's (60 x 6, the page starting with
//   its text) or 62 wide with 1 to 34 lines, and no byte below the last
//   line reported is written;
// - a laid-out page is byte for byte the page of a simple model: the text
//   read as a list of steps first (a character, a move, a skip, the end),
//   then the steps played on a grid of 34 rows.
#include "fuzz_check.h"
#include "hostmsg/message_page.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The model. The end marker, the 1,200th character and an operand cut by
// either end the steps; "~Crrcc" and "~Bnn" take two-character numbers with
// leading blanks and a sign.
struct Step {
    enum Kind { Put, Move, Skip } kind;
    char ch = 0;
    int a = 0, b = 0;
};

int ModelNumber(std::string_view two) {
    std::size_t i = 0;
    while (i < two.size() && (two[i] == ' ' || two[i] == '\t')) ++i;
    int sign = 1;
    if (i < two.size() && (two[i] == '+' || two[i] == '-')) sign = two[i++] == '-' ? -1 : 1;
    int value = 0;
    while (i < two.size() && two[i] >= '0' && two[i] <= '9') value = value * 10 + (two[i++] - '0');
    return sign * value;
}

std::vector<Step> ModelSteps(std::string_view text) {
    std::vector<Step> steps;
    const std::size_t marker = text.find("~E");
    const std::string_view walked = text.substr(0, marker);   // npos: all of it
    for (std::size_t i = 0; i < walked.size();) {
        const std::string_view rest = walked.substr(i);
        if (rest.size() >= 2 && rest[0] == '~' && (rest[1] == 'C' || rest[1] == 'B')) {
            const std::size_t length = rest[1] == 'C' ? 6 : 4;
            // Within the walked text, or else cut: by the marker or the text's end.
            if (rest.size() < length) break;
            if (rest[1] == 'C') steps.push_back({Step::Move, 0, ModelNumber(rest.substr(2, 2)), ModelNumber(rest.substr(4, 2))});
            else steps.push_back({Step::Skip, 0, ModelNumber(rest.substr(2, 2)), 0});
            i += length;
            continue;
        }
        steps.push_back({Step::Put, rest[0], 0, 0});
        ++i;
    }
    return steps;
}

struct ModelPage {
    std::string bytes;
    int lines = 1;
};

ModelPage PlaySteps(const std::vector<Step>& steps) {
    constexpr int kRows = 34, kColumns = 62, kUsable = 2099;   // the last byte is the terminator's
    ModelPage page{std::string(2100, ' '), 1};
    page.bytes.back() = '\0';
    int row = 0, column = 1;
    const auto advance = [&] {
        if (column == 60) ++row, column = 1;
        else ++column;
    };
    for (const Step& s : steps) {
        if (s.kind == Step::Move) {
            row = s.a - 1;
            column = s.b - 1;
        } else if (s.kind == Step::Skip) {
            for (int n = 0; n < s.a; ++n) advance();
        } else {
            if (row >= 0 && row < kRows && column >= 0 && column < kColumns && row * kColumns + column < kUsable) {
                page.bytes[static_cast<std::size_t>(row * kColumns + column)] = s.ch;
                page.lines = std::max(page.lines, row + 1);
            }
            advance();
        }
    }
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marten;
    std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, kMessageTextChars));
    text.resize(kMessageTextChars, '0');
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
        const ModelPage model = PlaySteps(ModelSteps(text));
        CHECK(laid.lines == model.lines, fuzzcheck::escaped(text));
        CHECK(std::string_view(page, kMessagePageBytes) == model.bytes, fuzzcheck::escaped(text));
    }
    return 0;
}
