#include "answer_record.h"

#include <algorithm>

namespace supervisor {

bool settles(AnswerCode code) {
    return code == AnswerCode::Grant || code == AnswerCode::Deny || code == AnswerCode::Void;
}

const char* answerWord(AnswerCode code) {
    switch (code) {
    case AnswerCode::Grant: return "grant";
    case AnswerCode::Chat: return "chat";
    case AnswerCode::Deny: return "deny";
    case AnswerCode::Void: return "void";
    case AnswerCode::Wait: return "wait";
    }
    return "?";
}

std::string fitAnswerText(std::string_view text, std::size_t limit, bool& cut) {
    cut = text.size() > limit;
    return std::string(text.substr(0, limit));
}

std::array<std::uint8_t, kAnswerBytes> encodeAnswer(const Answer& answer) {
    std::array<std::uint8_t, kAnswerBytes> out{};
    out[0] = static_cast<std::uint8_t>(answer.code);
    // Each copy stops short of its field's end so the terminating zero stays,
    // even if a caller broke the rule and passed an unfitted text.
    const auto put = [&out](std::string_view text, std::size_t at, std::size_t room) {
        const std::size_t n = std::min(text.size(), room);
        std::copy_n(text.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(answer.number, 1, 4);
    put(answer.name, 5, kNameChars);
    put(answer.note, 31, kNoteChars);
    return out;
}

}  // namespace supervisor
