// The Marten module's parts, built and owned by one object in a visible order.
//
// The module has exactly one root, made when the library loads (so the
// engine reads its settings then) and destroyed when it unloads, in reverse
// order. Each part gets what it needs passed in; nothing reaches another
// part through a global. The order matters:
//   1. the application object: registers itself as the module's, clears the
//      callback table and finds the product directory, which the engine's
//      settings are read from; it holds the comm and passbook drivers;
//   2. the engine, which reads its settings, and reaches the comm driver and
//      the callback table the application object holds;
//   3. the server side: the class factory of "Marten.HostTarget" and the lock
//      count. Each CHostTarget it makes points at the engine and holds a lock
//      token from it.
// The start-up the loader runs later (the application object's
// initInstance()) loads the host database into the engine.
#pragma once

#include "host_app.h"
#include "native_host.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/server_module.h"

namespace marten {

class CHostModuleRoot {
public:
    CHostModuleRoot();
    CHostModuleRoot(const CHostModuleRoot&) = delete;
    CHostModuleRoot& operator=(const CHostModuleRoot&) = delete;

    CHostModuleApp& App() { return app_; }
    COfflineHost& Engine() { return engine_; }
    plat::ServerModule& Server() { return server_; }

    // A new "Marten.HostTarget" object, with no references taken yet.
    plat::Dispatch* NewHostTarget();

private:
    CHostModuleApp app_;
    CNativeHost engine_;
    plat::ServerModule server_;
};

}  // namespace marten
