/*
 * Splits INI text into lines, each kept with its own ending, and answers lookups and edits by
 * classifying those lines afresh each time, so no index of sections or keys has to be kept in
 * step. parseLine decides what a line is; findKey, findSection and sectionEnd turn its answers
 * into positions in lines_, and the public calls read, change, insert or erase there. An insert or
 * erase shifts the lines after it, so a position found earlier must not be reused blindly.
 */
#include "config/ini_document.h"

#include "base/text_compare.h"

#include <algorithm>

namespace plat::detail {
namespace {

enum class LineKind { Blank, Comment, Section, Key, Malformed };

// The views point into the text handed to parseLine, so a result must not be used after that line
// is edited or gone. A default-made one is Malformed, which is what the bare "return {}" below
// relies on.
struct ParsedLine {
    LineKind kind = LineKind::Malformed;
    std::string_view name;    // section or key name, trimmed
    std::string_view value;   // key value, trimmed
};

ParsedLine parseLine(std::string_view raw) {
    const std::string_view line = trimBlanks(raw);
    if (line.empty()) return {LineKind::Blank, {}, {}};
    if (line.front() == ';') return {LineKind::Comment, {}, {}};
    if (line.front() == '[') {
        // A '[' without ']' neither opens a section nor is a key.
        const std::size_t close = line.find(']');
        // Text after the ']' is ignored: "[ Main ] x" is the section "Main".
        if (close == std::string_view::npos) return {};
        return {LineKind::Section, trimBlanks(line.substr(1, close - 1)), {}};
    }
    // The first '=' divides the line, so "a = b = c" is key "a" with value "b = c". A line with
    // nothing before the '=' is malformed.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    const std::string_view name = trimBlanks(line.substr(0, equals));
    if (name.empty()) return {};
    return {LineKind::Key, name, trimBlanks(line.substr(equals + 1))};
}

bool isSectionNamed(std::string_view raw, std::string_view section) {
    const ParsedLine parsed = parseLine(raw);
    return parsed.kind == LineKind::Section && equalsNoCase(parsed.name, section);
}

std::string unquoted(std::string_view value) {
    // Two characters are needed, so a lone quote stays as it is, while a pair with nothing between
    // gives an empty value. Only the outer pair goes, and quotes that differ stay.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

}  // namespace


// Text that ends in a line break yields no extra empty line after it. For "a\r\nb\nc" the lines
// end in "\r\n", "\n" and nothing, and newline_ becomes "\r\n" from the first; without any line
// break it stays "\n".
IniDocument::IniDocument(std::string_view text) {
    bool endingKnown = false;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        Line line;
        if (newline == std::string_view::npos) {
            line.text = std::string(text);
            text = {};
        } else {
            std::string_view body = text.substr(0, newline);
            // The '\r' moves from the text to the ending, so that it never becomes part of a value
            // and text() still gives it back.
            const bool crlf = !body.empty() && body.back() == '\r';
            if (crlf) body.remove_suffix(1);
            line.text = std::string(body);
            line.ending = crlf ? "\r\n" : "\n";
            text.remove_prefix(newline + 1);
            if (!endingKnown) {
                newline_ = line.ending;
                endingKnown = true;
            }
        }
        lines_.push_back(std::move(line));
    }
}

std::string IniDocument::text() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

std::optional<std::size_t> IniDocument::findKey(std::string_view section,
                                                std::string_view key) const {
    // Keys above the first header belong to no section and are never found. The flag is set anew
    // at each header, so the search goes on into later sections of the same name.
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine parsed = parseLine(lines_[i].text);
        if (parsed.kind == LineKind::Section) {
            inSection = equalsNoCase(parsed.name, section);
        } else if (inSection && parsed.kind == LineKind::Key && equalsNoCase(parsed.name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (isSectionNamed(lines_[i].text, section)) return i;
    }
    return std::nullopt;
}

// Gives the index just past the section: the next header of any name, even "[]", or the line count
// when there is none.
std::size_t IniDocument::sectionEnd(std::size_t header) const {
    std::size_t end = header + 1;
    while (end < lines_.size() && parseLine(lines_[end].text).kind != LineKind::Section) ++end;
    return end;
}

void IniDocument::insertLine(std::size_t at, std::string text) {
    // Only the last line can lack an ending, and it must not run into the new one.
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = newline_;
    // The new line always gets an ending, so a file that lacked a final line break has one after a
    // line is added at its end.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), newline_});
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    const auto at = findKey(section, key);
    if (!at) return std::nullopt;
    return unquoted(parseLine(lines_[*at].text).value);
}

void IniDocument::setValue(std::string_view section, std::string_view key,
                           std::string_view value) {
    if (const auto at = findKey(section, key)) {
        // Keep the key's spelling and the spacing around '=' as the file had them.
        std::string& text = lines_[*at].text;
        // A key's name cannot hold '=', so the first one is the separator. For "Port = 80" set to
        // "81", keep moves from 6 past the blank to 7, and the line becomes "Port = 81". An empty
        // value also drops the blanks after '='.
        std::size_t keep = text.find('=') + 1;
        if (!value.empty()) {
            while (keep < text.size() && (text[keep] == ' ' || text[keep] == '\t')) ++keep;
        }
        text.resize(keep);
        text += value;
        return;
    }
    std::string keyLine = std::string(key) + "=" + std::string(value);
    if (const auto header = findSection(section)) {
        // With "[a]", "x=1", "", "[b]" the end is 3 and steps back to 2, so the new key lands
        // before the blank line. Stopping at header + 1 keeps it below its own header.
        std::size_t at = sectionEnd(*header);
        while (at > *header + 1 && parseLine(lines_[at - 1].text).kind == LineKind::Blank) --at;
        insertLine(at, std::move(keyLine));
        return;
    }
    // A blank line sets the new section off, unless the file is empty or already ends in one.
    if (!lines_.empty() && parseLine(lines_.back().text).kind != LineKind::Blank) {
        insertLine(lines_.size(), "");
    }
    insertLine(lines_.size(), "[" + std::string(section) + "]");
    insertLine(lines_.size(), std::move(keyLine));
}

bool IniDocument::removeKey(std::string_view section, std::string_view key) {
    bool removed = false;
    // Each erase shifts the lines behind it, so the search starts over until no match is left.
    while (const auto at = findKey(section, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
        removed = true;
    }
    return removed;
}

bool IniDocument::removeSection(std::string_view section) {
    bool removed = false;
    while (const auto header = findSection(section)) {
        // The range [begin, end) always includes the header itself, so every pass removes one
        // match and the loop ends.
        std::size_t begin = *header;
        std::size_t end = sectionEnd(begin);
        if (end < lines_.size()) {
            // Comments just above the next header describe that section; keep them.
            std::size_t tail = end;
            while (tail > begin + 1) {
                const LineKind kind = parseLine(lines_[tail - 1].text).kind;
                if (kind != LineKind::Blank && kind != LineKind::Comment) break;
                --tail;
            }
            while (tail < end && parseLine(lines_[tail].text).kind != LineKind::Comment) ++tail;
            end = tail;
        } else {
            // The last section: drop the blank lines that separated it, too.
            while (begin > 0 && parseLine(lines_[begin - 1].text).kind == LineKind::Blank) --begin;
        }
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(begin),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
        removed = true;
    }
    return removed;
}

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        const ParsedLine parsed = parseLine(line.text);
        if (parsed.kind != LineKind::Section || parsed.name.empty()) continue;
        // Compares with the names already kept, so "[Main]" followed by "[MAIN]" gives only
        // "Main".
        const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& known) {
            return equalsNoCase(known, parsed.name);
        });
        if (!seen) names.emplace_back(parsed.name);
    }
    return names;
}

}  // namespace plat::detail
