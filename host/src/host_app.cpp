#include "host_app.h"

#include "offline_host.h"

#include "platform/running_objects.h"
#include "support/module_app_access.h"
#include "support/product_path.h"

namespace marten {

CHostModuleApp::CHostModuleApp() : plat::ModuleApp("Marten") {
    support::setModuleApp(this);
    callbacks.Clear();
    support::FindProductPath();
}

CHostModuleApp::~CHostModuleApp() {
    support::setModuleApp(nullptr);
}

bool CHostModuleApp::initInstance() {
    // Every profile read and write of the module from here on goes to the
    // teller application's configuration file.
    savedProfileName = profileName();
    setProfileName("Corvid.ini");
    bSimulation = getProfileInt("Settings", "Simulation", 0) != 0;
    if (pEngine) pEngine->LoadHostDatabase();
    return true;
}

void CHostModuleApp::exitInstance() {
    setProfileName(savedProfileName);
    commDriver.Release();
    passbookDriver.reset();
    if (dwPassbookRegister != 0) {
        (void)plat::revokeActiveObject(dwPassbookRegister);
        dwPassbookRegister = 0;
    }
}

}  // namespace marten
