/*
 * Runs the login exchange as a small state machine: start() gives the first prompt, and line()
 * takes each received line and returns the text to send, a note to log and whether to log in or
 * hang up. User leads to Password, and Password to Done or back to User. Without credentials, User
 * leads straight to Done.
 */
#include "login_dialog.h"

#include <utility>

namespace hostsim {

LoginDialog::LoginDialog(std::optional<Credentials> credentials, std::string banner)
    : credentials_(std::move(credentials)), banner_(std::move(banner)) {}

std::string LoginDialog::start() const { return banner_ + "login: "; }

LoginStep LoginDialog::line(std::string_view text) {
    LoginStep step;
    switch (state_) {
    case State::User:
        if (text.empty()) {   // login(1) asks again on an empty name
            step.output = "login: ";
            return step;
        }
        user_ = text;
        if (!credentials_) {
            state_ = State::Done;
            step.loggedIn = true;
            step.note = "user \"" + user_ + "\" logged in (no password asked)";
            return step;
        }
        state_ = State::Password;
        step.output = "Password: ";
        return step;
    case State::Password: {
        // Both compared in full, so a wrong name costs what a wrong password does.
        bool userOk = SecretEquals(user_, credentials_->user);
        bool passwordOk = SecretEquals(text, credentials_->password);
        if (userOk && passwordOk) {
            state_ = State::Done;
            step.output = "\r\n";   // the Enter of the password was not echoed
            step.loggedIn = true;
            step.note = "user \"" + user_ + "\" logged in";
            return step;
        }
        // The count is kept across the return to User: refusals 1 and 2 prompt again, the third
        // ends the dialogue.
        ++refusals_;
        step.note = "login refused for user \"" + user_ + "\" (" + std::to_string(refusals_) + " of " +
                    std::to_string(kAttempts) + ")";
        step.output = "\r\nLogin incorrect\r\n";
        if (refusals_ >= kAttempts) {
            state_ = State::Done;
            step.giveUp = true;
        } else {
            state_ = State::User;
            step.output += "login: ";
        }
        return step;
    }
    // A line after the end gets an empty step.
    case State::Done:
        break;
    }
    return step;
}

bool SecretEquals(std::string_view a, std::string_view b) {
    // Different lengths leave diff non-zero whatever the bytes: "ab" against "abc" starts at 2 ^ 3
    // = 1. The loop length follows `a`, the typed text.
    std::size_t diff = a.size() ^ b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ (i < b.size() ? static_cast<unsigned char>(b[i]) : 0u);
    return diff == 0;
}

}  // namespace hostsim
