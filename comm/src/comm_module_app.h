// Plover's application object and its module-wide objects.
//
// Loading the module builds the transport first, then the server side, then
// the application object; start-up (initInstance) finds the product
// directory, creates the trace log, reads the station and the simulation
// switch from the teller application's Corvid.ini, writes the start-up trace
// and creates the wait screen. Shut-down remembers the host name.
#pragma once

#include "comm_transport.h"
#include "host_wait_dlg.h"

#include "platform/module_app.h"
#include "platform/server_module.h"

#include <memory>
#include <string>

namespace plover {

class CCommModuleApp : public plat::ModuleApp {
public:
    CCommModuleApp();
    ~CCommModuleApp() override;

    bool initInstance() override;
    void exitInstance() override;

    const std::string& Station() const { return m_strStation; }
    bool Simulation() const { return m_bSimulation; }
    // The wait screen; created at start-up (before that, on first use).
    CHostWaitDlg& WaitScreen();

private:
    std::string m_strStation;
    std::unique_ptr<CHostWaitDlg> m_pWaitScreen;
    bool m_bSimulation = false;
};

CCommModuleApp& CommApp();
CCommTransport& Transport();
class CTelnetComm;
CTelnetComm& Line();
plat::ServerModule& CommServer();

inline constexpr const char* kCommTargetProgId = "Plover.CommTarget";
inline constexpr const char* kCommTargetClassId = "{A3D5E7F9-2B4C-4E6A-8C1D-3F5B7D9E0A21}";

}  // namespace plover
