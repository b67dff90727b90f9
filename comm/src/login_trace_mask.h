// What of the host login the trace must not show: the password that the host
// session sends, and what the host sends back until the login is settled.
//
// The host session logs in over the open line (the login prompt, the user
// ID, the password prompt, the password, then the host's ready marker or a
// refusal); the transport only carries it. The password comes with Open. The
// send whose message is that password is written as the mask, its raw dump
// too; from that send until a read ends on one of its markers (the ready
// marker or a refusal text) all the host's text is written as the mask,
// however it was cut into receives, since a host may echo what it was sent.
// Every other line is written as it is: nothing is matched against the
// password's text, so a short password cannot mark where it occurs.
//
// Rules: Begin at every Open, End when the connection closes (the copy of
// the password is wiped then and when the object goes). Single
// user-interface thread.
#pragma once

#include <string>
#include <string_view>

namespace plover {

class LoginTraceMask {
public:
    LoginTraceMask() = default;
    ~LoginTraceMask();
    LoginTraceMask(const LoginTraceMask&) = delete;
    LoginTraceMask& operator=(const LoginTraceMask&) = delete;

    // A new connection's login, with the password it will send (an empty
    // one marks no send).
    void Begin(std::string_view password);
    // The connection is closed: nothing more to hide.
    void End();

    // Whether this message is the login's password (with or without a line
    // end), to be traced as the mask.
    bool IsPassword(std::string_view message) const;
    // The password went out: the host's text is hidden from now on.
    void PasswordSent();
    // Whether the host's text is to be traced as the mask.
    bool HidesHostText() const { return hidingHostText_; }
    // A read completed; one that ended on a marker settles the login.
    void ReadCompleted(bool onMarker);

private:
    std::string password_;
    bool hidingHostText_ = false;
};

}  // namespace plover
