/*
 * Holds the login password to recognise its send, and a flag that hides host text until a marker
 * ends a read.
 */
#include "login_trace_mask.h"

#include "support/wipe.h"

namespace plover {

LoginTraceMask::~LoginTraceMask() { support::WipeString(password_); }

void LoginTraceMask::Begin(std::string_view password) {
    support::WipeString(password_);
    password_.assign(password);
    hidingHostText_ = false;
}

void LoginTraceMask::End() {
    support::WipeString(password_);
    hidingHostText_ = false;
}

bool LoginTraceMask::IsPassword(std::string_view message) const {
    // With "abc" held, "abc" and "abc\r\n" match, but "abcd" and "abc\n" do not; an empty password
    // matches nothing.
    if (password_.empty() || !message.starts_with(password_)) return false;
    const std::string_view rest = message.substr(password_.size());
    return rest.empty() || rest == "\r\n";
}

void LoginTraceMask::PasswordSent() { hidingHostText_ = true; }

void LoginTraceMask::ReadCompleted(bool onMarker) {
    if (onMarker) hidingHostText_ = false;
}

}  // namespace plover
