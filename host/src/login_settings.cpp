/*
 * Reads and writes the host login data through one small profile class, which goes to an
 * application object or to Corvid.ini. The password passes through the secret store on the way in
 * and out. ReadLoginData also writes: a password found in plain is sealed and stored back, and
 * trouble with it ends up in passwordNote instead of failing the read.
 */
#include "login_settings.h"

#include "platform/automation/module_app.h"
#include "platform/config/profile.h"
#include "platform/config/secret_store.h"
#include "support/module_app_access.h"
#include "support/wipe.h"

namespace marten {

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kUserIdKey = "HostID";
constexpr const char* kPasswordKey = "Pwd";
constexpr const char* kErrorMessagesKey = "HostLoginErrMsg";

// The application object's profile calls, or the plain ones on Corvid.ini
// when the module has none.
class Profile {
public:
    // An application object handed in comes first, then the module's own; with neither, app_ stays
    // null and the calls go to the file.
    explicit Profile(const plat::ModuleApp* app) : app_(app ? app : support::moduleApp()) {}

    std::string read(const char* key, const char* fallback) const {
        return app_ ? app_->getProfileString(kSection, key, fallback)
                    : plat::getProfileString("Corvid.ini", kSection, key, fallback);
    }
    plat::Result<void> write(const char* key, const std::string& value) const {
        return app_ ? app_->writeProfileString(kSection, key, value)
                    : plat::writeProfileString("Corvid.ini", kSection, key, value);
    }

private:
    const plat::ModuleApp* app_;
};

plat::Result<std::string> sealedOrEmpty(const std::string& password) {
    if (password.empty()) return std::string();
    return plat::sealSecret(password);
}

}  // namespace

// The type has copy operations but no move, so a hand-over may leave several copies; each wipes
// its own password.
HostLoginData::~HostLoginData() { support::WipeString(password); }

HostLoginData ReadLoginData(const plat::ModuleApp* app) {
    const Profile profile(app);
    HostLoginData data;
    data.userId = profile.read(kUserIdKey, "");
    data.errorMessages = profile.read(kErrorMessagesKey, kDefaultHostLoginErrMsg);

    std::string stored = profile.read(kPasswordKey, "");
    // Settled now, because the stored text is wiped before the answer is needed.
    const bool wasPlain = !stored.empty() && !plat::isSealed(stored);
    if (auto opened = plat::openSecret(stored)) {
        data.password = std::move(opened.value());
    } else {
        data.passwordNote = "The stored host password (" + std::string(kPasswordKey) +
                            ") cannot be used, so it is asked for again: " + opened.error().message;
    }
    support::WipeString(stored);

    if (wasPlain) {
        auto sealed = plat::sealSecret(data.password);
        // When sealing fails, its error stands in for the write's, so one test covers both;
        // data.password is left as it was read either way.
        plat::Result<void> written = sealed ? profile.write(kPasswordKey, sealed.value()) : sealed.error();
        if (!written)
            data.passwordNote = "The host password (" + std::string(kPasswordKey) +
                                ") is stored in plain and could not be sealed in its place: " +
                                written.error().message;
    }
    return data;
}

plat::Result<void> WriteLoginData(const HostLoginData& data, const plat::ModuleApp* app) {
    const Profile profile(app);
    auto sealed = sealedOrEmpty(data.password);
    // Sealing comes ahead of the first write, so a failure here leaves the three stored values as
    // they were.
    if (!sealed) return sealed.error().within("the host login data were not saved");
    PLAT_TRY(profile.write(kUserIdKey, data.userId));
    PLAT_TRY(profile.write(kPasswordKey, sealed.value()));
    PLAT_TRY(profile.write(kErrorMessagesKey, data.errorMessages));
    return plat::success();
}

}  // namespace marten
