#include "settings.h"

#include "platform/module_app.h"
#include "platform/profile.h"
#include "support/module_app_access.h"

namespace marten {

bool SimulationSetting() {
    // Every account setter asks; the value is kept and read again only when
    // the file's directory changed (or the process wrote a profile).
    static plat::WatchedProfileInt simulation("Settings", "Simulation", 0);
    plat::ModuleApp* app = support::moduleApp();
    return simulation.value(app ? app->profileName() : "Corvid.ini") != 0;
}

}  // namespace marten
