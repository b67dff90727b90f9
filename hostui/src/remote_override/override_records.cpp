#include "remote_override/override_records.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace marten::remote {

namespace {

constexpr std::size_t kIdBytes = 4;
constexpr std::size_t kTextBegin = 5;
constexpr std::size_t kTextChars = 25;   // the field's 26th byte stays zero
constexpr std::size_t kNameBegin = 5;
constexpr std::size_t kNoteBegin = 31;

// Bytes [begin, end) of what was read, up to the first zero.
std::string Field(const std::uint8_t* bytes, std::size_t size, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t i = begin; i < std::min(end, size) && bytes[i] != 0; ++i) out += static_cast<char>(bytes[i]);
    return out;
}

}  // namespace

RequestRecord BuildRequest(char level, std::string_view tellerId) {
    RequestRecord record{};
    record[0] = static_cast<std::uint8_t>(level);
    // szTellerID holds four characters; what follows a zero in it is not the ID.
    const std::string_view id = tellerId.substr(0, std::min(tellerId.find('\0'), kIdBytes));
    std::copy(id.begin(), id.end(), record.begin() + 1);
    const std::string text = ("Teller Number " + std::string(id)).substr(0, kTextChars);
    std::copy(text.begin(), text.end(), record.begin() + kTextBegin);
    return record;
}

Answer ParseAnswer(const std::uint8_t* bytes, std::size_t size) {
    Answer answer;
    size = std::min(size, kAnswerBytes);
    if (size == 0) return answer;
    answer.code = static_cast<char>(bytes[0]);
    answer.number = Field(bytes, size, 1, 1 + kIdBytes);
    answer.name = Field(bytes, size, kNameBegin, kNoteBegin);
    answer.note = Field(bytes, size, kNoteBegin, kAnswerBytes);
    return answer;
}

std::string AnswerNote(const Answer& answer) { return answer.name + " received your request.\n" + answer.note; }

int TellerNumberValue(const std::string& number) {
    // Four characters at most: strtol cannot overflow.
    return static_cast<int>(std::strtol(number.c_str(), nullptr, 10));
}

}  // namespace marten::remote
