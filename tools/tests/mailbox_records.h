// Test fixture piece: the remote override mailbox's records laid out by hand,
// byte by byte, as a teller's station writes a request and a supervisor's
// station an answer, so that each test says exactly what a file holds. The
// supervisor's own reading and writing of them is what the tests check.
#pragma once

#include <string>

namespace tools_test {

// The 98-byte answer: code, four-character number, name at 5 and note at
// 31, each ended by zeros.
inline std::string answerBytes(char code, const std::string& number, const std::string& name, const std::string& note) {
    std::string r(98, '\0');
    r[0] = code;
    r.replace(1, number.size(), number);
    r.replace(5, name.size(), name);
    r.replace(31, note.size(), note);
    return r;
}

// The 31-byte request of a teller ID at level 4.
inline std::string requestBytes(const std::string& tellerId) {
    std::string r(31, '\0');
    r[0] = '4';
    r.replace(1, 4, tellerId);
    const std::string text = ("Teller Number " + tellerId).substr(0, 25);
    r.replace(5, text.size(), text);
    return r;
}

}  // namespace tools_test
