// The supervisor stand-in's outside input: answer lines and scripts as a
// person writes them, and the request and message files a teller leaves in
// the mailbox.
//
// Checked:
// - an answer line that parses encodes to 98 bytes laid out field by field:
//   a known code, four digits, the name and the note each followed only by
//   zeros, within their fields; the texts are at most 25 and 66 characters
//   and hold no zero byte;
// - the answer said again (describeAnswer) parses back to the same answer;
// - a script that parses gives its answers in rising line order, never past
//   the script's last line, and a failure names a line within the script;
// - the request reader agrees with a model over the exact bytes it is given
//   (it reads only the 31 bytes of its span: a copy of exactly that size is
//   what it sees, so a read past it is an address fault), and so does the
//   message reader.
#include "fuzz_check.h"

#include "answer_line.h"
#include "answer_record.h"
#include "answer_source.h"
#include "request_record.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace {

using namespace supervisor;

bool shown(std::uint8_t b) { return b >= 0x20 && b != 0x7f; }

// A text's characters are the bytes: compared as bytes, not as signed chars.
bool sameBytes(const std::string& text, const std::uint8_t* bytes) {
    return std::equal(text.begin(), text.end(), bytes,
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

void checkField(const std::array<std::uint8_t, kAnswerBytes>& rec, std::size_t at, std::size_t size,
                const std::string& text, const char* what) {
    CHECK(text.size() < size, what);
    CHECK(text.find('\0') == std::string::npos, what);
    CHECK(sameBytes(text, rec.data() + at), what);
    for (std::size_t i = at + text.size(); i < at + size; ++i) CHECK(rec[i] == 0, what);
}

void checkAnswerLine(std::string_view line) {
    AnswerDefaults defaults;
    defaults.name = "Sam Boss";
    defaults.number = 7;
    auto parsed = parseAnswerLine(line, defaults);
    if (!parsed) {
        CHECK(!parsed.error().message.empty());
        return;
    }
    if (!parsed.value()) return;
    const AnswerLine& a = *parsed.value();
    const auto rec = encodeAnswer(a.answer);
    CHECK(std::string_view("ACDVW").find(static_cast<char>(rec[0])) != std::string_view::npos,
          fuzzcheck::escaped(line));
    CHECK(a.answer.number.size() == 4);
    for (std::size_t i = 1; i <= 4; ++i) {
        CHECK(rec[i] >= '0' && rec[i] <= '9', fuzzcheck::escaped(line));
        CHECK(rec[i] == static_cast<std::uint8_t>(a.answer.number[i - 1]));
    }
    checkField(rec, 5, 26, a.answer.name, "name field");
    checkField(rec, 31, 67, a.answer.note, "note field");
    CHECK(a.station.empty() || isStationName(a.station));

    AnswerDefaults same;
    same.name = a.answer.name;
    same.number = std::stoi(a.answer.number);
    const std::string said = describeAnswer(a.answer);
    auto again = parseAnswerLine(said, same);
    CHECK(again && again.value(), said);
    const Answer& b = again.value()->answer;
    CHECK(b.code == a.answer.code && b.number == a.answer.number && b.name == a.answer.name &&
              b.note == a.answer.note,
          said);
    CHECK(again.value()->cuts.empty(), said);
}

void checkScript(std::string_view text) {
    auto script = parseAnswerScript(text, {});
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!script) {
        const std::string& m = script.error().message;
        CHECK(m.rfind("line ", 0) == 0, m);
        CHECK(std::stoi(m.substr(5)) >= 1 && std::stoi(m.substr(5)) <= lines, m);
        return;
    }
    int last = 0;
    for (const ScriptAnswer& a : script.value()) {
        CHECK(a.lineNumber > last && a.lineNumber <= lines);
        last = a.lineNumber;
    }
}

void checkRequest(const std::uint8_t* data, std::size_t size) {
    // A heap copy of exactly the size given, so a read beyond is caught.
    const std::size_t n = std::min<std::size_t>(size, kRequestBytes);
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[n == 0 ? 1 : n]);
    std::copy_n(data, n, copy.get());
    auto r = readRequest(std::span<const std::uint8_t>(copy.get(), n));
    bool model = n == kRequestBytes;
    std::size_t end = 5;
    if (model) {
        for (std::size_t i = 0; i < 5; ++i) model = model && shown(copy[i]);
        for (; end < n && copy[end] != 0; ++end) model = model && shown(copy[end]);
        model = model && end < n;
    }
    CHECK(r.ok() == model);
    if (!r) return;
    CHECK(r.value().level == static_cast<char>(copy[0]));
    CHECK(r.value().tellerId == std::string(reinterpret_cast<const char*>(copy.get()) + 1, 4));
    CHECK(r.value().text == std::string(reinterpret_cast<const char*>(copy.get()) + 5, end - 5));
    CHECK(r.value().text.size() <= 25);
}

void checkMessage(const std::uint8_t* data, std::size_t size) {
    const std::size_t n = std::min<std::size_t>(size, kMessageChars);
    auto m = readTellerMessage(std::span<const std::uint8_t>(data, n));
    const bool model = n == 0 || (n == kMessageChars && std::all_of(data, data + n, shown));
    CHECK(m.ok() == model);
    if (!m) return;
    CHECK(m.value().size() <= n);
    CHECK(m.value().empty() || m.value().back() != ' ');
    CHECK(sameBytes(m.value(), data));
    for (std::size_t i = m.value().size(); i < n; ++i) CHECK(data[i] == ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkAnswerLine(text.substr(0, text.find('\n')));
    checkScript(text);
    checkRequest(data, size);
    checkMessage(data, size);
    return 0;
}
