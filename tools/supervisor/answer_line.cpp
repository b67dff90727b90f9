/*
 * Turns one typed line into an Answer, and an Answer back into readable text. parseAnswerLine
 * splits the line with splitAnswerWords, takes off a station prefix if there is one, reads the
 * verb and its arguments with the defaults filling gaps, and fits name and note to their fields
 * through fieldText. Bad input comes back as a plat::Error, while a text that is too long is
 * shortened and noted in cuts.
 */
#include "answer_line.h"

#include "platform/base/quoted_words.h"

namespace supervisor {

namespace {

// Columns count from 1, so callers add 1 to their zero-based position.
plat::Error at(std::size_t column, const std::string& why) {
    return plat::Error::plain("column " + std::to_string(column) + ": " + why);
}

// A text of the answer: no zero byte (the teller would stop there), and cut
// to its field.
plat::Result<std::string> fieldText(const std::string& text, std::size_t limit, const char* field,
                                    std::vector<std::string>& cuts) {
    if (text.find('\0') != std::string::npos) return plat::Error::plain(std::string(field) + " holds a zero byte");
    bool cut = false;
    std::string fitted = fitAnswerText(text, limit, cut);
    if (cut) cuts.push_back(std::string(field) + " cut to " + std::to_string(limit) + " characters");
    return fitted;
}

// 0 to 9999, one to four digits, written as four.
std::optional<std::string> tellerNumber(const std::string& word) {
    if (word.empty() || word.size() > 4) return std::nullopt;
    for (const char c : word)
        if (c < '0' || c > '9') return std::nullopt;
    // "42" becomes "0042".
    return std::string(4 - word.size(), '0') + word;
}

// Words are joined by single blanks, whatever stood between them in the line; a start at or past
// the end gives "".
std::string joined(const std::vector<std::string>& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) text += (i > from ? " " : "") + words[i];
    return text;
}

}  // namespace

bool isStationName(std::string_view name) {
    if (name.empty() || name.size() > 11) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

plat::Result<std::vector<std::string>> splitAnswerWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    // Each round takes one word. Quotes count only at a word's start, so don't is kept as typed,
    // while "ab"c is an error. A quoted word may hold blanks or be empty.
    while (true) {
        while (pos < line.size() && plat::isWordBlank(line[pos])) ++pos;
        if (pos >= line.size()) return words;
        const std::size_t start = pos;
        if (line[pos] == '"') {
            auto text = plat::readQuotedString(line, pos);
            if (!text) return text.error();
            words.push_back(std::move(text).value());
        } else if (line[pos] == '\'') {
            // Single quotes know no escapes: the text runs to the very next one.
            const std::size_t close = line.find('\'', pos + 1);
            if (close == std::string_view::npos) return at(start + 1, "the quote ' is not closed");
            words.emplace_back(line.substr(pos + 1, close - pos - 1));
            pos = close + 1;
        } else {
            while (pos < line.size() && !plat::isWordBlank(line[pos])) ++pos;
            words.emplace_back(line.substr(start, pos - start));
            // An unquoted word already ended at a blank or the line's end, so the check below is
            // for quoted words only.
            continue;
        }
        if (pos < line.size() && !plat::isWordBlank(line[pos]))
            return at(pos + 1, "a closing quote must be followed by a blank");
    }
}

plat::Result<std::optional<AnswerLine>> parseAnswerLine(std::string_view line, const AnswerDefaults& defaults) {
    // A comment is a '#' as the line's first character past the blanks, not
    // a quoted word that starts with one; what follows it is not read.
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    // An empty optional is a success that carries no answer, which keeps blank lines and comments
    // apart from errors.
    if (first == std::string_view::npos || line[first] == '#') return std::optional<AnswerLine>();
    auto split = splitAnswerWords(line);
    if (!split) return split.error();
    std::vector<std::string> words = std::move(split).value();
    AnswerLine out;
    // "till-2: deny" names the station till-2. A lone ":" is no prefix and fails later as an
    // unknown verb.
    if (words.front().size() > 1 && words.front().back() == ':') {
        out.station = words.front().substr(0, words.front().size() - 1);
        if (!isStationName(out.station))
            return plat::Error::plain("\"" + out.station + "\" is not a station (1 to 11 letters, digits, _ or -)");
        words.erase(words.begin());
        if (words.empty()) return plat::Error::plain("no answer after the station " + out.station + ":");
    }
    // This refers into words, so it is bound after the erase above, and words must not change from
    // here on.
    const std::string& verb = words.front();
    Answer& a = out.answer;
    std::string name = defaults.name, note;
    // A default that does not fit four digits, such as 12345, counts as no default.
    const std::optional<std::string> defaultNumber =
        defaults.number ? tellerNumber(std::to_string(*defaults.number)) : std::nullopt;
    if (verb == "grant") {
        a.code = AnswerCode::Grant;
        std::optional<std::string> number;
        // A number typed here wins over the default, and a bad one is an error rather than a
        // reason to fall back. In grant 42 "Head Teller" ok now, the number is 0042, the name Head
        // Teller and the note "ok now".
        if (words.size() > 1) {
            number = tellerNumber(words[1]);
            if (!number) return plat::Error::plain("grant needs a teller number of 1 to 4 digits, got \"" + words[1] + "\"");
        } else {
            number = defaultNumber;
        }
        if (!number) return plat::Error::plain("grant needs a teller NUMBER (or --number)");
        a.number = *number;
        if (words.size() > 2) name = words[2];
        note = joined(words, 3);
    } else if (verb == "deny" || verb == "void" || verb == "wait" || verb == "chat") {
        a.code = verb == "deny" ? AnswerCode::Deny : verb == "void" ? AnswerCode::Void
                 : verb == "wait"                    ? AnswerCode::Wait
                                                     : AnswerCode::Chat;
        // These verbs take no number or name from the line: all words after the verb are the note,
        // and the name comes from the defaults.
        note = joined(words, 1);
        if ((a.code == AnswerCode::Wait || a.code == AnswerCode::Chat) && note.empty())
            return plat::Error::plain(verb + (a.code == AnswerCode::Chat ? " needs a TEXT" : " needs a NOTE"));
        if (defaultNumber) a.number = *defaultNumber;
    } else {
        return plat::Error::plain("unknown answer \"" + verb + "\": give grant, deny, void, wait or chat");
    }
    auto fittedName = fieldText(name, kNameChars, "name", out.cuts);
    if (!fittedName) return fittedName.error();
    auto fittedNote = fieldText(note, kNoteChars, a.code == AnswerCode::Chat ? "text" : "note", out.cuts);
    if (!fittedNote) return fittedNote.error();
    a.name = std::move(fittedName).value();
    a.note = std::move(fittedNote).value();
    return std::optional<AnswerLine>(std::move(out));
}

std::string describeAnswer(const Answer& answer) {
    std::string line = answerWord(answer.code);
    // Only a grant shows number and name, though other answers may carry the defaults. Quoting
    // marks where the name ends and the note begins.
    if (answer.code == AnswerCode::Grant) line += " " + answer.number + " " + plat::quoteWord(answer.name);
    if (!answer.note.empty()) line += " " + plat::quoteWord(answer.note);
    return line;
}

}  // namespace supervisor
