// The records of the remote supervisor override mailbox, byte for byte as the
// supervisor's station reads and writes them: the teller's request (31
// bytes), the teller's message (66 characters, blank padded, no terminator)
// and the supervisor's answer (up to 98 bytes).
//
// Rule: an answer comes from another station and may be short, unterminated
// or anything at all; ParseAnswer never looks past the bytes it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marten::remote {

inline constexpr std::size_t kRequestBytes = 31;
inline constexpr std::size_t kAnswerBytes = 98;

using RequestRecord = std::array<std::uint8_t, kRequestBytes>;
using AnswerBuffer = std::array<std::uint8_t, kAnswerBytes>;

// Byte 0 the level, 1-4 the teller ID's four characters (zero after a
// shorter one), 5-30 "Teller Number <ID>" cut to 25 characters, then zeros.
RequestRecord BuildRequest(char level, std::string_view tellerId);

// What the supervisor answered. The teller number is bytes 1-4 up to a zero,
// the name bytes 5-30 and the note bytes 31-97, each up to its first zero or
// the end of its field or of what was read.
struct Answer {
    char code = 0;
    std::string number;
    std::string name;
    std::string note;
};
Answer ParseAnswer(const std::uint8_t* bytes, std::size_t size);

// The text the teller is shown: "<name> received your request.\n<note>".
std::string AnswerNote(const Answer& answer);

// The teller number's value as an integer field reads it: leading digits
// after blanks and a sign, 0 when there are none.
int TellerNumberValue(const std::string& number);

}  // namespace marten::remote
