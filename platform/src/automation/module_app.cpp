/*
 * Gives a module settings in a profile file named after it: "ABC" uses "ABC.INI". The calls add
 * that file name and pass everything on.
 */
#include "platform/automation/module_app.h"

#include "platform/config/profile.h"

namespace plat {

// profileName_ is built from name_, not from the parameter, which has been moved from; name_ must
// therefore be initialised first.
ModuleApp::ModuleApp(std::string name) : name_(std::move(name)), profileName_(name_ + ".INI") {}

std::string ModuleApp::getProfileString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue, std::size_t maxChars) const {
    return plat::getProfileString(profileName_, section, key, defaultValue, maxChars);
}

int ModuleApp::getProfileInt(std::string_view section, std::string_view key,
                             int defaultValue) const {
    return plat::getProfileInt(profileName_, section, key, defaultValue);
}

Result<void> ModuleApp::writeProfileString(std::string_view section, std::string_view key,
                                           std::string_view value) const {
    return plat::writeProfileString(profileName_, section, key, value);
}

}  // namespace plat
