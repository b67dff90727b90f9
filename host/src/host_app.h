// Marten's application object: what the module keeps for its whole life.
//
// It holds the drivers of the comm transport and the passbook printer
// component, the callback table the teller application fills, the simulation
// switch read at start-up, and the profile name it switched away from.
// Constructing it (first of the module's parts, see host_module_root.h)
// records it as the module's application object, clears the callback table
// and runs the configuration search, so that the engine, built next, finds
// its settings.
#pragma once

#include "comm_driver.h"
#include "host_callbacks.h"
#include "passbook_driver.h"

#include "platform/automation/module_app.h"

#include <cstdint>
#include <string>

namespace marten {

class COfflineHost;

class CHostModuleApp : public plat::ModuleApp {
public:
    CHostModuleApp();
    ~CHostModuleApp() override;

    // The engine whose host database start-up loads; set once the engine is
    // built, before the loader can start the module.
    void SetEngine(COfflineHost& engine) { pEngine = &engine; }

    // Binds the comm transport and the passbook printer, switches the profile
    // to the teller application's file, reads the simulation switch and
    // loads the host database. A server that cannot be bound refuses the
    // start-up, so the module does not load.
    bool initInstance() override;
    // The two halves of the start-up: binding the servers (false when one
    // cannot be bound, after its message), then the rest. A test workstation
    // that plays the teller application's process without the servers runs
    // the second alone.
    bool BindServers();
    void StartEngine();
    void exitInstance() override;

    CommDriver& CommTransport() { return commDriver; }
    PassbookDriver& Passbook() { return passbookDriver; }
    CallbackTable& Callbacks() { return callbacks; }
    bool Simulation() const { return bSimulation; }

private:
    CommDriver commDriver;
    PassbookDriver passbookDriver;
    CallbackTable callbacks;
    COfflineHost* pEngine = nullptr;
    bool bSimulation = false;
    std::uint32_t dwPassbookRegister = 0;
    std::string savedProfileName;
};

}  // namespace marten
