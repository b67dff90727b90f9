// Plover's parts, owned by one object: the module's composition root.
//
// They are built in the order they are declared, when the library is loaded,
// and destroyed in reverse order when it is unloaded: the line to the host
// and the simulated host first, then the application object (which picks one
// of them at start-up and makes the wait screen on it), then the server side,
// whose class factory makes each CCommTarget on the picked transport and wait
// screen with a lock on the module. The line goes last and closes a
// connection that is still open.
#pragma once

#include "comm_module_app.h"
#include "simulated_comm.h"
#include "telnet_comm.h"

#include "platform/automation/server_module.h"

namespace plover {

inline constexpr const char* kCommTargetProgId = "Plover.CommTarget";
inline constexpr const char* kCommTargetClassId = "{A3D5E7F9-2B4C-4E6A-8C1D-3F5B7D9E0A21}";

class CCommModule {
public:
    CCommModule();
    CCommModule(const CCommModule&) = delete;
    CCommModule& operator=(const CCommModule&) = delete;

    CTelnetComm& Line() { return m_line; }
    CCommModuleApp& App() { return m_app; }
    plat::ServerModule& Server() { return m_server; }

private:
    CTelnetComm m_line;
    CSimulatedComm m_simulation;
    CCommModuleApp m_app;
    plat::ServerModule m_server;
};

}  // namespace plover
