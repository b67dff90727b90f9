#include "comm_module_app.h"

#include "simulated_comm.h"
#include "telnet_comm.h"

#include "support/module_app_access.h"
#include "support/product_path.h"
#include "support/station_name.h"

namespace plover {

namespace {
constexpr const char* kDefaultStation = "1";
constexpr const char* kWaitTickKey = "Wait Tick";   // milliseconds, in [Comm Transport]
}

CCommModuleApp::CCommModuleApp(CTelnetComm& line, CSimulatedComm& simulation)
    : plat::ModuleApp("Plover"), m_line(line), m_simulation(simulation) {
    // Plover's own settings file: the module name with ".INI".
    setProfileName("PLOVER.INI");
    support::setModuleApp(this);
}

CCommModuleApp::~CCommModuleApp() { support::setModuleApp(nullptr); }

bool CCommModuleApp::initInstance() {
    support::FindProductPath();
    // The two switches live in the teller application's file. Simulation
    // picks the transport, so they are read before its settings.
    const std::string own = profileName();
    setProfileName("Corvid.ini");
    const std::string station = getProfileString("Settings", "Station", kDefaultStation);
    m_bSimulation = getProfileInt("Settings", "Simulation", 0) != 0;
    setProfileName(own);
    CCommTransport& transport = Transport();
    transport.ReadSettings();
    // The station names the trace file: a name that would put it elsewhere
    // than the trace directory is not taken.
    const bool refused = !support::IsPlainFileName(station);
    m_strStation = refused ? kDefaultStation : station;
    transport.Trace().SetFileName(m_strStation);

    support::CTraceLog& trace = transport.Trace();
    trace.StartSection();
    trace.BlankLines(2);
    trace.LineText(1, support::CTraceLog::kEntry,
                   ">>>>>>>>>> Entered CCommTarget::InitInstance (Application Restart) <<<<<<<<<<");
    if (refused)
        trace.LineText(1, support::CTraceLog::kPlain,
                       "Station \"" + support::PrintableName(station) +
                           "\" in Corvid.ini is not a plain file name; the trace goes to " + kDefaultStation + ".log");
    // Both transports wait under the same screen: its tick is the module's.
    const std::string tick = getProfileString("Comm Transport", kWaitTickKey, "");
    const std::optional<std::uint32_t> tickMs = WaitTickMs(tick);
    if (!tickMs)
        trace.Line(1, support::CTraceLog::kPlain, "\"%s\" must be %u to %u milliseconds, not \"%s\": %u it is",
                   kWaitTickKey, kMinWaitTickMs, kMaxWaitTickMs, support::PrintableName(tick).c_str(),
                   kDefaultWaitTickMs);
    transport.SetWaitTickMs(tickMs.value_or(kDefaultWaitTickMs));
    if (m_bSimulation) {
        // Simulation never starts the socket library or asks for a host.
        transport.SetSettingsInitialised(true);
        trace.LineText(1, support::CTraceLog::kPlain,
                       "********************** Simulator Mode:  See Corvid.ini **********************");
    } else {
        transport.SetSettingsInitialised(false);
    }
    trace.LineText(1, support::CTraceLog::kExit, "<<<<<<<<<< Exiting CCommTarget::InitInstance >>>>>>>>>>");
    m_pWaitScreen = std::make_unique<CHostWaitDlg>(transport);
    return true;
}

void CCommModuleApp::exitInstance() {
    CCommTransport& transport = Transport();
    transport.SaveSettings();
    transport.Login().End();
    transport.Trace().Flush();
    m_pWaitScreen.reset();
}

CCommTransport& CCommModuleApp::Transport() {
    if (m_bSimulation) return m_simulation;
    return m_line;
}

CHostWaitDlg& CCommModuleApp::WaitScreen() {
    if (!m_pWaitScreen) m_pWaitScreen = std::make_unique<CHostWaitDlg>(Transport());
    return *m_pWaitScreen;
}

}  // namespace plover
