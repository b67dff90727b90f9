// The INI reader and editor behind the profile functions, on any text.
//
// The input is the edit (its first byte: write, remove a key or a section;
// then the section, key and value, each ended by a lone backslash) and then
// the document. Checked:
// - the text of an unedited document comes back byte for byte;
// - a key written with valid names reads back as written (blanks around it
//   and one pair of matching quotes taken off, as Windows reads it), its
//   section is listed, and every other key keeps its value;
// - an edit changes only the lines it must: every other line stays, in order;
// - a removed key or section reads as missing, and nothing else changes;
// - through files in the target's own scratch directory, the profile
//   functions agree with the document, and getProfileInt reads the value's
//   leading integer or gives the default.
#include "fuzz_check.h"
#include "config/ini_document.h"
#include "base/text_compare.h"
#include "platform/config/profile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using plat::detail::equalsNoCase;
using plat::detail::IniDocument;
using plat::detail::trimBlanks;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Trailing CRs go with the ending: a last line "a\r" without LF
        // reads "a\r\r\n" once an edit gives it the file's CR LF, and is
        // the same line.
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    std::size_t at = 0;
    for (const std::string& line : whole)
        if (at < part.size() && part[at] == line) ++at;
    return at == part.size();
}

// Lines that differ between two documents of the same length.
std::size_t changedLines(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
    return changed;
}

// Names that the document might hold: its sections, the text before '=' on
// each line, and the edit's own names. Bounded, so a big input stays cheap.
struct Names {
    std::vector<std::string> sections;
    std::vector<std::string> keys;
};

Names candidateNames(const IniDocument& doc, const std::string& text, const std::string& section,
                     const std::string& key) {
    Names names;
    for (std::string& s : doc.sectionNames()) {
        if (names.sections.size() == 8) break;
        names.sections.push_back(std::move(s));
    }
    names.sections.push_back(section);
    for (const std::string& line : linesOf(text)) {
        if (names.keys.size() == 16) break;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view name = trimBlanks(std::string_view(line).substr(0, equals));
        if (!name.empty()) names.keys.emplace_back(name);
    }
    names.keys.push_back(key);
    return names;
}

using Values = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;

Values valuesOf(const IniDocument& doc, const Names& names) {
    Values values;
    for (const std::string& s : names.sections)
        for (const std::string& k : names.keys) values[{s, k}] = doc.value(s, k);
    return values;
}

bool sameName(const std::pair<std::string, std::string>& a, std::string_view section, std::string_view key) {
    return equalsNoCase(a.first, section) && equalsNoCase(a.second, key);
}

