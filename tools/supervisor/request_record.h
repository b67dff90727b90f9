// The request record a teller leaves in the mailbox (RSO-REQ.<station>) when
// it asks a supervisor elsewhere to override a refused transaction, and the
// teller's message beside it (RSO-MSG.<station>).
//
// Both files come from another workstation and are outside input: a reader
// takes the bytes as they are, checks every field, and says what is wrong.
// The record is exactly 31 bytes; nothing past byte 30 is ever looked at.
#pragma once

#include "platform/base/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace supervisor {

inline constexpr std::size_t kRequestBytes = 31;
inline constexpr std::size_t kMessageChars = 66;   // space padded, no terminator

struct Request {
    char level = 0;          // the authority the teller needs ('4' from the override dialog)
    std::string tellerId;    // four characters, as the teller sent them
    std::string text;        // "Teller Number 1234", at most 25 characters
};

// A 31-byte request record; any other size, a control byte in the level, the
// teller ID or the text, or a text without its terminating zero is refused.
plat::Result<Request> readRequest(std::span<const std::uint8_t> bytes);

// The teller's message: 66 characters padded with spaces, or nothing at all
// (a teller who sent none). Trailing spaces are dropped; any other size or a
// control byte is refused.
plat::Result<std::string> readTellerMessage(std::span<const std::uint8_t> bytes);

}  // namespace supervisor
