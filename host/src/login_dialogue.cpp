/*
 * Runs the login as a chain of waits and sends over one line. Run names the markers of each wait
 * and ReadUntil collects text until one shows; an error code ends the login as a failed line,
 * while a wait that finds nothing ends it as a refusal. The refusal texts join the markers from
 * the second wait on.
 */
#include "login_dialogue.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace marten {

namespace {

std::vector<std::string> piecesOf(const std::string& markers) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at <= markers.size();) {
        const std::size_t caret = std::min(markers.find('^', at), markers.size());
        // Empty pieces are dropped because an empty text would be found in any window.
        if (caret > at) pieces.push_back(markers.substr(at, caret - at));
        at = caret + 1;
    }
    return pieces;
}

}  // namespace

LoginDialogue::LoginDialogue(LoginLine& line, std::string_view errorMessages)
    : line_(line), failures_(errorMessages.empty() ? std::string() : "^" + std::string(errorMessages)) {}

std::int32_t LoginDialogue::ReadUntil(const std::string& markers, std::string& seen) {
    seen.clear();
    const std::vector<std::string> pieces = piecesOf(markers);
    std::size_t longest = 0;
    for (const std::string& p : pieces) longest = std::max(longest, p.size());
    char buffer[kReadLength + 1];
    std::string window;   // what is kept of the last read, then this read's text
    std::size_t total = 0;
    for (int reads = 0; reads < kMaxReads; ++reads) {
        std::memset(buffer, 0, sizeof buffer);
        if (std::int32_t r = line_.Read(buffer, kReadLength, markers)) return r;
        const std::size_t n = strnlen(buffer, kReadLength);
        window.append(buffer, n);
        total += n;
        // Pieces in their order, as the transport tries them.
        for (const std::string& p : pieces) {
            // Order in the marker list decides, not place in the text: a window with both a
            // refusal text and "~E" yields "~E".
            if (window.find(p) == std::string::npos) continue;
            seen = p;
            if (reads > 0)
                line_.Note(4, "Login: \"" + p + "\" after " + std::to_string(total) + " characters of the host's text");
            return 0;
        }
        // For "ogin:" four characters stay, so "ogi" at the end of one read and "n:" at the start
        // of the next still match. A shorter window is kept whole.
        window.erase(0, window.size() - std::min(window.size(), longest > 0 ? longest - 1 : 0));
        largestKept_ = std::max(largestKept_, window.size());
    }
    line_.Note(1, "Login: no \"" + markers + "\" in " + std::to_string(total) + " characters of the host's text");
    return 0;
}

LoginOutcome LoginDialogue::Run(std::string_view userId, std::string_view password) {
    std::string seen;
    auto failed = [](std::int32_t r) { return LoginOutcome{LoginOutcome::kLineFailed, r}; };
    // Without its first letter the marker fits "login:" and "Login:" alike.
    if (std::int32_t r = ReadUntil("ogin:", seen)) return failed(r);
    if (seen.empty()) return {LoginOutcome::kRefused, 0};
    if (std::int32_t r = line_.Send(userId)) return failed(r);
    if (std::int32_t r = ReadUntil("assword:^~E" + failures_, seen)) return failed(r);
    if (seen == "assword:") {
        if (std::int32_t r = line_.Send(password)) return failed(r);
        if (std::int32_t r = ReadUntil("~E" + failures_, seen)) return failed(r);
    }
    // The host's ready marker: anything else is its refusal.
    return {seen == "~E" ? LoginOutcome::kLoggedIn : LoginOutcome::kRefused, 0};
}

}  // namespace marten