// What reading back a written value gives: blanks around it and one pair of
// matching quotes come off, as Windows reads profiles.
std::string readBack(std::string_view written) {
    std::string_view v = trimBlanks(written);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// The names writeProfileString accepts, after trimming.
bool validSection(std::string_view s) { return !s.empty() && s.find_first_of("]\r\n") == std::string_view::npos; }
bool validKey(std::string_view k) {
    return !k.empty() && k.find_first_of("=\r\n") == std::string_view::npos && k.front() != '[' && k.front() != ';';
}
bool validValue(std::string_view v) { return v.find_first_of("\r\n") == std::string_view::npos; }

bool listsSection(const IniDocument& doc, std::string_view section) {
    for (const std::string& s : doc.sectionNames())
        if (equalsNoCase(s, section)) return true;
    return false;
}

void checkOthersKept(const Values& before, const Values& after, std::string_view section, std::string_view key,
                     bool wholeSection) {
    for (const auto& [name, value] : before) {
        const bool edited = wholeSection ? equalsNoCase(name.first, section) : sameName(name, section, key);
        if (!edited) CHECK(after.at(name) == value, name.first + "/" + name.second);
    }
}

// The leading integer of a value with its sign, if it fits an int.
std::optional<int> leadingInt(const std::string& value) {
    std::string_view v = value;
    bool plus = !v.empty() && v.front() == '+';
    if (plus) v.remove_prefix(1);
    if (!v.empty() && v.front() == '+') return std::nullopt;
    std::size_t end = (!v.empty() && v.front() == '-') ? 1 : 0;
    if (plus && end == 1) return std::nullopt;   // "+-5" is no number
    while (end < v.size() && v[end] >= '0' && v[end] <= '9') ++end;
    long long n = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + end, n);
    if (ec != std::errc() || ptr != v.data() + end) return std::nullopt;
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    CHECK(static_cast<bool>(out));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void throughFiles(const std::string& text, const std::string& section, const std::string& key,
                  const std::string& value, const IniDocument& edited, bool wrote) {
    const std::string path = fuzzcheck::scratchDirectory() + "/edit.ini";
    writeFile(path, text);
    const std::string s(trimBlanks(section)), k(trimBlanks(key));

    const IniDocument original(text);
    const std::optional<std::string> found = s.empty() || k.empty() ? std::nullopt : original.value(s, k);
    CHECK(plat::getProfileString(path, section, key, "\x01") == found.value_or("\x01").substr(0, 4096));
    const std::string cut = plat::getProfileString(path, section, key, "default", 3);
    CHECK(cut == found.value_or("default").substr(0, 3));
    const int number = plat::getProfileInt(path, section, key, -7);
    CHECK(number == (found ? leadingInt(found->substr(0, 4096)).value_or(-7) : -7), found.value_or(""));

    auto written = plat::writeProfileString(path, section, key, value);
    CHECK(written.ok() == wrote, written.ok() ? "" : written.error().message);
    if (wrote) {
        CHECK(readFile(path) == edited.text());
        CHECK(plat::getProfileString(path, section, key, "\x01") == readBack(value));
    } else {
        CHECK(readFile(path) == text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int operation = data[0] % 8;
    FuzzedDataProvider input(data + 1, size - 1);
    const std::string section = input.ConsumeRandomLengthString(24);
    const std::string key = input.ConsumeRandomLengthString(24);
    const std::string value = input.ConsumeRandomLengthString(48);
    const std::string text = input.ConsumeRemainingBytesAsString();

    IniDocument doc(text);
    CHECK(doc.text() == text);

    const std::string s(trimBlanks(section)), k(trimBlanks(key));
    const Names names = candidateNames(doc, text, s, k);
    const Values before = valuesOf(doc, names);
    const std::vector<std::string> oldLines = linesOf(text);

    if (operation <= 3) {
        const bool valid = validSection(s) && validKey(k) && validValue(value);
        if (valid) {
            const bool existed = doc.value(s, k).has_value();
            doc.setValue(s, k, value);
            CHECK(doc.value(s, k) == readBack(value), value);
            CHECK(listsSection(doc, s));
            checkOthersKept(before, valuesOf(doc, names), s, k, false);
            const std::vector<std::string> newLines = linesOf(doc.text());
            if (existed) {
                CHECK(newLines.size() == oldLines.size() && changedLines(oldLines, newLines) <= 1);
            } else {
                CHECK(newLines.size() > oldLines.size() && newLines.size() <= oldLines.size() + 3);
                CHECK(isSubsequence(oldLines, newLines), fuzzcheck::escaped(text) + " -> " + fuzzcheck::escaped(doc.text()));
            }
            // Written back and read again, the document says the same.
            CHECK(IniDocument(doc.text()).value(s, k) == readBack(value));
        }
        if (operation == 0) throughFiles(text, section, key, value, doc, valid);
    } else if (operation <= 5) {
        if (s.empty() || k.empty()) return 0;
        const bool existed = doc.value(s, k).has_value();
        CHECK(doc.removeKey(s, k) == existed);
        CHECK(!doc.value(s, k).has_value());
        checkOthersKept(before, valuesOf(doc, names), s, k, false);
        CHECK(isSubsequence(linesOf(doc.text()), oldLines));
    } else {
        if (s.empty()) return 0;
        doc.removeSection(s);
        CHECK(!listsSection(doc, s));
        checkOthersKept(before, valuesOf(doc, names), s, k, true);
        for (const std::string& name : names.keys) CHECK(!doc.value(s, name).has_value(), name);
        CHECK(isSubsequence(linesOf(doc.text()), oldLines));
    }
    return 0;
}
