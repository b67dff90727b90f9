#include "host_app.h"

#include "host_callbacks.h"
#include "host_target.h"
#include "offline_host.h"

#include "platform/running_objects.h"
#include "support/module_app_access.h"
#include "support/product_path.h"

namespace marten {

CHostModuleApp::CHostModuleApp() : plat::ModuleApp("Marten") {
    support::setModuleApp(this);
    ModuleCallbacks().Clear();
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
    TheHost().LoadHostDatabase();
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

CHostModuleApp& HostApp() {
    static CHostModuleApp app;
    return app;
}

plat::ServerModule& HostServer() {
    static plat::ServerModule server(HostApp());
    static const bool served = [] {
        server.addClass({kHostTargetProgId, *plat::ClassId::parse(kHostTargetClassId),
                         [] { return static_cast<plat::Dispatch*>(new CHostTarget); }});
        // Unregistering keeps the entries: a reinstall finds them in place.
        server.setUnregisterRemoves(false);
        return true;
    }();
    (void)served;
    return server;
}

}  // namespace marten
