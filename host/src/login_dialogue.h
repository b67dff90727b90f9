// The login to the host's operating system over a line the comm transport
// has just opened: wait for "ogin:", send the user ID, wait for "assword:",
// the ready marker "~E" or a refusal text, send the password when it was
// asked for, and wait for "~E" or a refusal.
//
// A host may say a great deal first (a banner, a message of the day), so
// each wait reads on, one 2,000-character read after another, until one of
// its markers shows. Only the last (longest marker - 1) characters are kept
// between reads, so a marker cut by a read's end is still found and the
// memory used does not grow with the host's text. A host that talks on for
// kMaxReads reads without the marker is taken as a refused login.
//
// Rules: the line is what the transport gives (LoginLine); nothing here
// shows a message or closes it. The password goes to the line once and to
// nothing else: the notes for the trace name markers and counts only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marten {

// What the dialogue needs of the comm transport.
class LoginLine {
public:
    virtual ~LoginLine() = default;
    // One read of at most `length` characters into buffer (length + 1 bytes,
    // NUL-terminated), until one of the '^'-separated markers or a full
    // buffer; 0 or the transport's failure code.
    virtual std::int32_t Read(char* buffer, std::int16_t length, const std::string& markers) = 0;
    // 0 or the transport's failure code.
    virtual std::int32_t Send(std::string_view text) = 0;
    // A line for the trace.
    virtual void Note(int level, std::string_view text) = 0;
};

struct LoginOutcome {
    enum Kind { kLoggedIn, kRefused, kLineFailed };
    Kind kind = kLineFailed;
    std::int32_t status = 0;   // the transport's code when the line failed
};

class LoginDialogue {
public:
    static constexpr std::int16_t kReadLength = 2000;
    // About 1 MB of text without the awaited marker.
    static constexpr int kMaxReads = 500;

    // errorMessages: the refusal texts, '^' between them.
    LoginDialogue(LoginLine& line, std::string_view errorMessages);

    LoginOutcome Run(std::string_view userId, std::string_view password);

    // The most text kept between two reads (for the tests).
    std::size_t LargestKept() const { return largestKept_; }

private:
    // Reads until one of the markers shows; `seen` is the piece found, empty
    // when the host gave up the line or talked on too long.
    std::int32_t ReadUntil(const std::string& markers, std::string& seen);

    LoginLine& line_;
    std::string failures_;   // "^" + the refusal texts, or empty
    std::size_t largestKept_ = 0;
};

}  // namespace marten
