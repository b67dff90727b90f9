#include "call_syntax.h"

namespace tellerctl {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

plat::Result<std::vector<std::string>> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i < line.size() && line[i] == '#') return words;

    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] != '"') {
            while (i < line.size() && !isBlank(line[i])) word += line[i++];
            words.push_back(std::move(word));
            continue;
        }
        std::size_t start = i++;
        bool closed = false;
        while (i < line.size()) {
            char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                word += c;
                continue;
            }
            if (i >= line.size()) break;
            char e = line[i++];
            switch (e) {
            case '"': word += '"'; break;
            case '\\': word += '\\'; break;
            case 'n': word += '\n'; break;
            case 'r': word += '\r'; break;
            case 't': word += '\t'; break;
            case 'x': {
                int hi = i < line.size() ? hexDigit(line[i]) : -1;
                int lo = i + 1 < line.size() ? hexDigit(line[i + 1]) : -1;
                if (hi < 0 || lo < 0)
                    return plat::Error{0, "\\x needs two hex digits (column " + std::to_string(i) + ")"};
                word += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return plat::Error{0, std::string("unknown escape \\") + e + " (column " + std::to_string(i - 1) + ")"};
            }
        }
        if (!closed) return plat::Error{0, "unterminated string starting at column " + std::to_string(start + 1)};
        if (i < line.size() && !isBlank(line[i]))
            return plat::Error{0, "a blank must follow the string ending at column " + std::to_string(i)};
        words.push_back(std::move(word));
    }
    return words;
}

plat::Result<CallText> ParseCall(std::string_view line) {
    auto words = SplitWords(line);
    if (!words) return words.error();
    CallText call;
    if (words.value().empty()) return call;
    call.member = std::move(words.value().front());
    call.args.assign(std::make_move_iterator(words.value().begin() + 1), std::make_move_iterator(words.value().end()));
    return call;
}

}  // namespace tellerctl
