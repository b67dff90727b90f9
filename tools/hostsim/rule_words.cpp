/*
 * Splits one line into words, bare or quoted, and remembers where each began. Blanks and tabs
 * separate words, and a '#' where a word could start ends the line. The first mistake ends the
 * work with an Error naming its column, and the words read so far are dropped.
 */
#include "rule_words.h"

namespace hostsim {
namespace {

// -1 marks a character that is no digit, as 0 is a valid value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Error At(std::size_t column, const std::string& what) {
    return Error{"column " + std::to_string(column) + ": " + what};
}

}  // namespace

Result<std::vector<Word>> SplitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // Seen only between words: a#b is one bare word, and a '#' inside quotes is text.
        if (c == '#') break;
        Word word;
        word.column = i + 1;
        if (c != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                if (line[i] == '"') return At(i + 1, "a quote inside a bare word; quote the whole word");
                word.text += line[i++];
            }
            words.push_back(std::move(word));
            continue;
        }
        word.quoted = true;
        ++i;
        for (;;) {
            // Reports the opening quote, since the line's end would not show where the text began.
            if (i >= line.size()) return At(word.column, "the quoted text has no closing quote");
            char q = line[i++];
            if (q == '"') break;
            if (q != '\\') {
                word.text += q;
                continue;
            }
            if (i >= line.size()) return At(i, "a backslash at the end of the line");
            char e = line[i++];
            switch (e) {
            case '"': word.text += '"'; break;
            case '\\': word.text += '\\'; break;
            case 'n': word.text += '\n'; break;
            case 'r': word.text += '\r'; break;
            case 't': word.text += '\t'; break;
            case 'x': {
                int hi = i < line.size() ? HexValue(line[i]) : -1;
                int lo = i + 1 < line.size() ? HexValue(line[i + 1]) : -1;
                // i stands just behind the x, so i - 1 is the backslash's column counted from 1. A
                // digit missing at the line's end also counts as -1.
                if (hi < 0 || lo < 0) return At(i - 1, "\\x needs two hexadecimal digits");
                // \x41 gives 4 * 16 + 1 = 65, the letter A.
                word.text += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return At(i - 1, std::string("unknown escape \\") + e + " (known: \\\" \\\\ \\n \\r \\t \\xHH)");
            }
        }
        if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#')
            return At(i + 1, "text right after a closing quote; leave a blank");
        // Stored even when empty, so "" counts as a value.
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace hostsim
