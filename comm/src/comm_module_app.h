// Plover's application object: the module's start-up and shut-down.
//
// Start-up (initInstance) finds the product directory, reads the station and
// the simulation switch from the teller application's Corvid.ini, picks the
// transport by the switch (the line to the host, or simulation), creates its
// trace log, writes the start-up trace and creates the wait screen on that
// transport. Shut-down remembers the host name and destroys the wait screen.
#pragma once

#include "comm_transport.h"
#include "host_wait_dlg.h"

#include "platform/automation/module_app.h"

#include <memory>
#include <string>

namespace plover {

class CTelnetComm;
class CSimulatedComm;

class CCommModuleApp : public plat::ModuleApp {
public:
    // The two transports are the module's; the app only picks one.
    CCommModuleApp(CTelnetComm& line, CSimulatedComm& simulation);
    ~CCommModuleApp() override;

    bool initInstance() override;
    void exitInstance() override;

    const std::string& Station() const { return m_strStation; }
    bool Simulation() const { return m_bSimulation; }
    // The line, or simulation once start-up has read the switch.
    CCommTransport& Transport();
    // The wait screen on that transport; created at start-up (before that,
    // on first use).
    CHostWaitDlg& WaitScreen();

private:
    CTelnetComm& m_line;
    CSimulatedComm& m_simulation;
    std::string m_strStation;
    std::unique_ptr<CHostWaitDlg> m_pWaitScreen;
    bool m_bSimulation = false;
};

}  // namespace plover
