/*
 * Parses one JSON text by recursive descent into a tree of nodes. A single cursor moves through
 * the text: value skips blanks and reads a whole value, calling itself for the contents of arrays
 * and objects, and string turns escapes into UTF-8. The first error ends the parse and carries the
 * offset where the cursor stood. ParseJson then insists that nothing but blanks follows, and the
 * lookups on a node search the fields the parse left there.
 */
#include "json_reader.h"

#include <cstdlib>

namespace tellerctl {

namespace {

// Bounds the recursion, and with it the stack used. The outermost value is at depth 0, so a value
// at depth 64 is still read and one at 65 is refused.
constexpr int kDeepest = 64;

// Views the caller's text without copying it, so the text must outlive the parse. pos never passes
// in.size(), which the substr calls rely on: beyond the end they would throw.
struct Reader {
    std::string_view in;
    std::size_t pos = 0;

    plat::Error fail(const std::string& what) const {
        return plat::Error::plain(what + " at offset " + std::to_string(pos));
    }
    void skipBlanks() {
        while (pos < in.size() && (in[pos] == ' ' || in[pos] == '\t' || in[pos] == '\r' || in[pos] == '\n')) ++pos;
    }
    // On a mismatch pos stays, so callers can try one word after another. What follows the word is
    // not looked at: after "truex" the x is left for the caller to refuse.
    bool take(std::string_view word) {
        if (in.substr(pos, word.size()) != word) return false;
        pos += word.size();
        return true;
    }

    // U+20AC takes the three-byte case: 0xE0 | 0x02, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
    // The caller has already replaced lone surrogates, which have no UTF-8 form.
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // On a bad digit pos has already moved past it, so a caller that wants to go on must restore
    // pos itself.
    bool hex4(unsigned& out) {
        if (pos + 4 > in.size()) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char c = in[pos++];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            out = out * 16 + static_cast<unsigned>(d);
        }
        return true;
    }

    // Expects pos on the opening quote and leaves it after the closing one.
    plat::Result<std::string> string() {
        ++pos;   // the opening quote
        std::string out;
        while (pos < in.size()) {
            char c = in[pos++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos >= in.size()) break;
            char e = in[pos++];
            switch (e) {
            case '"': case '\\': case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp)) return fail("\\u needs four hex digits");
                if (cp >= 0xD800 && cp < 0xDC00 && in.substr(pos, 2) == "\\u") {
                    std::size_t back = pos;
                    pos += 2;
                    unsigned low = 0;
                    // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. If the
                    // second escape is no low half, pos goes back so that it is read again on its
                    // own.
                    if (hex4(low) && low >= 0xDC00 && low < 0xE000) cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    else pos = back;
                }
                if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD;   // a lone surrogate
                appendUtf8(out, cp);
                break;
            }
            default: return fail(std::string("unknown escape \\") + e);
            }
        }
        return fail("an unterminated string");
    }

    plat::Result<JsonNode> value(int depth) {
        if (depth > kDeepest) return fail("nesting deeper than " + std::to_string(kDeepest));
        skipBlanks();
        if (pos >= in.size()) return fail("a value expected");
        JsonNode node;
        char c = in[pos];
        if (c == '"') {
            auto s = string();
            if (!s) return s.error();
            node.kind = JsonNode::Kind::String;
            node.text = std::move(s.value());
        } else if (c == '{' || c == '[') {
            const bool object = c == '{';
            node.kind = object ? JsonNode::Kind::Object : JsonNode::Kind::Array;
            ++pos;
            skipBlanks();
            if (pos < in.size() && in[pos] == (object ? '}' : ']')) {
                ++pos;
                return node;
            }
            while (true) {
                std::string key;
                if (object) {
                    skipBlanks();
                    if (pos >= in.size() || in[pos] != '"') return fail("a key expected");
                    auto k = string();
                    if (!k) return k.error();
                    key = std::move(k.value());
                    skipBlanks();
                    if (!take(":")) return fail("':' expected");
                }
                auto v = value(depth + 1);
                if (!v) return v.error();
                if (object) node.fields.push_back(JsonField{std::move(key), std::move(v.value())});
                else node.items.push_back(std::move(v.value()));
                skipBlanks();
                // After a comma another value or key must follow, so [1,] fails at the closing
                // bracket.
                if (take(",")) continue;
                if (take(object ? "}" : "]")) break;
                return fail(object ? "',' or '}' expected" : "',' or ']' expected");
            }
        } else if (take("true")) {
            node.kind = JsonNode::Kind::Bool;
            node.boolean = true;
        } else if (take("false")) {
            node.kind = JsonNode::Kind::Bool;
        } else if (take("null")) {
            node.kind = JsonNode::Kind::Null;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t start = pos;
            while (pos < in.size() && (std::string_view("+-.eE0123456789").find(in[pos]) != std::string_view::npos)) ++pos;
            std::string digits(in.substr(start, pos - start));
            char* end = nullptr;
            node.kind = JsonNode::Kind::Number;
            node.number = std::strtod(digits.c_str(), &end);
            // The run of characters is only a rough cut; strtod must use all of it, so 1-2 and a
            // bare - are refused.
            if (end != digits.c_str() + digits.size()) return fail("a bad number");
        } else {
            return fail("a value expected");
        }
        return node;
    }
};

}  // namespace

// With duplicate keys the first wins. The pointer leads into this node and is good only while the
// node lives unchanged.
const JsonNode* JsonNode::field(std::string_view key) const {
    for (const JsonField& f : fields)
        if (f.name == key) return &f.value;
    return nullptr;
}

// A field of another kind, a number say, also gives "", so the result cannot tell that from an
// empty string.
std::string JsonNode::textOf(std::string_view key) const {
    const JsonNode* f = field(key);
    return f && f->kind == Kind::String ? f->text : std::string();
}

plat::Result<JsonNode> ParseJson(std::string_view text) {
    Reader r{text};
    auto v = r.value(0);
    if (!v) return v.error();
    r.skipBlanks();
    if (r.pos != text.size()) return r.fail("text after the value");
    return v;
}

}  // namespace tellerctl
