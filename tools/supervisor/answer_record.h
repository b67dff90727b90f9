// The answer record the supervisor leaves in the mailbox (RSO-ANS.<station>):
// what the teller's override dialog reads, up to 98 bytes, to learn whether
// the override is granted, refused, or still in talk.
//
// An Answer holds texts already fitted to their fields (fitAnswerText): the
// encoder writes them as they are, so a caller must fit them first. The
// encoding is always exactly 98 bytes, every field zero-filled after its text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace supervisor {

inline constexpr std::size_t kAnswerBytes = 98;
inline constexpr std::size_t kNameChars = 25;   // bytes 5-30, with the terminating zero
inline constexpr std::size_t kNoteChars = 66;   // bytes 31-97, with the terminating zero

enum class AnswerCode : char {
    Grant = 'A',   // the override is granted with the supervisor's number
    Chat = 'C',    // the note is a question; the teller answers in the message file
    Deny = 'D',
    Void = 'V',
    Wait = 'W',    // the note tells the teller to go on waiting
};

struct Answer {
    AnswerCode code = AnswerCode::Wait;
    std::string number = "0000";   // four digits
    std::string name;              // at most kNameChars, no zero byte
    std::string note;              // at most kNoteChars, no zero byte
};

// A grant, deny or void ends the teller's request; a wait or chat does not.
bool settles(AnswerCode code);
// "grant", "chat", "deny", "void", "wait".
const char* answerWord(AnswerCode code);

// The text cut to `limit` characters; `cut` says whether anything was lost.
std::string fitAnswerText(std::string_view text, std::size_t limit, bool& cut);

std::array<std::uint8_t, kAnswerBytes> encodeAnswer(const Answer& answer);

}  // namespace supervisor
