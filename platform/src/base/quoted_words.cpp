/*
 * Splits a line into blank-separated words, where a word may be a quoted string with backslash
 * escapes, and writes such strings back. The splitter hands its position to readQuotedString,
 * which moves it past the closing quote on success. Error messages count columns from 1 within the
 * text given. What quoteWord writes, readQuotedString reads back to the same bytes.
 */
#include "platform/base/quoted_words.h"

namespace plat {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Error at(std::size_t index, const std::string& what) {
    return Error::plain(what + " (column " + std::to_string(index + 1) + ")");
}

}  // namespace

bool isWordBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Works on a private index and stores it in pos only at the closing quote, so after an error pos
// still marks where the string began.
Result<std::string> readQuotedString(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    if (pos >= text.size() || text[pos] != '"') return at(pos, "expected a quoted string");
    std::size_t i = pos + 1;
    std::string out;
    while (i < text.size()) {
        char c = text[i++];
        if (c == '"') {
            pos = i;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so it is reported as an
        // unterminated string.
        if (i >= text.size()) break;
        const std::size_t escapeAt = i - 1;
        char e = text[i++];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Each digit is bounds-checked by itself, and a missing one counts as a bad one. For
            // \x41, hi is 4 and lo is 1, giving 65, the letter A.
            int hi = i < text.size() ? hexDigit(text[i]) : -1;
            int lo = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
            if (hi < 0 || lo < 0) return at(escapeAt, "\\x needs two hex digits");
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return at(escapeAt, std::string("unknown escape \\") + e);
        }
    }
    return Error::plain("unterminated string starting at column " + std::to_string(start + 1));
}

Result<std::vector<std::string>> splitQuotedWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isWordBlank(line[i])) {
            ++i;
            continue;
        }
        // A bare word runs to the next blank and is taken literally, so quotes and backslashes
        // inside it stay as they are.
        if (line[i] != '"') {
            std::size_t start = i;
            while (i < line.size() && !isWordBlank(line[i])) ++i;
            words.emplace_back(line.substr(start, i - start));
            continue;
        }
        auto word = readQuotedString(line, i);
        if (!word) return word.error();
        // Rejects input such as "ab"x. Here i is the zero-based index after the closing quote,
        // which equals that quote's one-based column, so no 1 is added.
        if (i < line.size() && !isWordBlank(line[i]))
            return Error::plain("a blank must follow the string ending at column " + std::to_string(i));
        words.push_back(std::move(word.value()));
    }
    return words;
}

// Always adds quotes, so an empty text survives as a word of its own. Bytes from 0x80 up pass
// through unescaped.
std::string quoteWord(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : text) {
        // The shift and mask below index kHex, which needs a value that cannot be negative.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') out += {'\\', c};
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u == 0x7F) out += {'\\', 'x', kHex[u >> 4], kHex[u & 15]};
        else out += c;
    }
    return out + "\"";
}

}  // namespace plat
