#include "settings.h"

#include "platform/module_app.h"
#include "platform/profile.h"
#include "support/module_app_access.h"

namespace marten {

bool SimulationSetting() {
    if (plat::ModuleApp* app = support::moduleApp()) return app->getProfileInt("Settings", "Simulation", 0) != 0;
    return plat::getProfileInt("Corvid.ini", "Settings", "Simulation", 0) != 0;
}

}  // namespace marten
