// The host login data: the user ID and password of the host's operating
// system login, and the texts the host shows when a login fails. They live
// in section "Settings" of the module's profile (Corvid.ini once the module
// has started) as HostID, Pwd and HostLoginErrMsg.
//
// The password is stored sealed (platform/config/secret_store.h). A plain value
// under Pwd, as an administrator may have typed it, is still the password;
// reading it seals it in place at once, so it does not stay readable in the
// file. A sealed value that does not open (another user's key, a lost or
// refused key file, a damaged value) reads as no password, so the login data
// dialog asks for it again, and the reason is given in passwordNote for the
// trace. Neither the note nor any other text here ever holds the password.
#pragma once

#include "platform/base/result.h"

#include <string>

namespace plat {
class ModuleApp;
}

namespace marten {

inline constexpr const char* kDefaultHostLoginErrMsg = "ailed login^ogin incorrect";

struct HostLoginData {
    std::string userId;
    std::string password;        // wiped when the object goes
    std::string errorMessages;   // '^' between the texts
    // Said when the stored password could not be used or left as it was
    // stored; empty when all went well.
    std::string passwordNote;

    HostLoginData() = default;
    HostLoginData(const HostLoginData&) = default;
    HostLoginData& operator=(const HostLoginData&) = default;
    ~HostLoginData();

    bool complete() const { return !userId.empty() && !password.empty() && !errorMessages.empty(); }
};

// From the given application object's profile; the module's own (else
// "Corvid.ini") when none is given.
HostLoginData ReadLoginData(const plat::ModuleApp* app = nullptr);

// Writes the three values, the password sealed. When the password cannot be
// sealed nothing is written, so it is never stored in plain.
plat::Result<void> WriteLoginData(const HostLoginData& data, const plat::ModuleApp* app = nullptr);

}  // namespace marten
