/*
 * Turns the raw bytes of a teller's files into text, refusing a record at the first byte that does
 * not fit. Both readers demand an exact length and put each byte they keep through one test, so
 * nothing below 0x20 and no 0x7f gets into the result. The errors name the offending byte.
 */
#include "request_record.h"

namespace supervisor {

namespace {

// Text a teller types: printable ASCII or a byte of the code page's upper half.
bool shownByte(std::uint8_t b) { return b >= 0x20 && b != 0x7f; }

// High half first: 31 gives hex[1] and hex[15], so "0x1f".
std::string byteName(std::uint8_t b) {
    static const char* const hex = "0123456789abcdef";
    return std::string("0x") + hex[b >> 4] + hex[b & 15];
}

}  // namespace

plat::Result<Request> readRequest(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kRequestBytes)
        return plat::Error::plain("request is " + std::to_string(bytes.size()) + " bytes, not 31");
    Request r;
    if (!shownByte(bytes[0])) return plat::Error::plain("request's level is the byte " + byteName(bytes[0]));
    r.level = static_cast<char>(bytes[0]);
    for (std::size_t i = 1; i <= 4; ++i) {
        if (!shownByte(bytes[i]))
            return plat::Error::plain("request's teller ID holds the byte " + byteName(bytes[i]) + " at " +
                                      std::to_string(i));
        r.tellerId += static_cast<char>(bytes[i]);
    }
    std::size_t i = 5;
    // The text runs from byte 5 to the first zero, at most 25 characters with the zero at byte 30;
    // what follows the zero is not looked at.
    for (; i < kRequestBytes && bytes[i] != 0; ++i) {
        if (!shownByte(bytes[i]))
            return plat::Error::plain("request's text holds the byte " + byteName(bytes[i]) + " at " +
                                      std::to_string(i));
        r.text += static_cast<char>(bytes[i]);
    }
    if (i == kRequestBytes) return plat::Error::plain("request's text has no terminating zero");
    return r;
}

plat::Result<std::string> readTellerMessage(std::span<const std::uint8_t> bytes) {
    // An empty file is an empty message, not an error.
    if (bytes.empty()) return std::string();
    if (bytes.size() != kMessageChars)
        return plat::Error::plain("message is " + std::to_string(bytes.size()) + " bytes, not 66");
    // There is no terminator to look for: all 66 bytes are text, a zero among them is refused, and
    // the spaces at the end are stripped afterwards.
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!shownByte(bytes[i]))
            return plat::Error::plain("message holds the byte " + byteName(bytes[i]) + " at " + std::to_string(i));
        text += static_cast<char>(bytes[i]);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace supervisor
