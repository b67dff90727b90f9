/*
 * Wires the parts together: the engine receives pointers to members of app_, so app_ must be built
 * before it and outlive it.
 */
#include "host_module_root.h"

#include "host_target.h"
#include "platform/automation/server_lock.h"

namespace marten {

CHostModuleRoot::CHostModuleRoot()
    : engine_(&app_.CommTransport(), &app_.Callbacks(), &app_.Passbook()),
      server_(app_) {
    app_.SetEngine(engine_);
    // The factory captures this, so the root must not move while the class is registered.
    server_.addClass({kHostTargetProgId, *plat::ClassId::parse(kHostTargetClassId), [this] { return NewHostTarget(); }});
    // Unregistering keeps the entries: a reinstall finds them in place.
    server_.setUnregisterRemoves(false);
}

plat::Dispatch* CHostModuleRoot::NewHostTarget() {
    return new CHostTarget(engine_, app_.Callbacks(), app_.CommTransport(), plat::ServerLock(server_));
}

}  // namespace marten
