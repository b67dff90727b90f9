/*
 * Turns answer lines into answers that are drawn for one station at a time. A script is parsed
 * whole, so one bad line rejects it all; its answers fill a queue that next() searches and
 * shortens. The prompt instead parses each typed line on the spot and asks again until one fits
 * the station.
 */
#include "answer_source.h"

namespace supervisor {

plat::Result<std::vector<ScriptAnswer>> parseAnswerScript(std::string_view text, const AnswerDefaults& defaults) {
    std::vector<ScriptAnswer> answers;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Counted before parsing, so blank and comment lines keep the numbers true to the file.
        ++lineNumber;
        auto parsed = parseAnswerLine(text.substr(start, end - start), defaults);
        if (!parsed) return plat::Error::plain("line " + std::to_string(lineNumber) + ": " + parsed.error().message);
        if (parsed.value()) answers.push_back({lineNumber, std::move(*parsed.value())});
        // Steps past the newline, so a final one adds no extra line: "a\nb\n" gives two lines,
        // then start equals the size and the loop ends.
        start = end + 1;
    }
    return answers;
}

ListedAnswers::ListedAnswers(const std::vector<ScriptAnswer>& answers) {
    for (const ScriptAnswer& a : answers) left_.push_back(a.line);
}

AnswerSource::Next ListedAnswers::next(const std::string& station) {
    if (left_.empty()) return {Outcome::Finished, {}};
    for (auto it = left_.begin(); it != left_.end(); ++it) {
        if (!it->station.empty() && it->station != station) continue;
        // Copied before the erase, which destroys the element and invalidates the iterator.
        Next n{Outcome::Answer, *it};
        left_.erase(it);
        return n;
    }
    return {Outcome::NoneForStation, {}};
}

AnswerSource::Next PromptedAnswers::next(const std::string& station) {
    std::string line;
    while (true) {
        out_ << "answer for station " << station << "> " << std::flush;
        if (!std::getline(in_, line)) {
            ended_ = true;
            return {Outcome::Finished, {}};
        }
        auto parsed = parseAnswerLine(line, defaults_);
        if (!parsed) {
            out_ << parsed.error().message << "\n";
            continue;
        }
        if (!parsed.value()) continue;
        const AnswerLine& a = *parsed.value();
        if (!a.station.empty() && a.station != station) {
            out_ << "this request is station " << station << "'s\n";
            continue;
        }
        return {Outcome::Answer, a};
    }
}

}  // namespace supervisor
