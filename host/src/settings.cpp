#include "settings.h"

#include "platform/automation/module_app.h"
#include "platform/config/profile.h"
#include "support/module_app_access.h"

#include <string>

namespace marten {

namespace {

std::string moduleProfile() {
    plat::ModuleApp* app = support::moduleApp();
    return app ? app->profileName() : "Corvid.ini";
}

}  // namespace

bool SimulationSetting() {
    // Every account setter asks; the value is kept and read again only when
    // the file's directory changed (or the process wrote a profile).
    static plat::WatchedProfileInt simulation("Settings", "Simulation", 0);
    return simulation.value(moduleProfile()) != 0;
}

bool TransactionLoggingSetting() {
    // Asked before every posting, so kept like Simulation.
    static plat::WatchedProfileInt logging("Settings", "Transaction Logging", 0);
    return logging.value(moduleProfile()) != 0;
}

HostInstallation InstallationSetting() {
    const std::string profile = moduleProfile();
    return {plat::getProfileInt(profile, "Settings", "InstallationHostID", 0),
            plat::getProfileInt(profile, "Settings", "InstallationBankID", 0)};
}

}  // namespace marten
