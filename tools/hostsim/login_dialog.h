// The operating-system login in front of the host application, as a Unix
// login(1) shows it: a banner, "login: ", "Password: ", and "Login incorrect"
// followed by a new "login: " when the pair is wrong.
//
// Without credentials any user name is taken and no password is asked; the
// branch client still finds the "login: " it waits for. With credentials the
// dialogue gives up after a few refusals, as login(1) does.
//
// Rules for callers: a line that arrives while passwordNext() is true is a
// secret: never echo it, never log it. The dialogue writes no line of its own
// that holds the password; its notes name the user only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hostsim {

struct Credentials {
    std::string user;
    std::string password;
};

struct LoginStep {
    std::string output;     // text for the client, NVT line ends
    std::string note;       // for the diagnostic log; never holds the password
    bool loggedIn = false;  // the host application takes over now
    bool giveUp = false;    // too many refusals: close the connection
};

class LoginDialog {
public:
    static constexpr int kAttempts = 3;

    LoginDialog(std::optional<Credentials> credentials, std::string banner);

    // Banner and the first prompt.
    std::string start() const;
    LoginStep line(std::string_view text);
    bool passwordNext() const { return state_ == State::Password; }

private:
    enum class State { User, Password, Done };
    std::optional<Credentials> credentials_;
    std::string banner_;
    std::string user_;
    State state_ = State::User;
    int refusals_ = 0;
};

// Compares without stopping at the first difference, so the time taken does
// not tell how much of a guess was right.
bool SecretEquals(std::string_view a, std::string_view b);

}  // namespace hostsim
