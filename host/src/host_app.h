// Marten's application object: what the module keeps for its whole life.
//
// It holds the drivers of the comm transport and the passbook printer
// component, the simulation switch read at start-up, and the profile name it
// switched away from. Constructing it (when the library loads) records it as
// the module's application object and runs the configuration search, so that
// the engine, constructed right after, finds its settings.
#pragma once

#include "comm_driver.h"

#include "platform/dispatch_ptr.h"
#include "platform/module_app.h"
#include "platform/server_module.h"

#include <cstdint>
#include <string>

namespace marten {

class CHostModuleApp : public plat::ModuleApp {
public:
    CHostModuleApp();
    ~CHostModuleApp() override;

    bool initInstance() override;
    void exitInstance() override;

    CommDriver& CommTransport() { return commDriver; }
    plat::DispatchPtr& Passbook() { return passbookDriver; }
    bool Simulation() const { return bSimulation; }

private:
    CommDriver commDriver;
    plat::DispatchPtr passbookDriver;
    bool bSimulation = false;
    std::uint32_t dwPassbookRegister = 0;
    std::string savedProfileName;
};

CHostModuleApp& HostApp();

// The module's server side: its class factories, lock count and exports.
plat::ServerModule& HostServer();

// "Marten.HostTarget" and its fixed class identifier.
inline constexpr const char* kHostTargetProgId = "Marten.HostTarget";
inline constexpr const char* kHostTargetClassId = "{5E0B7C31-8A2D-4F6E-9B13-7D4C2A9E1F60}";

}  // namespace marten
